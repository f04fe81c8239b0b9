#include "applications.h"

#include <new>

#include <string.h>
#include <tlhelp32.h>

#include "agent_client.h"
#include "applications_internal.h"
#include "atlas_lists.h"
#include "detect_atlas.h"
#include "heap_strings.h"

ApplicationState applications;

namespace {

// The maps' choice unless another is installed.
constexpr APPLIC_MAP_CHOICE atlas_map_choice = {choose_detect_atlas, choose_output_atlas,
                                                rule_matches_application};
APPLIC_MAP_CHOICE map_choice = atlas_map_choice;

const char* file_part(const char* path) {
  const char* slash = strrchr(path, '\\');
  return slash != nullptr ? slash + 1 : path;
}

void delete_entry(ApplicProcess* entry) {
  if (entry->owner->process_cursor == entry) entry->owner->process_cursor = nullptr;
  if (applications.own_entry == entry) applications.own_entry = nullptr;
  if (applications.unknown_entry == entry) applications.unknown_entry = nullptr;
  delete entry;
}

// Lowers a use without deleting: the entries that the list itself holds.
void drop_use(ApplicProcess** entry) {
  if (*entry != nullptr && (*entry)->uses > 0) InterlockedDecrement(&(*entry)->uses);
  *entry = nullptr;
}

void hold_use(ApplicProcess** place, ApplicProcess* entry) {
  if (*place == entry) return;
  drop_use(place);
  if (entry != nullptr) InterlockedIncrement(&entry->uses);
  *place = entry;
}

void mark_stale(Applic* application) {
  for (ApplicProcess* entry = application->first_process(); entry != nullptr; entry = entry->next_entry())
    entry->flags |= PROCESS_ENTRY_STALE;
  application->process_cursor = nullptr;
  application->flags &= ~APPLIC_WINDOW_THREAD;
  if ((application->flags & APPLIC_STALE) != 0) application->flags |= APPLIC_STALE_TWICE;
  application->flags |= APPLIC_STALE;
}

// Stale entries lose their agent and, when nothing uses them, their place; then the
// application goes when nothing holds it.
void remove_stale_entries(Applic* application) {
  ApplicProcess* entry = application->first_process();
  while (entry != nullptr) {
    ApplicProcess* next = entry->next_entry();
    if ((entry->flags & PROCESS_ENTRY_STALE) != 0) {
      entry->agent = nullptr;
      if (entry->uses <= 0) delete_entry(entry);
    }
    entry = next;
  }
}

void lower_case(const char* path, char* lowered) {
  WCHAR wide[MODULE_PATH_LENGTH] = {};
  MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MODULE_PATH_LENGTH - 1);
  for (WCHAR* c = wide; *c != 0; ++c) *c = towlower(*c);
  lowered[0] = 0;
  WideCharToMultiByte(CP_ACP, 0, wide, -1, lowered, MODULE_PATH_LENGTH, nullptr, nullptr);
  lowered[MODULE_PATH_LENGTH - 1] = 0;
}

Applic* find_by_path(const char* lowered) {
  for (Applic* application = first_application(); application != nullptr;
       application = application->next_applic())
    if (strcmp(application->module_path, lowered) == 0) return application;
  return nullptr;
}

ApplicProcess* find_entry_of(Applic* application, DWORD process_id, DWORD thread_id) {
  for (ApplicProcess* entry = application->first_process(); entry != nullptr; entry = entry->next_entry())
    if (entry->process_id == process_id && (entry->thread_id == 0 || entry->thread_id == thread_id))
      return entry;
  return nullptr;
}

Applic* application_for(const char* lowered, const char* command_line) {
  Applic* application = find_by_path(lowered);
  if (application != nullptr) {
    if ((application->flags & APPLIC_STALE_TWICE) != 0) application->read_version_info();
    application->flags &= ~(APPLIC_STALE | APPLIC_STALE_TWICE);
    return application;
  }
  application = new Applic(&applications.list, lowered, command_line);
  if (application != nullptr) application->read_version_info();
  return application;
}

