// The spoken settings menu: which items are shown and how they are named, opening and leaving
// an item's choices, the pages the menu dialog shows, the start node, and the row interface of
// the dialog with its defaults.
#include "settings_menu.h"

#include <stdio.h>
#include <string.h>

#include "applications.h"
#include "atlas_lists.h"
#include "detect_atlas.h"
#include "heap_strings.h"
#include "links_tables.h"
#include "program_state.h"
#include "output_atlas.h"
#include "qvl_pro_s.h"
#include "reader_contract.h"
#include "prompt_formats.h"
#include "reader_windows.h"
#include "remote_link.h"
#include "settings_lifecycle.h"
#include "settings_menu_internal.h"
#include "speech_server_link.h"
#include "synth_open.h"

namespace {

constexpr UINT RTL_READING = 0x100000;

HWND no_window() { return nullptr; }
void no_row(SimpleGuiItem*, int, int, const WCHAR*) {}
void no_clear(int, int) {}
void nothing() {}
void no_close(int) {}

const MENU_DIALOG no_dialog = {no_window, no_row,   no_row,  no_row,
                               no_clear,  nothing, no_close, nothing, nothing};
MENU_DIALOG dialog = no_dialog;

// The program's wiring installs the magnifier's update and request.
int no_magnifier(DWORD) { return 0; }

const SETTINGS_MENU_CALLS default_calls = {
    ZymControl,        ZymQuerySynth,    reset_synth_tables,    close_synth,
    save_settings_now, open_synth,       StartRemoteServer,     StopRemoteServer,
    RemoteServerStatus, RemoteServerError, stop_speech,         save_settings_at_exit,
    no_magnifier,      no_magnifier};

DWORD pending_command = 0;

DWORD id_of(const SimpleGuiItem* item) { return item->record.simplegui_function; }
DWORD flags_of(const SimpleGuiItem* item) { return item->record.simplegui_flags; }

SimpleGuiItem* first_child_of(const SimpleGuiItem* item) {
  return static_cast<SimpleGuiItem*>(item->first_child);
}
SimpleGuiItem* next_of(const SimpleGuiItem* item) { return static_cast<SimpleGuiItem*>(item->next); }

bool group_test_fails(DWORD flags) {
  if ((flags & MENU_LOW_GROUP_BITS) != 0 && (flags & MENU_LOW_GROUP_MASK) == 0) return true;
  return (flags & MENU_HIGH_GROUP_BITS) != 0 && (flags & MENU_HIGH_GROUP_MASK) == 0;
}

// A choice: a value item that offers no list of its own.
bool is_choice(const SimpleGuiItem* item) {
  return (flags_of(item) & MENU_VALUE) != 0 && (flags_of(item) & MENU_CHOICES) == 0;
}

// ---- Pages ----

void row_text(WCHAR* row, int number, const WCHAR* text) {
  _snwprintf(row, MENU_ROW_CHARACTERS - 1, u"&%d %s", (number + 1) % 10, text);
  row[MENU_ROW_CHARACTERS - 1] = 0;
}

// The display text with "%s" of item 34 replaced by the application's name.
void child_row_text(const SimpleGuiItem* child, int row, WCHAR* out) {
  const WCHAR* text = child->display_text;
  const WCHAR* mark = id_of(child) == MENU_DETECTION_MAP && !is_choice(child) ? wcsstr(text, u"%s") : nullptr;
  if (mark == nullptr) {
    row_text(out, row, text);
    return;
  }
  WCHAR name[MENU_APPLICATION_NAME_CHARACTERS];
  menu_application_name(name, MENU_APPLICATION_NAME_CHARACTERS);
  WCHAR joined[MENU_ROW_CHARACTERS];
  int before = static_cast<int>(mark - text);
  if (before > MENU_ROW_CHARACTERS - 1) before = MENU_ROW_CHARACTERS - 1;
  wcsncpy(joined, text, before);
  joined[before] = 0;
  int room = MENU_ROW_CHARACTERS - 1 - static_cast<int>(wcslen(joined));
  wcsncat(joined, name, room);
  room = MENU_ROW_CHARACTERS - 1 - static_cast<int>(wcslen(joined));
  wcsncat(joined, mark + 2, room);
  row_text(out, row, joined);
}

void show_row(SimpleGuiItem* child, int row, int focus) {
  WCHAR text[MENU_ROW_CHARACTERS];
  child_row_text(child, row, text);
  if ((flags_of(child) & MENU_RADIO) != 0) dialog.set_radio(child, row, focus, text);
  else if ((flags_of(child) & MENU_CHECKBOX) != 0) dialog.set_checkbox(child, row, focus, text);
  else dialog.set_button(child, row, focus, text);
}

void show_more_row(int focus) {
  WCHAR text[MENU_ROW_CHARACTERS];
  row_text(text, menu_rows_per_page, menu_prompt(PROMPT_MORE));
  dialog.set_button(nullptr, menu_rows_per_page, focus, text);
}

bool has_name(const SimpleGuiItem* child) { return child->display_text != nullptr && child->display_text[0] != 0; }

// Names the children afresh and finds the page of the checked radio choice.
void name_children(SimpleGuiItem* node) {
  DWORD* page = node->page_state;
  page[PAGE_FOCUSED_ROW] = page[PAGE_START] = page[PAGE_NAMED_COUNT] = page[PAGE_HAS_RADIO] = 0;
  page[PAGE_SELECTED_ROW] = static_cast<DWORD>(-1);
  page[PAGE_SELECTED_START] = 0;
  if (node->first_child == nullptr) menu_item_expand(node);
  bool checked_found = false;
  DWORD rows = static_cast<DWORD>(menu_rows_per_page);
  for (SimpleGuiItem* child = first_child_of(node); child != nullptr; child = next_of(child)) {
    DeleteString(&child->display_text);
    const WCHAR* name = menu_item_name(child);
    if (name == nullptr || name[0] == 0) continue;
    NewString(&child->display_text, name);
    DWORD index = page[PAGE_NAMED_COUNT]++;
    bool radio = (flags_of(child) & MENU_RADIO) != 0;
    if (index == 0 && radio) page[PAGE_HAS_RADIO] = 1;
    if (radio && !checked_found && menu_item_checked(child)) {
      checked_found = true;
      page[PAGE_SELECTED_ROW] = index % rows;
      page[PAGE_SELECTED_START] = index - index % rows;
    }
  }
  if (!checked_found) page[PAGE_SELECTED_ROW] = page[PAGE_HAS_RADIO] = 0;
  if (page[PAGE_NAMED_COUNT] != 0 && page[PAGE_HAS_RADIO] != 0)
    page[PAGE_FOCUSED_ROW] = page[PAGE_SELECTED_START] == 0 ? page[PAGE_SELECTED_ROW] : rows;
}

void set_title(const SimpleGuiItem* node) {
  WCHAR title[MENU_TITLE_CHARACTERS] = {};
  const WCHAR* name = menu_item_name(node);
  const WCHAR* choose_map = menu_prompt(PROMPT_CHOOSE_MAP);
  if (id_of(node) == MENU_DETECTION_MAP && prompt_format_fits(choose_map, "s")) {
    WCHAR application[MENU_APPLICATION_NAME_CHARACTERS];
    menu_application_name(application, MENU_APPLICATION_NAME_CHARACTERS);
    _snwprintf(title, MENU_TITLE_CHARACTERS - 1, choose_map, application);
  } else if (name != nullptr) {
    wcsncpy(title, name, MENU_TITLE_CHARACTERS - 1);
  }
  DWORD start = node->page_state[PAGE_START];
  const WCHAR* page_format = menu_prompt(PROMPT_PAGE);
  if (start != 0 && prompt_format_fits(page_format, "d")) {
    WCHAR page[40] = {};
    _snwprintf(page, 39, page_format, static_cast<int>(start / menu_rows_per_page + 1));
    int used = static_cast<int>(wcslen(title));
    _snwprintf(title + used, MENU_TITLE_CHARACTERS - 1 - used, u" %s", page);
  }
  set_window_title(dialog.window(), title);
  dialog.note_page_size();
}

}  // namespace

