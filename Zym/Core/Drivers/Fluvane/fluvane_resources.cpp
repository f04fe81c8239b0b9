// The driver's resources: its configuration dialog, the dictionary editor and their menu bars.
#include "dictionary_editor.h"
#include "fluvane_device.h"

#include <commctrl.h>
#include <host/module_resources.h>

namespace {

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
  table.dialog(IDD_DICTIONARY_EDITOR,
               DialogScript(WS_POPUP | WS_VISIBLE, 0, 0, 160, 160, u"Dictionary Editor")
                   .item(0x82, u"Language", 0xFFFF, 0, 4, 4, 60, 10)
                   .item(0x83, u"", IDC_DICTIONARY_LANGUAGE, LBS_NOTIFY | WS_TABSTOP, 64, 2, 80, 12)
                   .item(UPDOWN_CLASS, u"", IDC_DICTIONARY_LANGUAGE_SPINNER,
                         UDS_AUTOBUDDY | UDS_HORZ | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_WRAP, 144, 2, 12, 12)
                   .item(WC_LISTVIEW, u"", IDC_DICTIONARY_ENTRIES,
                         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTASCENDING | WS_TABSTOP, 4, 18, 152,
                         100)
                   .item(0x81, u"", IDC_DICTIONARY_KEY, ES_AUTOHSCROLL | WS_TABSTOP, 4, 122, 152, 14)
                   .item(0x81, u"", IDC_DICTIONARY_ENTRY, ES_AUTOHSCROLL | WS_TABSTOP, 4, 140, 152, 14));
  table.menu(IDR_DICTIONARY_EDITOR_MENU,
             MenuScript().item(u"OK", IDOK).popup(u"Actions", MenuScript()
                                                                 .item(u"New", IDC_DICTIONARY_NEW)
                                                                 .item(u"Add", IDC_DICTIONARY_ADD)
                                                                 .item(u"Remove", IDC_DICTIONARY_REMOVE)
                                                                 .item(u"Test", IDC_DICTIONARY_TEST)
                                                                 .item(u"Cancel", IDCANCEL)));
  return table;
}

}  // namespace

HOST_MODULE_RESOURCES(fluvane_resources)
