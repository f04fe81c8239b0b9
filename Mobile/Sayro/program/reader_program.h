// The reader program as a process: its entry, the start-up with its numbered codes, the
// single-instance check, the folders from the product key, the command line, the hidden main
// window, the application key codes, the message loop and the orderly shutdown.
// Everything here runs on the main thread, which is also the reader thread.
#pragma once

#include <windows.h>

#include "program_state.h"

// The start-up codes (0: the reader runs).
constexpr int START_OTHER_READER_RUNS = 502;  // also: build mode finished
constexpr int START_STALE_INSTANCE = 503;
constexpr int START_NO_MAIN_WINDOW = 505;
constexpr int START_NO_PROMPTS = 506;
constexpr int START_UNKNOWN_PLATFORM = 507;
constexpr int START_COMMAND_LINE_END = 510;
constexpr int START_SETTINGS_FAIL = 513;
constexpr int START_CHAR_TABLE_BASE = 600;   // + the character-table status
constexpr int START_READER_START_BASE = 700;  // + the reader start's code
constexpr int START_FAULT = 54321;

constexpr int MAIN_HOT_KEY_TASK_SWITCH = 134;
#define WM_MAIN_LOW_MEMORY (WM_USER - 1)
#define WM_MAIN_DIALOG_LOCK (WM_USER + 21)

constexpr const WCHAR* MAIN_WINDOW_CLASS = u"WEX95_SCTRLWINDOW";
constexpr const WCHAR* INSTANCE_MAPPING_NAME = u"WexStartupInstanceCheck";
constexpr const WCHAR* PRODUCT_KEY = u"Software\\Quorvel\\Sayro";
constexpr const WCHAR* AUTOSTART_KEY = u"Software\\Quorvel\\AutoStart";
// The product key's value that holds the maintenance switch word, and its default.
constexpr const WCHAR* MAINTENANCE_WORD_VALUE = u"MaintenanceWord";
constexpr const WCHAR* DEFAULT_MAINTENANCE_WORD = u"xoratu";
constexpr int APPLICATION_KEY_COUNT = 16;
constexpr DWORD APPLICATION_KEY_BASE = 224;

// Prompts of the start-up's messages.
constexpr int PROMPT_STARTUP_ERROR_TITLE = 2894;  // IDC_STARTUP_ERROR6
constexpr int PROMPT_STALE_INSTANCE = 2890;       // IDC_STARTUP_ERROR2
constexpr int PROMPT_NOT_LOADED_FORMAT = 2903;    // ERROR_NOT_LOADED6
constexpr int PROMPT_UDT_OPEN = 2912;             // ERROR_UDT1
constexpr int PROMPT_UDT_MAP = 2913;              // ERROR_UDT23
constexpr int PROMPT_UDT_BAD = 2914;              // ERROR_UDT4
constexpr int PROMPT_READER33 = 2918;             // ERROR_READER33
constexpr int PROMPT_OSM = 2922;                  // ERROR_OSM
constexpr int PROMPT_SETTINGS_FAIL = 5737;        // SETTINGS_FAIL
constexpr int PROMPT_CLOSEDOWN = 2957;            // ce_closedown
constexpr int PROMPT_WARNING_TITLE = 3258;        // IDD_WARNING
constexpr int PROMPT_LOW_MEMORY = 2955;           // low_memory_warning
constexpr int PROMPT_LOW_MEMORY_TITLE = 2956;     // low_memory_title

// The entry's body, inside one guarded section: the exit code.
int run_reader_program(HINSTANCE instance, const WCHAR* command_line);
// 0 when the reader runs (the loop may start), else a start-up code; releases what it made
// on every failing path.
int program_startup(const WCHAR* command_line);
void main_message_loop();
void program_shutdown();
// Releases what start-up made; safe after any partial start.
void program_closedown();
void delete_autostart_key();
// Asks the shell to restart (flags 2, reserved 0), then resets the device with the reboot
// control.
void request_device_restart();

// Start-up steps.
void setup_paths_and_instance();
// A new heap string: the value when it is a terminated string of at most MAX_PATH
// characters, else "<program folder>\<name>"; sets *custom_flag (when given) to 1.
WCHAR* read_path_setting(LONG open_result, HKEY key, const WCHAR* name, DWORD* custom_flag);
// 1 when the program must end at once.
int parse_command_line(const WCHAR* command_line);
void load_application_keys();
// Registers the main window's class and makes the hidden main window; 0 or 505.
int make_main_window();
LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The callbacks handed to the situation library (the library has a function of the same
// name that calls through this one).
namespace startup_callbacks {
WCHAR* reader_prompt_text(unsigned long prompt);
}
