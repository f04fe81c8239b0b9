// The library's resources: the unit selection dialog and its menu bar.
#include "unit_selection_dialog.h"

#include <host/module_resources.h>

namespace {

host::resources::Table zym32_resources() {
  using namespace host::resources;
  Table table;
  table.dialog(IDD_UNIT_SELECTION,
               DialogScript(WS_POPUP | WS_VISIBLE, 0, 0, 120, 140, u"")
                   .item(0x83, u"", IDC_UNIT_LIST, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, 0, 0, 120, 140));
  table.menu(IDR_UNIT_SELECTION_MENU, MenuScript().item(u"OK", IDOK).item(u"Cancel", IDCANCEL));
  return table;
}

}  // namespace

HOST_MODULE_RESOURCES(zym32_resources)
