// The program's start in its numbered steps, the message loop, the shutdown and the
// close-down that undoes any partial start, with the device restart after a run in which
// the display interceptor had to be installed.
#include <new>
#include <string.h>

#include <mmsystem.h>
#include <pkfuncs.h>


#include "atlas_files.h"
#include "char_tables.h"
#include "device_services.h"
#include "fault_log.h"
#include "hotkey_files.h"
#include "language_prompts.h"
#include "levels.h"
#include "library_startup.h"
#include "reader_process.h"
#include "output_atlas.h"
#include "phone_state.h"
#include "qvl_mem.h"
#include "qvl_pro_s.h"
#include "prompt_formats.h"
#include "reader_windows.h"
#include "reader_pools.h"
#include "reader_window.h"
#include "settings_lifecycle.h"
#include "startup_speech.h"
#include "system_info.h"
#include "verbosity.h"

namespace {

constexpr UINT STARTUP_ERROR_STYLE = MB_ICONHAND | MB_SETFOREGROUND;
constexpr DWORD VERSION_RECORD_SIZE = 276;
constexpr DWORD SHELL_RESTART_ORDINAL = 2011;
constexpr UINT SHELL_REBOOT_FLAG = 2;
// Used only when the prompt cannot serve as the format.
constexpr const WCHAR* SETTINGS_FAIL_FALLBACK = u"Failed to load %s%s%s";
// The English prompt's words: one title for every start-up error, prompts loaded or not.
constexpr const WCHAR* STARTUP_ERROR_TITLE = u"Screen reader start-up error";

typedef BOOL(WINAPI* SHELL_RESTART)(UINT flags, DWORD reserved);

// ---- Messages ----

const WCHAR* prompt_or_empty(int number) {
  const WCHAR* text = qvlpro_GetPromptW(number);
  return text != nullptr ? text : u"";
}

// Before the settings are loaded no prompt has a text: the title then is the built-in one. The
// message is said first: the reader that would read the box is the program that cannot start.
void startup_error_box(const WCHAR* text) {
  const WCHAR* title = prompt_or_empty(PROMPT_STARTUP_ERROR_TITLE);
  say_startup_problem(text);
  MessageBoxW(nullptr, text, title[0] != 0 ? title : STARTUP_ERROR_TITLE, STARTUP_ERROR_STYLE);
}

// The "not loaded" format filled with the named prompt (the prompt alone when the format
// does not take one text); with a file, the file on a line of its own below.
void formatted_error_box(int named_prompt, const WCHAR* file = nullptr) {
  const WCHAR* format = qvlpro_GetPromptW(PROMPT_NOT_LOADED_FORMAT);
  const WCHAR* named = prompt_or_empty(named_prompt);
  WCHAR text[1024];
  if (prompt_format_fits(format, "s"))
    _snwprintf(text, 1023, format, named);
  else
    _snwprintf(text, 1023, u"%s", named);
  text[1023] = 0;
  size_t length = wcslen(text);
  if (file != nullptr && file[0] != 0 && length < 1022) {
    _snwprintf(text + length, 1023 - length, u"\n%s", file);
    text[1023] = 0;
  }
  startup_error_box(text);
}

// The file of the character table that failed, so that the message names it.
const WCHAR* char_table_path() {
  if (reader_char_tables == nullptr || reader_char_tables->current_table == nullptr) return nullptr;
  return reader_char_tables->current_table->path;
}

constexpr int SYSTEM_SETTINGS_FILE = 2;

// The prompt's "failed to load" with the file, then what is wrong with it.
void settings_fail_box(int broken_file) {
  static const WCHAR* const file_names[] = {u"controls.ucp", u"system.ucp", u"menu.ucp"};
  const WCHAR* file = broken_file >= 1 && broken_file <= 3 ? file_names[broken_file - 1] : u"";
  const WCHAR* folder = broken_file == 1 ? settingspath : defaultspath;
  const WCHAR* format = qvlpro_GetPromptW(PROMPT_SETTINGS_FAIL);
  if (!prompt_format_fits(format, "sss")) format = SETTINGS_FAIL_FALLBACK;
  WCHAR path[MAX_PATH];
  _snwprintf(path, MAX_PATH - 1, u"%s\\%s", folder, file);
  path[MAX_PATH - 1] = 0;
  WCHAR text[1024];
  _snwprintf(text, 1023, format, folder, u"\\", file);
  text[1023] = 0;
  size_t length = wcslen(text);
  _snwprintf(text + length, 1023 - length, u": the file is %s.", file_fault(path));
  text[1023] = 0;
  startup_error_box(text);
}

// The user's settings file was damaged and the reader goes on with the defaults: said before
// the reader speaks (the prompts are not loaded yet; the words are the built-in English ones).
void say_user_settings_reset() {
  WCHAR text[MAX_PATH + 128];
  _snwprintf(text, MAX_PATH + 127, u"The file controls.ucp in %s is damaged. Your settings were reset to the defaults.",
             settingspath);
  text[MAX_PATH + 127] = 0;
  say_startup_problem(text);
}

// The prompt file of the start-up language, the one the reader tried first. Without prompts the
// words are the built-in English ones.
void prompt_file_box() {
  WCHAR path[MAX_PATH];
  const WCHAR* folder = settings_start.language_folder != nullptr ? settings_start.language_folder : u"";
  _snwprintf(path, MAX_PATH - 1, u"%s\\PRO%05d.INI", folder, static_cast<int>(settings_start.language));
  path[MAX_PATH - 1] = 0;
  WCHAR text[MAX_PATH + 96];
  _snwprintf(text, MAX_PATH + 95, u"The screen reader cannot start: the prompt file %s is %s.", path, file_fault(path));
  text[MAX_PATH + 95] = 0;
  startup_error_box(text);
}

bool file_is_empty(const WCHAR* path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD size = GetFileSize(file, nullptr);
  CloseHandle(file);
  return size == 0;
}

// The table's prompt names what is wrong: missing, cannot be read, damaged. A table that could
// not be opened is named by what is found at its path; an empty one maps to nothing: damaged.
int char_table_error_prompt(DWORD status, const WCHAR* path) {
  switch (status) {
    case CHAR_TABLE_NOT_OPENED:
      return path == nullptr || wcscmp(file_fault(path), u"missing") == 0 ? PROMPT_UDT_OPEN : PROMPT_UDT_MAP;
    case CHAR_TABLE_NO_MAPPING:
    case CHAR_TABLE_NO_VIEW: return path != nullptr && file_is_empty(path) ? PROMPT_UDT_BAD : PROMPT_UDT_MAP;
    case CHAR_TABLE_FAILED_VERIFICATION: return PROMPT_UDT_BAD;
    default: return 0;
  }
}

// ---- The callbacks handed to the situation library ----

int no_graphics_learning() { return 0; }
void no_control_text(WCHAR**, int) {}

// ---- Steps ----

void set_program_folder() {
  WCHAR path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(program_state().instance, path, MAX_PATH);
  if (length >= MAX_PATH) length = 0;
  path[length] = 0;
  WCHAR* last = wcsrchr(path, u'\\');
  if (last != nullptr)
    *last = 0;
  else
    path[0] = 0;
  wcscpy(program_state().program_folder, path);
}

bool known_platform() {
  DWORD id = program_state().os_version.dwPlatformId;
  return id == 1 || id == 2 || id == 3;
}

void start_library() {
  qvl_sit_dll_startup(nullptr, no_graphics_learning, get_output_atlas, count_command_use,
                      startup_callbacks::reader_prompt_text, no_control_text);
  qvl_sit_dll_fullspeech_startup(spoken_text_of_area);
}

void play_start_sound() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, PRODUCT_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  WCHAR sound[MAX_PATH / 2 + 1] = {};
  DWORD size = MAX_PATH;  // at most 260 bytes
  DWORD type = 0;
  bool present = RegQueryValueExW(key, u"SoundPath", nullptr, &type, reinterpret_cast<BYTE*>(sound),
                                  &size) == ERROR_SUCCESS &&
                 type == REG_SZ;
  RegCloseKey(key);
  sound[MAX_PATH / 2] = 0;
  if (present && sound[0] != 0) PlaySoundW(sound, nullptr, SND_ASYNC | SND_NODEFAULT);
}

