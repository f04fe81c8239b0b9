// The driver's resources: its configuration dialog and the dialog's menu bar.
#include "driver_kit.h"

#include <host/module_resources.h>

namespace {

constexpr WORD IDC_SAMPLE_RATE = 1020;
constexpr WORD IDC_DICTIONARY_EDITOR = 1021;

host::resources::Table fluvane_resources() {
  using namespace host::resources;
  Table table;
  table.dialog(IDD_DRIVER_CONFIGURATION,
               DialogScript(WS_POPUP | WS_VISIBLE, 0, 0, 160, 160, u"Fluvane")
                   .item(0x82, u"Sample rate", 0xFFFF, 0, 4, 4, 150, 10)
                   .item(0x83, u"", IDC_SAMPLE_RATE, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, 4, 16, 150, 30)
                   .item(0x80, u"Dictionary Editor", IDC_DICTIONARY_EDITOR, BS_PUSHBUTTON | WS_TABSTOP, 4, 52,
                         150, 14));
  table.menu(IDR_DRIVER_CONFIGURATION_MENU,
             MenuScript().item(u"OK", IDOK).item(u"Cancel", IDCANCEL).item(u"Info...", IDC_DRIVER_INFORMATION));
  return table;
}

}  // namespace

HOST_MODULE_RESOURCES(fluvane_resources)