int menu_rows_per_page = MENU_DEFAULT_ROWS_PER_PAGE;
SETTINGS_MENU_CALLS settings_menu_calls = default_calls;

void reset_settings_menu_calls() { settings_menu_calls = default_calls; }

void set_menu_dialog(const MENU_DIALOG* installed) { dialog = installed != nullptr ? *installed : no_dialog; }
const MENU_DIALOG& menu_dialog() { return dialog; }

void set_menu_rows_per_page(int rows) {
  menu_rows_per_page = rows < MENU_FEWEST_ROWS_PER_PAGE ? MENU_FEWEST_ROWS_PER_PAGE : rows;
}

const WCHAR* menu_prompt(int number) {
  const WCHAR* text = qvlpro_GetPromptW(number);
  return text != nullptr ? text : u"";
}

OutputSettings* menu_output_settings() {
  if (reader_settings == nullptr || reader_settings->current_map == nullptr) return nullptr;
  Output_Map* record = reader_settings->current_map->current;
  return record != nullptr ? &record->set : nullptr;
}

SynthUserSettings* menu_synth_user() {
  return reader_settings != nullptr ? reader_settings->current_synth_user : nullptr;
}

BYTE* delimiter_byte(DWORD id) {
  if (reader_settings == nullptr || id < 1 || id > 8) return nullptr;
  return &reader_settings->global.delim_show + (id - 1);
}