ApplicProcess* entry_for(Applic* application, DWORD process_id, DWORD thread_id) {
  ApplicProcess* entry = find_entry_of(application, process_id, thread_id);
  if (entry == nullptr) {
    entry = new ApplicProcess(application, process_id, thread_id);
    if (entry == nullptr) return nullptr;
    entry->agent = find_hook_thread(process_id);
    application->flags |= APPLIC_PROCESS_ADDED;
  } else if (entry->agent == nullptr) {
    entry->agent = find_hook_thread(process_id);
  }
  entry->flags &= ~PROCESS_ENTRY_STALE;
  return entry;
}

void mark_special(Applic* application, ApplicProcess* entry, DWORD process_id) {
  if (process_id == 0) {
    hold_use(&applications.unknown_entry, entry);
    application->flags |= APPLIC_CONSOLE | APPLIC_UNKNOWN;
    entry->flags |= PROCESS_ENTRY_UNKNOWN;
  } else if (process_id == applications.own_process_id) {
    hold_use(&applications.own_entry, entry);
    application->flags |= APPLIC_OWN | APPLIC_CONSOLE;
    entry->flags |= PROCESS_ENTRY_OWN;
  }
}

void register_snapshot_process(const PROCESSENTRY32& row) {
  WCHAR path[MODULE_PATH_LENGTH] = {};
  HANDLE process = OpenProcess(0, FALSE, row.th32ProcessID);
  if (process != nullptr) {
    GetModuleFileNameW(reinterpret_cast<HMODULE>(process), path, MODULE_PATH_LENGTH);
    CloseHandle(process);
  }
  if (path[0] == 0) wcsncpy(path, row.szExeFile, MODULE_PATH_LENGTH - 1);
  char narrow[MODULE_PATH_LENGTH] = {};
  WideCharToMultiByte(CP_ACP, 0, path, -1, narrow, MODULE_PATH_LENGTH, nullptr, nullptr);
  narrow[MODULE_PATH_LENGTH - 1] = 0;
  register_process(narrow, nullptr, row.th32ProcessID, 0, 0);
}

void register_snapshot() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 row{};
  row.dwSize = sizeof row;
  for (BOOL more = Process32First(snapshot, &row); more; more = Process32Next(snapshot, &row))
    register_snapshot_process(row);
  CloseToolhelp32Snapshot(snapshot);
}

}  // namespace

bool detection_thread_holds_process_lock() {
  return applications.lock.named_thread != 0 && GetCurrentThreadId() == applications.lock.named_thread &&
         applications.lock.named_count != 0;
}

bool may_delete_here() {
  return applications.lock.named_thread == 0 || GetCurrentThreadId() == applications.lock.named_thread;
}

ApplicProcess::ApplicProcess(Applic* owner, DWORD process_id, DWORD thread_id)
    : List3(&owner->processes), owner(owner), created(GetTickCount()), process_id(process_id),
      thread_id(thread_id) {}

ApplicProcess::~ApplicProcess() = default;

Applic::Applic(LIST3* list, const char* lowered_path, const char* given_command_line) : List3(list) {
  strncpy(module_path, lowered_path, MODULE_PATH_LENGTH - 1);
  NewString(&file_name, file_part(module_path));
  command_line = applic_command_line(file_name, given_command_line);
}

Applic::~Applic() {
  while (processes.first != nullptr) delete_entry(first_process());
  DeleteString(&file_name);
  DeleteString(&company);
  DeleteString(&description);
  DeleteString(&product);
  DeleteString(&command_line);
}

void set_applic_map_choice(const APPLIC_MAP_CHOICE* choice) {
  map_choice = choice != nullptr ? *choice : atlas_map_choice;
}

void Applic::set_detect_atlas() {
  flags &= ~APPLIC_DETECT_CANDIDATES;
  detect_atlas = map_choice.detect_atlas != nullptr ? map_choice.detect_atlas(this) : nullptr;
  if (detect_atlas != nullptr && detect_atlas->next_candidate != nullptr) flags |= APPLIC_DETECT_CANDIDATES;
}

