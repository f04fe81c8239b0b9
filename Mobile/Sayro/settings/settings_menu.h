// The spoken settings menu: the meaning of the tree of `SimpleGuiItem`s read from "menu.ucp".
// Which items are shown and what they are called, the choices an item offers and which one is
// current, what choosing or toggling does, the function items and the command the menu leaves
// pending for the reader window. The menu dialog (window, rows, keys) sits behind the small
// row interface below and calls these operations on the reader thread.
#pragma once

#include <windows.h>

#include "reader_settings.h"
#include "zym32.h"

// simplegui_flags bits.
constexpr DWORD MENU_RADIO = 1;
constexpr DWORD MENU_CHECKBOX = 2;
constexpr DWORD MENU_CHOICES = 4;
constexpr DWORD MENU_HIDDEN = 8;
constexpr DWORD MENU_EXPANDED = 32;
constexpr DWORD MENU_VALUE = 64;
constexpr DWORD MENU_LOW_GROUP_BITS = 0x00FF0000;
constexpr DWORD MENU_LOW_GROUP_MASK = 0x00530000;
constexpr DWORD MENU_HIGH_GROUP_BITS = 0xFF000000;
constexpr DWORD MENU_HIGH_GROUP_MASK = 0x01000000;
// Items without MENU_VALUE whose function is this or more are never shown.
constexpr DWORD MENU_FIRST_UNKNOWN_ID = 138;

// Item ids with a meaning of their own.
enum MENU_ITEM_ID : DWORD {
  MENU_ECHO = 12,
  MENU_VOLUME = 13,
  MENU_SPEED = 14,
  MENU_CAPS_TYPE = 15,
  MENU_SYNTH = 17,
  MENU_SYNTH_CONFIG = 18,
  MENU_SERVER_CONFIG = 19,
  MENU_NEVER_20 = 20,
  MENU_MAP_INFO = 22,
  MENU_ABOUT = 24,
  MENU_RESTORE_DEFAULTS = 25,
  MENU_QUIT = 26,
  MENU_SPEECH_ON = 28,
  MENU_NUMBERS = 29,
  MENU_PUNCTUATION = 30,
  MENU_ATTRIBUTES = 31,
  MENU_VERBOSITY_SCHEME = 32,
  MENU_DETECTION_MAP = 34,
  MENU_ROOT = 36,
  MENU_DELIMITERS = 109,
  MENU_REMOTE_LINK = 112,
  MENU_MONITOR_MARKERS = 113,
  MENU_NEVER_114 = 114,
  MENU_SYNTH_LANGUAGE = 117,
  MENU_VOICE = 118,
  MENU_ATTENUATION = 119,
  MENU_BLANK_LINES = 123,
  MENU_LINKS = 124,
  MENU_CAPS = 125,
  MENU_READER_KEY_TIMEOUT = 126,
  MENU_SETTINGS_START = 129,
  MENU_KEY_TIMEOUT = 130,
  MENU_SPEECH_WHEN_LOCKED = 131,
  MENU_MOUSE_STOPPED = 132,
  MENU_KEYBOARD_OR_MOUSE = 133,
  MENU_VERBOSE_ALPHABET = 134,
  MENU_COMMAND_TIMEOUT = 135,
  MENU_AUTO_SPEECH = 136,
};

// The six page words of an item while it is open in the menu.
enum MENU_PAGE_WORD {
  PAGE_FOCUSED_ROW = 0,
  PAGE_START = 1,        // the index, among the named children, of the first on screen
  PAGE_NAMED_COUNT = 2,  // the children with a name
  PAGE_HAS_RADIO = 3,
  PAGE_SELECTED_ROW = 4,
  PAGE_SELECTED_START = 5,
};

// The longest row text, and the part of it an application's name may take.
constexpr int MENU_ROW_CHARACTERS = 100;
constexpr int MENU_APPLICATION_NAME_CHARACTERS = 48;
constexpr int MENU_TITLE_CHARACTERS = 200;
constexpr DWORD MENU_REMOTE_PORT = 49200;
constexpr DWORD MENU_REMOTE_WAIT_MS = 3000;
constexpr DWORD MENU_REMOTE_TIMEOUT_TRIES = 3;
constexpr int MENU_DEFAULT_ROWS_PER_PAGE = 9;
constexpr int MENU_FEWEST_ROWS_PER_PAGE = 2;

