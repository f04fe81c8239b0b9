// References to applications, the current application and the reader's listed applications.
#include <string.h>

#include "applications_internal.h"

namespace {

void release_applic(Applic** place) {
  Applic* application = *place;
  *place = nullptr;
  if (application == nullptr) return;
  if (InterlockedDecrement(&application->references) == 0 && application->processes.first == nullptr &&
      may_delete_here())
    delete application;
}

bool is_visible(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

Applic* application_of_window(HWND window) {
  DWORD process_id = 0;
  DWORD thread_id = GetWindowThreadProcessId(window, &process_id);
  return find_process_applic(process_id, thread_id);
}

void make_applic_current(Applic* given) {
  Applic* chosen = given != nullptr ? open_applic(given) : topmost_applic();
  release_applic(&applications.now);
  applications.now = chosen;
  if (chosen != nullptr && chosen == applications.self) {
    if (applications.current == nullptr) applications.current = topmost_applic();
    return;
  }
  release_applic(&applications.current);
  applications.current = open_applic(chosen);
}

bool has_twin(const Applic* application) {
  for (Applic* other = first_application(); other != nullptr; other = other->next_applic())
    if (other != application && other->file_name != nullptr &&
        strcmp(other->file_name, application->file_name) == 0)
      return true;
  return false;
}

}  // namespace

Applic* open_applic(Applic* application) {
  if (application == nullptr) return nullptr;
  process_lock();
  InterlockedIncrement(&application->references);
  process_unlock();
  return application;
}

void close_applic(Applic** application) {
  process_lock();
  release_applic(application);
  process_unlock();
}

Applic* topmost_applic() {
  process_lock();
  Applic* found = nullptr;
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window != nullptr && found == nullptr;
       window = GetWindow(window, GW_HWNDNEXT)) {
    if (!is_visible(window)) continue;
    Applic* application = application_of_window(window);
    if (application != nullptr && application != applications.self) found = application;
  }
  Applic* chosen = open_applic(found != nullptr ? found : applications.unknown);
  process_unlock();
  return chosen;
}

Applic* set_applic(Applic* application) {
  process_lock();
  if (application == nullptr || application != applications.now) make_applic_current(application);
  Applic* now = applications.now;
  process_unlock();
  return now;
}

Applic* set_applic(HWND window) {
  if (window == nullptr || !is_visible(window)) return nullptr;
  process_lock();
  Applic* application = application_of_window(window);
  if (application == applications.self) application = nullptr;
  if (application != nullptr) set_applic(application);
  process_unlock();
  return application;
}

void list_current_applications(DWORD mark) {
  process_lock();
  for (Applic* application = first_application(); application != nullptr;) {
    Applic* next = application->next_applic();
    bool marked = (application->flags & mark) != 0;
    if (application->processes.first != nullptr && !marked) {
      application->flags |= mark;
      open_applic(application);
    } else if (application->processes.first == nullptr && marked) {
      application->flags &= ~mark;
      release_applic(&application);
    }
    application = next;
  }
  process_unlock();
}

void unlist_current_applications(DWORD mark) {
  process_lock();
  for (Applic* application = first_application(); application != nullptr;) {
    Applic* next = application->next_applic();
    if ((application->flags & mark) != 0) {
      application->flags &= ~mark;
      release_applic(&application);
    }
    application = next;
  }
  process_unlock();
}

void application_detect_atlas_link() {
  process_lock();
  for (Applic* application = first_application(); application != nullptr; application = application->next_applic())
    application->set_detect_atlas();
  process_unlock();
}

void application_output_atlas_link() {
  process_lock();
  for (Applic* application = first_application(); application != nullptr; application = application->next_applic())
    application->set_output_atlas();
  process_unlock();
}

const char* Applic::module_name(DWORD mask, DWORD value) const {
  if (file_name == nullptr) return module_path;
  process_lock();
  bool twin = (flags & mask) == value && has_twin(this);
  process_unlock();
  return twin ? module_path : file_name;
}

const char* applic_module_name(const Applic* application, DWORD mask, DWORD value) {
  return application != nullptr ? application->module_name(mask, value) : "";
}

void hold_applic_reference(Applic* application) { open_applic(application); }

void release_applic_reference(Applic* application) { close_applic(&application); }

void use_process_entry_reference(ApplicProcess* entry) { use_process_entry(entry); }

void close_process_entry_reference(ApplicProcess* entry) { close_process_entry(&entry); }

Applic* process_entry_owner(ApplicProcess* entry) { return entry != nullptr ? entry->owner : nullptr; }