void Applic::set_output_atlas() {
  flags &= ~APPLIC_OUTPUT_CANDIDATES;
  int found = 0;
  output_atlas = map_choice.output_atlas != nullptr ? map_choice.output_atlas(this, &found) : nullptr;
  if (found != 0) flags |= APPLIC_OUTPUT_CANDIDATES;
}

Applic* register_process(const char* module_path, const char* command_line, DWORD process_id,
                         DWORD thread_id, DWORD extra) {
  char lowered[MODULE_PATH_LENGTH];
  lower_case(module_path != nullptr ? module_path : "", lowered);
  process_lock();
  Applic* application = application_for(lowered, command_line);
  if (application != nullptr) {
    ApplicProcess* entry = entry_for(application, process_id, thread_id);
    if (extra != 0) application->flags |= APPLIC_CONSOLE;
    if (thread_id != 0) {
      applications.last_window_process = process_id;
      application->flags |= APPLIC_WINDOW_THREAD;
    }
    if (entry != nullptr) mark_special(application, entry, process_id);
    if (application->detect_atlas == nullptr) application->set_detect_atlas();
    if (application->output_atlas == nullptr) application->set_output_atlas();
  }
  process_unlock();
  return application;
}

void refresh_applications() {
  process_lock();
  applications.refresh_tick = GetTickCount();
  applications.last_window_process = 0;
  if (applications.unknown_entry == nullptr) register_process("", nullptr, 0, 0, 0);
  drop_use(&applications.own_entry);
  for (Applic* application = first_application(); application != nullptr;
       application = application->next_applic())
    if ((application->flags & APPLIC_UNKNOWN) == 0) mark_stale(application);
  applications.own_process_id = GetCurrentProcessId();
  register_snapshot();
  if (applications.own_entry == nullptr && first_application() != nullptr)
    hold_use(&applications.own_entry, first_application()->first_process());
  if (detection_thread_holds_process_lock()) {
    Applic* application = first_application();
    while (application != nullptr) {
      Applic* next = application->next_applic();
      if ((application->flags & APPLIC_UNKNOWN) == 0) {
        remove_stale_entries(application);
        if (application->references <= 0 && application->processes.first == nullptr) delete application;
      }
      application = next;
    }
  }
  process_unlock();
}

int process_init() {
  if (open_two_sided_lock(&applications.lock, applications.lock.named_thread, false) != 0) return 1;
  refresh_applications();
  process_lock();
  Applic* first = first_application();
  applications.self = open_applic(applications.own_entry != nullptr ? applications.own_entry->owner : first);
  applications.unknown =
      open_applic(applications.unknown_entry != nullptr ? applications.unknown_entry->owner : first);
  process_unlock();
  set_applic(static_cast<Applic*>(nullptr));
  return 0;
}

void process_cleanup() {
  process_lock();
  close_applic(&applications.now);
  close_applic(&applications.current);
  close_applic(&applications.self);
  close_applic(&applications.unknown);
  unlist_current_applications(APPLIC_LISTED);
  drop_use(&applications.own_entry);
  drop_use(&applications.unknown_entry);
  while (first_application() != nullptr) delete first_application();
  free_version_buffer();
  process_unlock();
  DWORD named_thread = applications.lock.named_thread;
  close_two_sided_lock(&applications.lock);
  applications.lock.named_thread = named_thread;
  applications.own_process_id = 0;
  applications.last_window_process = 0;
}

void process_lock() { take_two_sided_lock(&applications.lock); }
void process_unlock() { release_two_sided_lock(&applications.lock, u"process_unlock without process_lock\n"); }
void set_process_lock_thread(DWORD detection_thread_id) { applications.lock.named_thread = detection_thread_id; }
DWORD process_lock_detection_count() { return applications.lock.named_count; }
DWORD process_lock_other_count() { return applications.lock.other_count; }