Applic* menu_application() { return held_settings_applic(); }

void menu_application_name(WCHAR* buffer, int size) {
  buffer[0] = 0;
  Applic* application = menu_application();
  if (application != nullptr && (application->flags & APPLIC_UNKNOWN) != 0) {
    wcsncpy(buffer, menu_prompt(PROMPT_APPLIC_UNKNOWN), size - 1);
    buffer[size - 1] = 0;
    return;
  }
  const char* module = applic_module_name(application, 0, 1);
  int length = 0;
  for (; module[length] != 0 && module[length] != '.' && length < size - 1; ++length)
    buffer[length] = static_cast<unsigned char>(module[length]);
  buffer[length] = 0;
}

Detect_Atlas* nth_detection_map(DWORD n) {
  Detect_Atlas* map = first_detect_atlas();
  for (; map != nullptr && n > 0; --n) map = static_cast<Detect_Atlas*>(map->next);
  return map;
}

LONG detection_map_index(const Detect_Atlas* wanted) {
  LONG index = 0;
  for (Detect_Atlas* map = first_detect_atlas(); map != nullptr; map = static_cast<Detect_Atlas*>(map->next), ++index)
    if (map == wanted) return index;
  return -1;
}

UINT menu_box_style(UINT style) { return check_rtl_language() ? style | RTL_READING : style; }

// ---- The tree's meaning ----

int menu_id_allowed(DWORD id) {
  if (id == MENU_NEVER_20 || id == MENU_NEVER_114) return 0;
  if (id == MENU_REMOTE_LINK) return program_state().remote_train != 0 ? 1 : 0;
  return 1;
}

// A value item's function is a value, never a menu id: only the item ids are checked.
int menu_item_visible(const SimpleGuiItem* item) {
  if (item == nullptr) return 0;
  DWORD flags = flags_of(item);
  if ((flags & MENU_VALUE) != 0) return group_test_fails(flags) ? 0 : 1;
  if (id_of(item) >= MENU_FIRST_UNKNOWN_ID || group_test_fails(flags)) return 0;
  return menu_id_allowed(id_of(item));
}

const WCHAR* menu_item_name(const SimpleGuiItem* item) {
  if (!menu_item_visible(item) || (flags_of(item) & MENU_HIDDEN) != 0) return nullptr;
  if (item->text != nullptr) return item->text;
  DWORD id = id_of(item);
  if (id == 0 || id == MENU_SETTINGS_START) return menu_prompt(PROMPT_MAIN_WINDOW_TITLE);
  if (id >= MENU_FIRST_UNKNOWN_ID) return nullptr;
  return menu_prompt(PROMPT_MENU_NAME + static_cast<int>(id));
}

// An item that has children already keeps them (and is not marked: only generated choices
// are freed again).
int menu_item_expand(SimpleGuiItem* item) {
  if (item == nullptr) return 0;
  if (item->first_child != nullptr) return 1;
  generate_menu_choices(item);
  if (item->first_child == nullptr) return 0;
  item->record.simplegui_flags |= MENU_EXPANDED;
  return 1;
}

void menu_item_collapse(SimpleGuiItem* item) {
  if (item == nullptr) return;
  if ((flags_of(item) & MENU_EXPANDED) != 0) {
    while (item->first_child != nullptr) delete item->first_child;
    item->record.simplegui_flags &= ~MENU_EXPANDED;
  }
  for (SimpleGuiItem* child = first_child_of(item); child != nullptr; child = next_of(child))
    DeleteString(&child->display_text);
}

int menu_item_checked(const SimpleGuiItem* item) {
  if (item == nullptr) return 0;
  const SimpleGuiItem* parent = item->parent_item();
  if (is_choice(item))
    return parent != nullptr ? menu_choice_checked(id_of(parent), id_of(item), parent) : 0;
  return menu_toggle_checked(id_of(item));
}

void menu_item_action(SimpleGuiItem* item, int on) {
  if (item == nullptr) return;
  const SimpleGuiItem* parent = item->parent_item();
  if (is_choice(item)) {
    if (parent != nullptr) menu_choice_action(id_of(parent), id_of(item), on, parent);
    return;
  }
  menu_toggle_action(id_of(item), on);
}

