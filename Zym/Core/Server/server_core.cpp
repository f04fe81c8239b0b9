#include "server_core.h"

namespace {

// The built-in message texts, used until the server has loaded its message-text file. A line
// break is written as the two characters backslash and n, as in the file.
constexpr const WCHAR* DEFAULT_TEXTS[ZYM_TEXT_COUNT] = {
    u"Installed ZYM Drivers",
    u"&Name",
    u"Units",
    u"&Configure...",
    u"&Detect all devices now",
    u"&About...",
    u"&Close",
    u"Info",
    u"version",
    u"There are applications still using ZYM. \\nAre you sure you want to quit?",
    u"ZYM Configuration",
    u"You must press 'Detect All Devices Now' before \\nthe driver configuration changes will "
    u"take effect.",
    u"Press Enter once, then change your synthesiser hardware. \\n Press Enter again when you "
    u"are ready.",
    u"Hardware change stage 1",
    u"Notifying client applications...",
    u"Closing driver...",
    u"Press enter when your new hardware is plugged in.",
    u"Hardware change stage 2",
    u"ZYM Configuration",
    u"ZYM &Configuration",
    u"&Quit Zym",
    u"Starting driver...",
    u"Zym Installed",
    u"Quit Zym",
    u"Display Cell Strip",
    u"Status Cell Strip",
    u"Key Strip",
    u"Routing button",
    u"Auxilary Routing button",
    u"The %s driver has been disabled after repeated crashes.",
};

ZymServerCore server_core;

}  // namespace

ZymServerCore& zym_server() { return server_core; }

void zym_reset_server() { server_core = ZymServerCore(); }

const WCHAR* zym_default_text(int text) {
  if (text < 0 || text >= ZYM_TEXT_COUNT) return u"";
  return DEFAULT_TEXTS[text];
}

const WCHAR* zym_server_text(int text) {
  if (text < 0 || text >= ZYM_TEXT_COUNT) return u"";
  const WCHAR* loaded = server_core.texts[text];
  return loaded[0] != 0 ? loaded : DEFAULT_TEXTS[text];
}
