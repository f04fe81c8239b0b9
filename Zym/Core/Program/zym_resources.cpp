// The server program's resources: the configuration dialog in its two layouts with its menu
// bar, and the progress dialog of a driver reload.
#include "zym_program.h"
#include "zym_program_dialogs.h"

#include <commctrl.h>

#include <host/module_resources.h>

#include <vector>

namespace {

constexpr WORD STATIC_CLASS = 0x82;
constexpr DWORD LIST_STYLE = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP;

// Shown as it is made; its title goes to the title band above it, as for every full-screen
// dialog on the phone.
host::resources::DialogScript configuration_dialog(short width, short height) {
  using namespace host::resources;
  return DialogScript(WS_POPUP | WS_VISIBLE, 0, 0, width, height, u"ZYM Configuration")
      .item(WC_LISTVIEW, u"", ZYM_DRIVER_LIST, LIST_STYLE, 0, 0, width, height);
}

// The kind images, one a kind (type bits 0 to 7): a square of the kind's colour on a
// background of the corner colour, which the list leaves transparent.
std::vector<DWORD> kind_images(int size) {
  constexpr DWORD BACKGROUND = 0xFF00FF;
  constexpr DWORD COLOURS[ZYM_KIND_IMAGES] = {0x808080, 0x0000C0, 0x00A000, 0x008080,
                                              0xC00000, 0xC00000, 0xC00000, 0xC00000};
  std::vector<DWORD> pixels(static_cast<size_t>(size) * size * ZYM_KIND_IMAGES, BACKGROUND);
  int margin = size / 4;
  for (int kind = 0; kind < ZYM_KIND_IMAGES; ++kind)
    for (int y = margin; y < size - margin; ++y)
      for (int x = margin; x < size - margin; ++x)
        pixels[static_cast<size_t>(y) * size * ZYM_KIND_IMAGES + kind * size + x] = COLOURS[kind];
  return pixels;
}

host::resources::Table zym_resources() {
  using namespace host::resources;
  Table table;
  table.dialog(ZYM_DIALOG_CONFIGURATION, configuration_dialog(140, 121));
  table.dialog(ZYM_DIALOG_CONFIGURATION_WIDE, configuration_dialog(188, 85));
  table.menu(ZYM_MENU_BAR_CONFIGURATION,
             MenuScript()
                 .popup(u"Device", MenuScript()
                                       .item(u"Configure", ZYM_COMMAND_CONFIGURE_DRIVER)
                                       .item(u"Redetect All", ZYM_COMMAND_REDETECT))
                 .popup(u"Menu", MenuScript()
                                     .item(u"Close", IDCANCEL)
                                     .item(u"About", ZYM_COMMAND_ABOUT)
                                     .item(u"Quit", ZYM_COMMAND_QUIT)));
  table.bitmap(ZYM_BITMAP_KINDS, 16 * ZYM_KIND_IMAGES, 16, kind_images(16));
  table.bitmap(ZYM_BITMAP_KINDS_LARGE, 32 * ZYM_KIND_IMAGES, 32, kind_images(32));
  table.dialog(ZYM_DIALOG_PROGRESS,
               DialogScript(WS_POPUP | WS_BORDER, 0, 0, 134, 42, u"")
                   .item(STATIC_CLASS, u"Configuring ZYM Drivers...", ZYM_PROGRESS_WHAT, SS_LEFT,
                         30, 8, 100, 10)
                   .item(STATIC_CLASS, u"Configuring ZYM Drivers...", ZYM_PROGRESS_WHICH, SS_LEFT,
                         30, 24, 100, 10));
  return table;
}

}  // namespace

HOST_MODULE_RESOURCES(zym_resources)
