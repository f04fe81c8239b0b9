// The phone's regional settings as tests and the simulated phone choose them: the ANSI and
// OEM code pages and the user's and system's default locales.
#pragma once

#include <windows.h>

namespace host {

void set_ansi_code_page(UINT code_page);     // GetACP; 1252 unless set
void set_oem_code_page(UINT code_page);      // GetOEMCP; 437 unless set
void set_user_default_lcid(LCID locale);     // GetUserDefaultLCID; 0x409 unless set
void set_system_default_lcid(LCID locale);   // GetSystemDefaultLCID; 0x409 unless set
// Back to the defaults above.
void reset_locale_settings();

}  // namespace host