// The level table, the text-style table and the character-table set; the status of the
// prompt language's character table.
DWORD make_speech_tables() {
  reader_level_table = new (std::nothrow) LevelTable();
  reader_style_table = new (std::nothrow) StyleTable();
  reader_char_tables = new (std::nothrow) CharTableSet(program_state().language_folder, choose_reading_kind);
  if (reader_level_table == nullptr || reader_style_table == nullptr) return CHAR_TABLE_NONE;
  return select_char_table(reader_char_tables, loaded_prompt_language);
}

// A start that failed after the reader's data and windows began: everything back.
int end_start(int code) {
  program_closedown();
  return code;
}

int start_detection_and_reader() {
  device_services().apply_system_tweaks();
  int detection = osm_startup(program_state().uct_folder, program_state().program_folder, nullptr, 0, 0, 0);
  if (detection != 0) {
    formatted_error_box(PROMPT_OSM);
    // Detection may have started its thread, locks and model before it failed: all undone.
    reader_closedown();
    return end_start(detection);
  }
  int reader = reader_start();
  if (reader == 0) return 0;
  if (reader == READER_START_HOOK_REFUSED) formatted_error_box(PROMPT_READER33);
  reader_window_close();
  reader_closedown();
  release_com_flag();
  return end_start(START_READER_START_BASE + reader);
}

