// The find dialog's template and menu bar: a label above a one-line field, and the OK and
// Cancel commands on the soft keys.
#include "page_find_resources.h"

#include "page_find_dialog.h"

namespace {

constexpr WORD STATIC_CLASS = 0x82;
constexpr WORD EDIT_CLASS = 0x81;

}  // namespace

void add_page_find_resources(host::resources::Table& table) {
  using namespace host::resources;
  table.dialog(PAGE_FIND_DIALOG, DialogScript(WS_POPUP | WS_CAPTION, 0, 0, 160, 160, u"")
                                     .item(STATIC_CLASS, u"", PAGE_FIND_LABEL, SS_LEFT, 4, 4, 152, 10)
                                     .item(EDIT_CLASS, u"", PAGE_FIND_FIELD,
                                           ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 4, 18, 152, 12));
  table.menu(PAGE_FIND_MENU_BAR, MenuScript().item(u"OK", IDOK).item(u"Cancel", IDCANCEL));
}
