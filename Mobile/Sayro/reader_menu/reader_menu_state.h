// What the reader menu's dialog parts share: its state, the table of its 28 row controls and
// the row operations the settings menu calls.
#pragma once

#include <windows.h>

#include "settings_menu.h"

constexpr int MENU_LOGICAL_ROWS = 10;  // nine item rows and the More row
constexpr int MENU_ROW_CONTROLS = 28;
constexpr int MENU_NO_KIND = -1;
constexpr int COMMAND_CLOSE_MENU = 8;
constexpr int COMMAND_BACK_ONE_STEP = 3612;
constexpr int COMMAND_BACK_TO_START = 3613;
constexpr UINT WM_MENU_POSITION = WM_USER + 200;
constexpr WPARAM MENU_POSITION_ACTIVATED = 0;
constexpr WPARAM MENU_POSITION_RESIZE = 200;

struct READER_MENU {
  HWND dialog;
  HWND menu_bar;
  HWND focused_control;  // the row control that last had the focus
  int active;
  SimpleGuiItem* row_node[MENU_LOGICAL_ROWS];
  HWND row_control[MENU_LOGICAL_ROWS];
  int row_kind[MENU_LOGICAL_ROWS];  // MENU_ROW_BUTTON, MENU_ROW_CHECK_BOX, MENU_ROW_RADIO or none
  int radio_checked[MENU_LOGICAL_ROWS];
  int focus_on_show;
  SimpleGuiItem* current_node;
  SimpleGuiItem* start_node;
  int depth;
  int activated_once;
  int resize_pending;
  SIZE last_size;
  int laid_out_band;  // the title band's height the rows were last placed under
  int band_height;    // the title band at the dialog's top on this page; 0 without one
  RECT display;  // the display rectangle when the menu opened
  HFONT font;
  int font_size;
  int initialising;
  int first_activation;
};
extern READER_MENU reader_menu;

// A row control: its id and logical row.
struct MENU_ROW_CONTROL {
  int id;
  int row;
};
extern const MENU_ROW_CONTROL menu_row_controls[MENU_ROW_CONTROLS];

// The control id of logical `row` of the kind with base id `kind` (the More row has a button
// only: 0 for the other kinds).
int menu_row_control_id(int kind, int row);
// The kind (base id) and logical row of a row control id; false for other ids.
bool menu_row_of_control(int id, int* kind, int* row);

// The row operations behind the settings menu's MENU_DIALOG.
void menu_row_set_radio(SimpleGuiItem* item, int row, int focus_row, const WCHAR* text);
void menu_row_set_checkbox(SimpleGuiItem* item, int row, int focus_row, const WCHAR* text);
void menu_row_set_button(SimpleGuiItem* item, int row, int focus_row, const WCHAR* text);
void menu_row_clear(int row, int focus_row);
// Marks every row as showing nothing.
void reset_menu_rows();

// Selects the radio row: it becomes the node's checked choice and focus row, the item's
// action runs, and the run of radio rows around it shows only this one checked.
void select_menu_radio_row(int row);
// Installs the row key procedure on the row controls.
void subclass_menu_rows(HWND dialog);

// The right soft key's pop-up: About and Quit take their prompts' labels, every other item is
// deleted.
void fix_menu_popup(HMENU popup);

// The menu font at a character height in pixels (the menu's own font at its font size).
HFONT create_menu_font_of_size(int pixels);

// Places the rows for a client size (page size chosen while initialising), under the page's
// title band when it has one.
void lay_out_menu(HWND dialog, int width, int height);
// The height at the bottom of the dialog that its menu bar covers.
int menu_bar_height();
// Draws an owner-drawn button row; its measure.
BOOL draw_menu_row(const DRAWITEMSTRUCT* item);
BOOL measure_menu_row(MEASUREITEMSTRUCT* item);
