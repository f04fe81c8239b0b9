// The reader window's handlers of the start-up completion, the map reload and the settings
// import from the maintenance link, and the display's power changes.
#include <stdio.h>
#include <cwchar>

#include "atlas_files.h"
#include "atlas_lists.h"
#include "applications.h"
#include "compatibility.h"
#include "detection_lock.h"
#include "library_startup.h"
#include "reader_program.h"
#include "map_files.h"
#include "model_link.h"
#include "output_atlas.h"
#include "phone_state.h"
#include "qvl_pro_s.h"
#include "prompt_formats.h"
#include "reader_windows.h"
#include "reader_dispatch.h"
#include "reader_links.h"
#include "reader_settings.h"
#include "reader_start_calls.h"
#include "reader_state.h"
#include "remote_link.h"
#include "settings_files.h"
#include "settings_lifecycle.h"

namespace {

constexpr WORD SYSTEM_SETTINGS_SECTION = 44;
constexpr int RELOAD_MAP_MODE = 1;
constexpr UINT INTERCEPTOR_QUESTION = MB_OKCANCEL | MB_ICONSTOP | MB_SETFOREGROUND;
constexpr UINT STARTUP_QUESTION = MB_OKCANCEL | MB_ICONSTOP | MB_SETFOREGROUND;

const WCHAR* prompt(int number) {
  const WCHAR* text = qvlpro_GetPromptW(number);
  return text != nullptr ? text : u"";
}

void halt_and_quit() {
  reader_halt();
  PostMessageW(reader_windows.reader_window, WM_QUIT, 0, 0);
}

void interceptor_not_working() {
  int answer = reader_message_box(nullptr, prompt(PROMPT_INTERCEPTOR_NOT_WORKING),
                                  prompt(PROMPT_INTERCEPTOR_TITLE), INTERCEPTOR_QUESTION);
  if (answer != IDOK) return;
  reader_halt();
  program_state().reboot_at_exit = 1;
  PostMessageW(reader_windows.reader_window, WM_QUIT, 0, 0);
}

void no_speech_server() {
  WCHAR text[512] = {};
  const WCHAR* format = prompt(PROMPT_ERROR_IN_PRODUCT);
  if (prompt_format_fits(format, "s"))
    _snwprintf(text, 511, format, prompt(PROMPT_NO_SPEECH_SERVER));
  else
    wcsncpy(text, prompt(PROMPT_NO_SPEECH_SERVER), 511);
  if (reader_message_box(nullptr, text, prompt(PROMPT_STARTUP_ERROR_TITLE), STARTUP_QUESTION) == IDOK)
    halt_and_quit();
}

// The import's path split at its last backslash; false without a file name.
bool split_import_path(WCHAR* folder, WCHAR* file_name, size_t room) {
  const WCHAR* path = reader_start_calls.get_import_filename();
  if (path == nullptr || path[0] == 0 || wcslen(path) >= room) return false;
  const WCHAR* last = wcsrchr(path, u'\\');
  const WCHAR* name = last != nullptr ? last + 1 : path;
  if (name[0] == 0) return false;
  size_t folder_length = last != nullptr ? static_cast<size_t>(last - path) : 0;
  wcsncpy(folder, path, folder_length);
  folder[folder_length] = 0;
  wcscpy(file_name, name);
  return true;
}

void take_default_detect_map(ReaderSettings* settings) {
  if (settings != nullptr) settings->current_detect_map = get_detect_atlas(nullptr);
}

}  // namespace

void complete_reader_start() {
  if (interceptor_fail == INTERCEPTOR_GOOD) set_screen_power(TRUE);
  if (interceptor_fail == INTERCEPTOR_NOT_WORKING) interceptor_not_working();
  if (interceptor_fail == INTERCEPTOR_MISSING_OR_OLD)
    reader_message_box(nullptr, prompt(PROMPT_INTERCEPTOR_MISSING), prompt(PROMPT_INTERCEPTOR_TITLE), MB_OK);
  if (speech_start_result != 0 && reader_ready) no_speech_server();
  phone_state_start(program_state().instance);
}

void reload_maps() {
  detect_lock();
  read_ucp_file(u"system.ucp", defaultspath, SYSTEM_SETTINGS_SECTION);
  delete_atlas_list();
  load_detect_atlas_list(report_file_load_problem, RELOAD_MAP_MODE);
  // The detection maps in force were deleted with the list: the reader takes its maps again,
  // the default one first in case no application is current.
  take_default_detect_map(reader_settings);
  take_default_detect_map(dialog_settings);
  switch_application_settings(1);
  detect_unlock();
  reader_start_calls.reload_import_done();
}

void import_settings_file() {
  WCHAR folder[MAX_PATH] = {};
  WCHAR file_name[MAX_PATH] = {};
  if (!split_import_path(folder, file_name, MAX_PATH)) {
    reader_start_calls.reload_import_done();
    return;
  }
  detect_lock();
  reader_settings_links.import_settings_folder(folder, file_name);
  application_detect_atlas_link();
  application_output_atlas_link();
  switch_application_settings(1);
  detect_unlock();
  reader_start_calls.reload_import_done();
}

// The poll thread parks on the model's sleep semaphore while the display is off.
void display_power_changed(int on) {
  if (on == display_on) return;
  display_on = on;
  if (nt_osm_sleep_lock == nullptr) return;
  if (!on && !nt_osm_sleep) {
    WaitForSingleObject(nt_osm_sleep_lock, 0);
    nt_osm_sleep = TRUE;
  } else if (on && nt_osm_sleep) {
    nt_osm_sleep = FALSE;
    ReleaseSemaphore(nt_osm_sleep_lock, 1, nullptr);
  }
}
