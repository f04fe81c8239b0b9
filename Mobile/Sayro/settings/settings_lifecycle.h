// The life of the reader's settings: building `reader_settings` and `dialog_settings` at
// start-up from the settings files and the maps, choosing a synthesiser from "voices.ini" on a
// first start, applying changed settings to the running reader, the save policy with its
// flags, the final save and release at stop, and the small services around the settings
// dialogs. Everything here runs on the reader thread.
#pragma once

#include <windows.h>

#include "reader_settings.h"

class Applic;
struct _NOTIFYICONDATA;

constexpr DWORD FALLBACK_LANGUAGE_NUMBER = 44;
// Languages written right to left, by their number modulo 10000.
constexpr DWORD RTL_LANGUAGE_ARABIC = 20;
constexpr DWORD RTL_LANGUAGE_HEBREW = 972;
constexpr UINT SETTINGS_TRAY_ICON_ID = 2;
constexpr int TRAY_ICON_TRIES = 4;
constexpr int VOICES_INI_VALUE_LIMIT = 32768;

// Prompts.
constexpr int PROMPT_SILENCE = 1060;
constexpr int PROMPT_FILE_LOAD_PROBLEM = 3849;
constexpr int PROMPT_FILE_ERROR = 3850;
constexpr int PROMPT_MAIN_WINDOW_TITLE = 5935;  // IDC_ACCESSPANEL_TITLE6
constexpr int PROMPT_VERSION = 2813;
constexpr int PROMPT_COPYRIGHT = 2815;
constexpr int PROMPT_ABOUT_EXTRA = 2819;

// What the reader's start gives the settings before `load_settings`: the start-up language
// and the folder of the language files.
struct SETTINGS_START {
  DWORD language;
  const WCHAR* language_folder;
};
extern SETTINGS_START settings_start;

// The calls that choose a synthesiser; the speech link's by default (tests replace them).
struct SYNTH_CHOICE_CALLS {
  int (*open_synth)(int keep_name);
  int (*cycle_synth)(bool forward, const WCHAR* voice_pattern, const char* short_name);
};
extern SYNTH_CHOICE_CALLS synth_choice_calls;
void reset_synth_choice_calls();

// ---- Start-up ----
// 0, or 2 / 3 when "system.ucp" / "menu.ucp" broke off inside its main section. Also 0 at
// once when no prompt file could be loaded (the reader's start checks the prompts next); what
// is left unmade then is handled as absent by the saves and the stop. A "controls.ucp" that
// holds no settings that can be read whole (cut inside its main section, not a settings file,
// empty) leaves the defaults, which the next save writes (user_settings_reset); 1 only when
// no settings object can be made for them.
int load_settings();
// Two steps of load_settings: a new settings object with standalone default synthesiser
// entries (null when memory is out), and the three files read into `reader_settings` (0, or
// 1 / 2 / 3 as above).
ReaderSettings* new_settings_object();
int read_settings_files();
// Whether the last read_settings_files found the user's "controls.ucp" damaged and went on
// with the default settings in its place (a missing or unreadable file is not: the first
// start has none).
bool user_settings_reset();
// Whether the last read_settings_files read "system.ucp" whole. Without it the reader has no
// default actions: it would run and say nothing.
bool system_settings_read();
// is_rtl for the reader's language (the start-up language before the settings exist).
int check_rtl_language();
// The map loaders' report: a message box with the file name and then the folder.
void report_file_load_problem(const WCHAR* file, const WCHAR* folder, int code);
// Opens the synthesiser the settings name; on a first start tries the entries of
// "voices.ini" for the reader's language.
void load_voices_ini(HWND reader_window);

// ---- Running ----
void apply_settings();
void save_settings();
void save_settings_now();
// The synthesiser's close and cycle save the settings at once.
struct SynthOpenLinks;
void fill_settings_saving_links(SynthOpenLinks* links);
void save_settings_at_exit();

// ---- Stop ----
void settings_shutdown();
// 1 when the icon was removed, 0 after four failed tries.
int remove_tray_icon(_NOTIFYICONDATA* record);

// ---- Dialog twins ----
int dialog_map_is_current();
int dialog_record_is_current();
void free_dialog_maps();

// ---- Dialog ownership ----
HWND find_owned_dialog(HWND window);
void close_owned_dialog(HWND window);
void close_reader_dialogs();
BOOL end_reader_dialog(HWND dialog, int result);
// The main window's title follows the active dialog's, or is the reader's own title when no
// dialog is open.
void refresh_main_window_title();

// ---- Other services ----
// Holds a reference to the application (null: the current one), releasing the one held.
void hold_settings_applic(Applic* application);
Applic* held_settings_applic();
DWORD state_prompt(DWORD state_kind, DWORD value);
// The about text, line by line; the number of characters written (the text is cut to fit).
int about_text(WCHAR* buffer, int size);

// The marks of a change: the save flags, and the current map stamped changed.
void raise_settings_save_flags();
void stamp_current_map_changed();
// The settings' life's entries of the settings-change links (the marks above, and applying
// the settings with the reader menu refreshed) and of the map selection (applying the
// settings, the magnifier through the settings menu's calls). Each acts only while settings
// are loaded, from load_settings until settings_shutdown, and otherwise answers as the table's
// default does.
struct SETTINGS_CHANGE_LINKS;
struct MAP_SELECTION_LINKS;
void fill_settings_lifecycle_links(SETTINGS_CHANGE_LINKS* links);
void fill_settings_lifecycle_links(MAP_SELECTION_LINKS* links);