int show_menu_node(SimpleGuiItem* node, int fresh) {
  if (!menu_item_visible(node)) return 0;
  hold_settings_applic(nullptr);
  if (fresh) name_children(node);
  DWORD rows = static_cast<DWORD>(menu_rows_per_page);
  DWORD start = node->page_state[PAGE_START];
  int focus = static_cast<int>(node->page_state[PAGE_FOCUSED_ROW]);
  DWORD index = 0;
  int shown = 0;
  bool more = false;
  for (SimpleGuiItem* child = first_child_of(node); child != nullptr; child = next_of(child)) {
    if (!has_name(child)) continue;
    DWORD position = index++;
    if (position < start) continue;
    if (position >= start + rows) {
      more = true;
      break;
    }
    show_row(child, static_cast<int>(position - start), focus);
    ++shown;
  }
  if (index == 0) return 0;
  set_title(node);
  if (more) {
    show_more_row(focus);
    return 1;
  }
  for (int row = shown; row <= menu_rows_per_page; ++row) dialog.clear_row(row, focus);
  return 1;
}

void menu_item_run(const SimpleGuiItem* item) {
  if (item == nullptr || (flags_of(item) & MENU_HIDDEN) != 0) return;
  run_simplegui_function(id_of(item));
}

SimpleGuiItem* settings_menu_start() {
  SimpleGuiItem* root = reader_settings != nullptr ? reader_settings->settings_menu_root : nullptr;
  if (root == nullptr || id_of(root) != MENU_ROOT) return root;
  SimpleGuiItem* start = root;
  for (SimpleGuiItem* child = first_child_of(root); child != nullptr; child = next_of(child))
    if (id_of(child) == MENU_SETTINGS_START) start = child;
  return start;
}

// ---- The pending command ----

void close_reader_menu(DWORD command, int flag) {
  pending_command = command;
  if (dialog.window() != nullptr) dialog.close(flag);
  else PostMessageW(reader_windows.reader_window, WM_READER_MENU_ACTION, 0, 0);
}

DWORD pending_menu_command() { return pending_command; }

void refresh_reader_menu() {
  if (dialog.window() != nullptr) dialog.refresh();
}

DWORD take_pending_menu_command() {
  DWORD command = pending_command;
  pending_command = 0;
  return command;
}

LINKS_TABLE menu_dialog_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(MENU_DIALOG, window),     LINK_ENTRY_OF(MENU_DIALOG, set_radio),
      LINK_ENTRY_OF(MENU_DIALOG, set_checkbox), LINK_ENTRY_OF(MENU_DIALOG, set_button),
      LINK_ENTRY_OF(MENU_DIALOG, clear_row),  LINK_ENTRY_OF(MENU_DIALOG, note_page_size),
      LINK_ENTRY_OF(MENU_DIALOG, close),      LINK_ENTRY_OF(MENU_DIALOG, bring_to_front),
      LINK_ENTRY_OF(MENU_DIALOG, refresh)};
  return links_table("MENU_DIALOG", dialog, no_dialog, entries);
}

LINKS_TABLE settings_menu_calls_table() {
  // The speech server's, the maintenance link's and the settings' calls are real from the
  // start; the magnifier's are the program's to install.
  static constexpr SETTINGS_MENU_CALLS stand_ins = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                                    nullptr, nullptr, nullptr, nullptr, nullptr,
                                                    nullptr, nullptr, no_magnifier, no_magnifier};
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(SETTINGS_MENU_CALLS, zym_control),
      LINK_ENTRY_OF(SETTINGS_MENU_CALLS, query_synth),
      LINK_ENTRY_OF(SETTINGS_MENU_CALLS, reset_synth_tables),
      LINK_ENTRY_OF(SETTINGS_MENU_CALLS, close_synth),
      LINK_ENTRY_OF(SETTINGS_MENU_CALLS, save_settings_now),
      LINK_ENTRY_OF(SETTINGS_MENU_CALLS, open_synth),
      LINK_ENTRY_OF(SETTINGS_MENU_CALLS, start_remote_server),
      LINK_ENTRY_OF(SETTINGS_MENU_CALLS, stop_remote_server),
      LINK_ENTRY_OF(SETTINGS_MENU_CALLS, remote_server_status),
      LINK_ENTRY_OF(SETTINGS_MENU_CALLS, remote_server_error),
      LINK_ENTRY_OF(SETTINGS_MENU_CALLS, stop_speech),
      LINK_ENTRY_OF(SETTINGS_MENU_CALLS, save_settings_at_exit),
      LINK_ENTRY_OF(SETTINGS_MENU_CALLS, magnifier_update),
      LINK_ENTRY_OF(SETTINGS_MENU_CALLS, request_magnifier_update)};
  return links_table("SETTINGS_MENU_CALLS", settings_menu_calls, stand_ins, entries);
}
