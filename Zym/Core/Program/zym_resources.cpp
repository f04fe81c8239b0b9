// The server program's resources: the progress dialog of a driver reload.
#include "zym_program.h"
#include "zym_program_dialogs.h"

#include <host/module_resources.h>

namespace {

host::resources::Table zym_resources() {
  using namespace host::resources;
  constexpr WORD STATIC_CLASS = 0x82;
  Table table;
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