Applic* self_applic() { return applications.self; }
Applic* unknown_applic() { return applications.unknown; }
Applic* applic_now() { return applications.now; }
Applic* current_applic() { return applications.current; }
Applic* first_application() { return static_cast<Applic*>(applications.list.first); }
DWORD last_window_process() { return applications.last_window_process; }
DWORD last_refresh_tick() { return applications.refresh_tick; }

Applic* find_process_applic(DWORD process_id, DWORD thread_id) {
  ApplicProcess* entry = find_process_entry(process_id, thread_id);
  return entry != nullptr ? entry->owner : nullptr;
}

ApplicProcess* find_process_entry(DWORD process_id, DWORD thread_id) {
  process_lock();
  ApplicProcess* found = nullptr;
  for (Applic* application = first_application(); application != nullptr && found == nullptr;
       application = application->next_applic()) {
    found = find_entry_of(application, process_id, thread_id);
    if (found != nullptr) application->process_cursor = found;
  }
  process_unlock();
  return found;
}

ApplicProcess* open_process_entry(DWORD process_id, DWORD thread_id) {
  process_lock();
  ApplicProcess* entry = use_process_entry(find_process_entry(process_id, thread_id));
  process_unlock();
  return entry;
}

ApplicProcess* use_process_entry(ApplicProcess* entry) {
  if (entry != nullptr) InterlockedIncrement(&entry->uses);
  return entry;
}

void close_process_entry(ApplicProcess** place) {
  ApplicProcess* entry = *place;
  *place = nullptr;
  if (entry == nullptr) return;
  process_lock();
  if (InterlockedDecrement(&entry->uses) <= 0 && (entry->flags & PROCESS_ENTRY_STALE) != 0 &&
      detection_thread_holds_process_lock())
    delete_entry(entry);
  process_unlock();
}

namespace {

ApplicProcess* first_entry() {
  Applic* first = first_application();
  return first != nullptr ? first->first_process() : nullptr;
}

}  // namespace

ApplicProcess* own_process_entry() {
  process_lock();
  ApplicProcess* entry = use_process_entry(applications.own_entry != nullptr ? applications.own_entry : first_entry());
  process_unlock();
  return entry;
}

ApplicProcess* unknown_process_entry() {
  process_lock();
  ApplicProcess* entry =
      use_process_entry(applications.unknown_entry != nullptr ? applications.unknown_entry : first_entry());
  process_unlock();
  return entry;
}

Applic* own_process_applic() {
  process_lock();
  Applic* application = open_applic(applications.own_entry != nullptr ? applications.own_entry->owner
                                                                      : first_application());
  process_unlock();
  return application;
}

Applic* unknown_process_applic() {
  process_lock();
  Applic* application = open_applic(
      applications.unknown_entry != nullptr ? applications.unknown_entry->owner : first_application());
  process_unlock();
  return application;
}

Applic* find_applic(AtlasRule* rule) {
  if (map_choice.rule_matches == nullptr) return nullptr;
  process_lock();
  Applic* found = first_application();
  while (found != nullptr && map_choice.rule_matches(rule, found) == 0) found = found->next_applic();
  process_unlock();
  return found;
}

namespace {

// Gives every process entry that `holds` the agent `given`.
template <class Test>
void set_entry_agents(Test holds, HookThread* given) {
  process_lock();
  for (Applic* application = first_application(); application != nullptr;
       application = application->next_applic())
    for (ApplicProcess* entry = application->first_process(); entry != nullptr; entry = entry->next_entry())
      if (holds(entry)) entry->agent = given;
  process_unlock();
}

}  // namespace

void link_agent_to_processes(HookThread* agent, DWORD process_id) {
  set_entry_agents([process_id](ApplicProcess* entry) { return entry->process_id == process_id; }, agent);
}

void unlink_agent_from_processes(HookThread* agent) {
  set_entry_agents([agent](ApplicProcess* entry) { return entry->agent == agent; }, nullptr);
}

void UniversalDrives(DWORD on) { applications.universal_drives = on; }