// Steps 9 to 21: everything after the heap and the instance check.
int start_reader_program() {
  if (program_state().instance_mapping == nullptr) {
    if (program_state().running_reader_window != nullptr)
      PostMessageW(program_state().running_reader_window, WM_READER_SHOW_MENU, 0, 0);
    if (!program_state().stale_instance) return end_start(START_OTHER_READER_RUNS);
  }
  start_library();
  if (program_state().stale_instance) {
    startup_error_box(prompt_or_empty(PROMPT_STALE_INSTANCE));
    return end_start(START_STALE_INSTANCE);
  }
  CreateDirectoryW(settingspath, nullptr);
  if (make_main_window() != 0) return end_start(START_NO_MAIN_WINDOW);
  reader_windows.main_window = program_state().main_window;
  set_key_statistics(program_state().key_statistics_on);
  int broken = load_settings();
  if (broken != 0) {
    settings_fail_box(broken);
    return end_start(START_SETTINGS_FAIL);
  }
  if (program_state().build_mode) {
    save_settings_at_exit();
    return end_start(START_OTHER_READER_RUNS);
  }
  // A system file that is missing, foreign, empty or unreadable leaves no default actions; the
  // delivered copy is that file, so no other can serve.
  if (!system_settings_read()) {
    settings_fail_box(SYSTEM_SETTINGS_FILE);
    return end_start(START_SETTINGS_FAIL);
  }
  if (user_settings_reset()) say_user_settings_reset();
  play_start_sound();
  if (loaded_prompt_language == NO_PROMPT_LANGUAGE) {
    prompt_file_box();
    return end_start(START_NO_PROMPTS);
  }
  int components = device_services().check_all_component_versions(nullptr);
  if (components != 0) return end_start(components);
  DWORD status = make_speech_tables();
  if (status != CHAR_TABLE_READY) {
    int prompt = char_table_error_prompt(status, char_table_path());
    if (prompt != 0) formatted_error_box(prompt, char_table_path());
    return end_start(START_CHAR_TABLE_BASE + static_cast<int>(status));
  }
  return start_detection_and_reader();
}

void restart_device() {
  correct_smartphone_interceptor();
  delete_autostart_key();
  request_device_restart();
}

void free_folder(WCHAR*& folder) {
  delete[] folder;
  folder = nullptr;
}

// The library's folders are arrays of its own: emptied.
void forget_library_folders() {
  settingspath[0] = 0;
  defaultspath[0] = 0;
  quorvelpath[0] = 0;
}

