// What the parts of the spoken settings menu share: prompt texts, the settings the choices
// stand for, and the work of each item kind by id.
#pragma once

#include "settings_menu.h"

class Applic;
class Detect_Atlas;
class Output_Map;

// Prompts of the menu.
constexpr int PROMPT_MENU_NAME = 5745;  // S_MENU_NAME; + id
constexpr int PROMPT_MORE = 5887;       // S_MORE
constexpr int PROMPT_CHOOSE_MAP = 5909;  // S_choose_map
constexpr int PROMPT_PAGE = 5910;        // S_PAGE
constexpr int PROMPT_APPLIC_UNKNOWN = 3268;
constexpr int PROMPT_ABOUT_TITLE = 2812;
constexpr int PROMPT_RESTORE_DEFAULTS_TEXT = 3845;
constexpr int PROMPT_RESTORE_DEFAULTS_TITLE = 3832;
constexpr int PROMPT_QUIT_TEXT = 2869;   // IDC_WEX_QUIT_MESS6
constexpr int PROMPT_QUIT_TITLE = 2876;  // IDC_WEX_QUIT_TITLE6
constexpr int PROMPT_REMOTE_CONNECT_ERROR_TITLE = 3836;
constexpr int PROMPT_REMOTE_DISCONNECT_ERROR_TITLE = 3837;
constexpr int PROMPT_REMOTE_TIMEOUT = 3838;
constexpr int PROMPT_REMOTE_ERROR = 3839;
constexpr int PROMPT_SPEECH_OFF = 1147;

// The prompt's text; "" when it has none.
const WCHAR* menu_prompt(int number);

// The current record's settings of the current map, null without one.
OutputSettings* menu_output_settings();
// The synthesiser user entry in force, null without one.
SynthUserSettings* menu_synth_user();

// The choices of an item with choices (by id), appended as its children.
void generate_menu_choices(SimpleGuiItem* item);
// Appends a generated choice: flags 65, or 66 for a check box.
void add_menu_choice(SimpleGuiItem* parent, DWORD value, const WCHAR* name, bool check_box);

// Of a choice (parent id, value) and of a toggle (its own id).
int menu_choice_checked(DWORD parent_id, DWORD value, const SimpleGuiItem* parent);
void menu_choice_action(DWORD parent_id, DWORD value, int on, const SimpleGuiItem* parent);
int menu_toggle_checked(DWORD id);
void menu_toggle_action(DWORD id, int on);
// The pending command, cleared.
DWORD take_pending_menu_command();
// Item 112: starts a stopped maintenance link, stops a running one.
void switch_remote_link();

// The child of 109 that stands for delimiter field `id` (1..8): its byte, or null.
BYTE* delimiter_byte(DWORD id);
// The application whose name the menu shows, held with a reference; null without one.
Applic* menu_application();
// The application's module name cut at its first "." and to the row; APPLIC_UNKNOWN for the
// placeholder of unknown applications.
void menu_application_name(WCHAR* buffer, int size);
// The n-th loaded detection map, null past the end; its index in the list, -1 for none.
Detect_Atlas* nth_detection_map(DWORD n);
LONG detection_map_index(const Detect_Atlas* map);
// The style of the menu's message boxes: right to left when the language is.
UINT menu_box_style(UINT style);