// The menu dialog as the settings menu drives it. Its owner (the device services) installs
// the real dialog; until then the entries do nothing. Rows are numbered from 0; the row
// numbered rows-per-page is the More row (its item is null). `focus_row` is the row of the
// shown node that takes the focus.
struct MENU_DIALOG {
  HWND (*window)();  // null while the dialog is closed; the owner of the menu's message boxes
  void (*set_radio)(SimpleGuiItem* item, int row, int focus_row, const WCHAR* text);
  void (*set_checkbox)(SimpleGuiItem* item, int row, int focus_row, const WCHAR* text);
  void (*set_button)(SimpleGuiItem* item, int row, int focus_row, const WCHAR* text);
  void (*clear_row)(int row, int focus_row);
  // Called after each page.
  void (*note_page_size)();
  // Ends the dialog; once it has ended it posts WM_READER_MENU_ACTION (wParam 0) to the
  // reader window when a command is pending (pending_menu_command).
  void (*close)(int flag);
  void (*bring_to_front)();
  // Shows the rows of the node on screen again (the settings under them changed).
  void (*refresh)();
};
void set_menu_dialog(const MENU_DIALOG* dialog);  // null: none
const MENU_DIALOG& menu_dialog();

// Rows per page: 9 at start; the dialog lowers it to fit its window, never below 2.
extern int menu_rows_per_page;
void set_menu_rows_per_page(int rows);

// What the menu asks of the speech server, the maintenance link and the reader; the real
// calls by default (tests replace them).
struct SETTINGS_MENU_CALLS {
  LONG (*zym_control)(DWORD code, DWORD argument);
  DWORD (*query_synth)(DWORD unit, SYNTH_DESCRIPTION* description, DWORD language);
  void (*reset_synth_tables)();
  void (*close_synth)();
  void (*save_settings_now)();
  int (*open_synth)(int keep_name);
  int (*start_remote_server)(int port);
  void (*stop_remote_server)();
  DWORD (*remote_server_status)();
  DWORD (*remote_server_error)(unsigned long* error, unsigned long timeout_ms);
  void (*stop_speech)();
  void (*save_settings_at_exit)();
  // The magnifier: updates at once, or asks for an update at the next flush (0 returned).
  int (*magnifier_update)(DWORD bits);
  int (*request_magnifier_update)(DWORD bits);
};
extern SETTINGS_MENU_CALLS settings_menu_calls;
void reset_settings_menu_calls();

struct LINKS_TABLE;
// The tables' entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE menu_dialog_table();
LINKS_TABLE settings_menu_calls_table();

// ---- The tree's meaning ----
int menu_id_allowed(DWORD id);
int menu_item_visible(const SimpleGuiItem* item);
// The text to show and speak; null for none. Valid while the prompts and the item live.
const WCHAR* menu_item_name(const SimpleGuiItem* item);
int menu_item_expand(SimpleGuiItem* item);
void menu_item_collapse(SimpleGuiItem* item);
int menu_item_checked(const SimpleGuiItem* item);
void menu_item_action(SimpleGuiItem* item, int on);
int show_menu_node(SimpleGuiItem* node, int fresh);
void menu_item_run(const SimpleGuiItem* item);
void run_simplegui_function(DWORD function);
// The reader window's WM_READER_MENU_ACTION: 0 runs the pending command, 1 brings the menu
// dialog to the front.
void run_pending_menu_command(WPARAM which);
SimpleGuiItem* settings_menu_start();

// Leaves the command pending and closes the menu dialog, which has the reader window run it;
// with no dialog open the command is posted to the reader window at once.
void close_reader_menu(DWORD command, int flag);
DWORD pending_menu_command();
// Raised only while the menu switches the synthesiser.
int menu_switching_synth();

// When the menu dialog is open, refreshes the rows of its current node.
void refresh_reader_menu();

// The reader window's link to run_pending_menu_command, and the options' menu refresh.
struct READER_SETTINGS_LINKS;
struct OPTION_LINKS;
void fill_settings_menu_links(READER_SETTINGS_LINKS* links);
void fill_settings_menu_links(OPTION_LINKS* option_entries);

// The sound attenuation level: HKCU "ControlPanel\SoundCategories\Attenuation", value "0";
// 1 when it cannot be read.
DWORD attenuation_level();
void set_attenuation_level(DWORD level);