void release_process_wide_state() {
  forget_library_folders();
  settings_start.language_folder = nullptr;
  free_default_state_lists();
  if (program_state().pools_started) pool_cleanup();
  qvl_sit_dll_closedown();
  newdel_memory_heap_cleanup();
}

struct GUARDED_RUN {
  const WCHAR* command_line;
  int code;
};

void guarded_program(void* context) {
  GUARDED_RUN* run = static_cast<GUARDED_RUN*>(context);
  update_system_info();
  phone_state_start(program_state().instance);
  read_power_status();
  program_state().os_version = {};
  program_state().os_version.dwOSVersionInfoSize = VERSION_RECORD_SIZE;
  GetVersionExW(&program_state().os_version);
  run->code = program_startup(run->command_line);
  delete_autostart_key();
  if (run->code == 0) {
    main_message_loop();
    program_shutdown();
  }
  phone_state_stop();
}

}  // namespace

void request_device_restart() {
  HMODULE shell = LoadLibraryW(u"aygshell.dll");
  SHELL_RESTART restart =
      shell != nullptr
          ? reinterpret_cast<SHELL_RESTART>(reinterpret_cast<void*>(
                GetProcAddressW(shell, reinterpret_cast<LPCWSTR>(SHELL_RESTART_ORDINAL))))
          : nullptr;
  if (restart != nullptr) restart(SHELL_REBOOT_FLAG, 0);
  if (shell != nullptr) FreeLibrary(shell);
  KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr);
}

namespace startup_callbacks {
WCHAR* reader_prompt_text(unsigned long prompt) {
  return const_cast<WCHAR*>(qvlpro_GetPromptW(static_cast<int>(prompt)));
}
}  // namespace startup_callbacks

int program_startup(const WCHAR* command_line) {
  program_state().command_line = command_line;
  set_program_folder();
  load_application_keys();
  if (!known_platform()) return START_UNKNOWN_PLATFORM;
  int core_components = device_services().check_core_component_versions(nullptr);
  if (core_components != 0) return core_components;
  pool_startup();
  program_state().pools_started = 1;
  newdel_memory_heap_startup();
  setup_paths_and_instance();
  if (parse_command_line(command_line)) return end_start(START_COMMAND_LINE_END);
  return start_reader_program();
}

void main_message_loop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0)) dispatch_reader_message(&message);
}

void program_shutdown() {
  reader_window_close();
  reader_closedown();
  release_com_flag();
  program_closedown();
}

void program_closedown() {
  PROGRAM_STATE& state = program_state();
  if (state.instance_mapping != nullptr) {
    reader_release_data();
    if (state.main_window != nullptr) DestroyWindow(state.main_window);
    state.main_window = nullptr;
    reader_windows.main_window = nullptr;
    if (state.main_class_atom != 0) UnregisterClassW(MAIN_WINDOW_CLASS, state.instance);
    state.main_class_atom = 0;
    CloseHandle(state.instance_mapping);
    state.instance_mapping = nullptr;
  }
  free_folder(state.uct_folder);
  free_folder(state.language_folder);
  free_folder(state.import_file_name);
  // A start that found another reader running leaves the process-wide state alone.
  if (state.owns_instance) release_process_wide_state();
  state.owns_instance = 0;
  state.pools_started = 0;
  if (state.reboot_at_exit) restart_device();
}

// Flushed at once: a marker kept in the saved registry would outlive this boot if the phone lost
// its power while the reader runs.
void delete_autostart_key() {
  RegDeleteKeyW(HKEY_CURRENT_USER, AUTOSTART_KEY);
  RegFlushKey(HKEY_CURRENT_USER);
}

int run_reader_program(HINSTANCE instance, const WCHAR* command_line) {
  program_state() = {};
  program_state().instance = instance;
  GUARDED_RUN run = {command_line, 0};
  if (!run_guarded(guarded_program, &run, "main_kelm", "WinMain", __LINE__, __LINE__ + 1))
    return START_FAULT;
  return run.code;
}
