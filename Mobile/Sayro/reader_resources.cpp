// The reader program's resources: the task switcher, the information dialog, the elements list,
// the reader menu, the soft-key menu bar, the reader's icon and the web page reader's find dialog.
#include <windows.h>

#include <commctrl.h>

#include <host/module_resources.h>

#include <vector>

#include "page_find_resources.h"
#include "reader_resource_ids.h"

namespace {

constexpr WORD BUTTON = 0x80;
constexpr WORD EDIT = 0x81;
constexpr WORD STATIC = 0x82;
constexpr WORD LIST_BOX = 0x83;
constexpr WORD COMBO_BOX = 0x85;
// The phone's screen in dialog units of the 8-point template font.
constexpr short SCREEN_WIDTH = 160;
constexpr short SCREEN_HEIGHT = 180;

using host::resources::ExtendedDialogScript;

ExtendedDialogScript task_switcher() {
  return ExtendedDialogScript(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, u"")
      .item(WC_LISTVIEW, u"", TASK_SWITCHER_LIST,
            LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_TABSTOP, 0, 0, SCREEN_WIDTH,
            SCREEN_HEIGHT);
}

ExtendedDialogScript information_dialog() {
  return ExtendedDialogScript(WS_POPUP, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, u"")
      .item(EDIT, u"", INFORMATION_TEXT, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, 0, 0,
            SCREEN_WIDTH, SCREEN_HEIGHT);
}

ExtendedDialogScript elements_list() {
  return ExtendedDialogScript(WS_POPUP, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, u"")
      .item(STATIC, u"", ELEMENTS_TITLE, SS_LEFT, 2, 2, 156, 10)
      .item(LIST_BOX, u"", ELEMENTS_LIST, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, 2, 14, 156, 100)
      .item(STATIC, u"", ELEMENTS_SORT_TITLE, SS_LEFT, 2, 118, 60, 10)
      .item(COMBO_BOX, u"", ELEMENTS_SORT_ORDER, CBS_DROPDOWNLIST | WS_TABSTOP, 64, 116, 94, 40)
      .item(BUTTON, u"Left Click", ELEMENTS_LEFT_CLICK, BS_PUSHBUTTON | WS_TABSTOP, 2, 134, 50, 14)
      .item(BUTTON, u"Right Click", ELEMENTS_RIGHT_CLICK, BS_PUSHBUTTON | WS_TABSTOP, 55, 134, 50, 14)
      .item(BUTTON, u"Route", ELEMENTS_ROUTE, BS_PUSHBUTTON | WS_TABSTOP, 108, 134, 50, 14)
      .item(BUTTON, u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 2, 152, 50, 14)
      .item(BUTTON, u"Help", ELEMENTS_HELP, BS_PUSHBUTTON | WS_DISABLED, 55, 152, 50, 14);
}

// The rows' places are set at run time; the template only gives them a height. The controls
// come row by row (a row's button, check box and radio button), the More row last, so that the
// dialog's Down and Up, which follow the controls' order within the group the first row starts,
// go from row to row down the page whatever kind each row shows.
ExtendedDialogScript reader_menu() {
  ExtendedDialogScript script(WS_POPUP, 0, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, u"");
  for (int row = 0; row < MENU_ROWS; ++row) {
    short y = static_cast<short>(row * 16);
    script.item(BUTTON, u"", static_cast<WORD>(MENU_ROW_BUTTON + row), BS_OWNERDRAW | BS_NOTIFY | WS_TABSTOP, 0, y,
                SCREEN_WIDTH, 14);
    script.item(BUTTON, u"", static_cast<WORD>(MENU_ROW_CHECK_BOX + row), BS_AUTOCHECKBOX | BS_NOTIFY, 0, y,
                SCREEN_WIDTH, 14);
    script.item(BUTTON, u"", static_cast<WORD>(MENU_ROW_RADIO + row), BS_RADIOBUTTON | BS_NOTIFY, 0, y, SCREEN_WIDTH,
                14);
  }
  script.item(BUTTON, u"", MENU_MORE_ROW, BS_OWNERDRAW | BS_NOTIFY, 0, 144, SCREEN_WIDTH, 14);
  return script;
}

// The reader's icon: a dark blue disc with a white ring, on a transparent background.
host::resources::Table::IconImage reader_icon(int size) {
  using host::resources::Table;
  std::vector<DWORD> pixels(static_cast<size_t>(size) * size, Table::icon_transparent);
  int centre2 = size - 1;  // twice the centre, so that even sizes stay symmetric
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int dx = 2 * x - centre2, dy = 2 * y - centre2;
      int distance2 = dx * dx + dy * dy;  // four times the squared distance
      int radius2 = size * size;
      if (distance2 > radius2) continue;
      bool ring = distance2 > radius2 * 36 / 100 && distance2 < radius2 * 56 / 100;
      pixels[static_cast<size_t>(y) * size + x] = ring ? 0x00FFFFFF : 0x00204890;
    }
  return {size, pixels};
}

host::resources::Table reader_resources() {
  using namespace host::resources;
  Table table;
  table.dialog(DIALOG_TASK_SWITCHER, task_switcher());
  table.dialog(DIALOG_INFORMATION, information_dialog());
  table.dialog(DIALOG_ELEMENTS_LIST, elements_list());
  table.dialog(DIALOG_READER_MENU, reader_menu());
  table.menu(MENU_BAR_READER,
             MenuScript()
                 .item(u"Exit", COMMAND_SOFT_KEY_LEFT)
                 .popup(u"Menu", MenuScript().item(u"About", COMMAND_ABOUT).item(u"Quit", COMMAND_QUIT)));
  table.icon(ICON_READER, {reader_icon(32), reader_icon(16)});
  add_page_find_resources(table);
  return table;
}

}  // namespace

HOST_MODULE_RESOURCES(reader_resources)
