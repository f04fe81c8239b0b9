// The current code pages and default locales, settable by tests and the simulated phone.
#include "files/internal/platform.h"

#include <atomic>

#include "host/locale_settings.h"

namespace {

constexpr UINT default_ansi_code_page = 1252;
constexpr UINT default_oem_code_page = 437;
constexpr LCID default_locale = 0x0409;

std::atomic<UINT> ansi_code_page{default_ansi_code_page};
std::atomic<UINT> oem_code_page{default_oem_code_page};
std::atomic<LCID> user_locale{default_locale};
std::atomic<LCID> system_locale{default_locale};

}  // namespace

namespace host {

void set_ansi_code_page(UINT code_page) { ansi_code_page = code_page; }
void set_oem_code_page(UINT code_page) { oem_code_page = code_page; }
void set_user_default_lcid(LCID locale) { user_locale = locale; }
void set_system_default_lcid(LCID locale) { system_locale = locale; }

void reset_locale_settings() {
  ansi_code_page = default_ansi_code_page;
  oem_code_page = default_oem_code_page;
  user_locale = default_locale;
  system_locale = default_locale;
}

}  // namespace host

extern "C" UINT WINAPI GetACP(void) { return ansi_code_page; }
extern "C" UINT WINAPI GetOEMCP(void) { return oem_code_page; }
extern "C" LCID WINAPI GetUserDefaultLCID(void) { return user_locale; }
extern "C" LCID WINAPI GetSystemDefaultLCID(void) { return system_locale; }
extern "C" LANGID WINAPI GetUserDefaultLangID(void) { return LANGIDFROMLCID(user_locale.load()); }
extern "C" LANGID WINAPI GetSystemDefaultLangID(void) {
  return LANGIDFROMLCID(system_locale.load());
}
extern "C" LANGID WINAPI GetUserDefaultUILanguage(void) { return GetUserDefaultLangID(); }
extern "C" LANGID WINAPI GetSystemDefaultUILanguage(void) { return GetSystemDefaultLangID(); }
