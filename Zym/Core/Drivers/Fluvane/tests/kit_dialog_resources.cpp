// A configuration dialog with every control of the kit: detection mode, connection list and
// status, with the kit's menu bar.
#include "driver_kit.h"

#include <host/module_resources.h>

namespace {

host::resources::Table kit_dialog_resources() {
  using namespace host::resources;
  Table table;
  table.dialog(IDD_DRIVER_CONFIGURATION,
               DialogScript(WS_POPUP | WS_VISIBLE, 0, 0, 160, 160, u"Kit")
                   .item(0x80, u"Automatic", IDC_DETECT_AUTOMATIC, BS_AUTORADIOBUTTON | WS_GROUP, 4, 4, 70, 12)
                   .item(0x80, u"Manual", IDC_DETECT_MANUAL, BS_AUTORADIOBUTTON, 80, 4, 70, 12)
                   .item(0x83, u"", IDC_CONNECTION_LIST, LBS_NOTIFY | WS_VSCROLL, 4, 20, 150, 60)
                   .item(0x80, u"Status off", IDC_STATUS_OFF, BS_AUTORADIOBUTTON | WS_GROUP, 4, 90, 70, 12)
                   .item(0x80, u"Status on", IDC_STATUS_ON, BS_AUTORADIOBUTTON, 80, 90, 70, 12));
  table.menu(IDR_DRIVER_CONFIGURATION_MENU,
             MenuScript().item(u"OK", IDOK).item(u"Cancel", IDCANCEL).item(u"Info...", IDC_DRIVER_INFORMATION));
  return table;
}

}  // namespace

HOST_MODULE_RESOURCES(kit_dialog_resources)
