// The language table: the platform's locale identifiers mapped to the five-digit language
// numbers that name the system's per-language files, with each language's ANSI code page.
#pragma once

#include <windows.h>

struct LANGUAGE_ROW {
  WORD lcid;       // 0: found by no locale search
  WORD code_page;  // 0: none of its own
  DWORD language;  // 0: no language of its own, read as DEFAULT_LANGUAGE
};
static_assert(sizeof(LANGUAGE_ROW) == 8, "a language row is two 16-bit words and a 32-bit word");

constexpr unsigned LANGUAGE_ROW_COUNT = 143;
extern const LANGUAGE_ROW language_table[LANGUAGE_ROW_COUNT];

// The language of locales without a row (British English); 1 is the other language that
// every code page shows.
constexpr DWORD DEFAULT_LANGUAGE = 44;
constexpr DWORD ENGLISH_LANGUAGE = 1;

// The language number of a locale: its own row, else the first row of its primary language,
// else the default.
DWORD lcid_to_language(LCID lcid);
// The language of the user's default locale.
DWORD user_language();
// True when the language can be shown with the current ANSI code page.
BOOL language_fits_code_page(DWORD language);
// The ANSI code page of the language's first row with one; 0 when it has none.
UINT language_code_page(DWORD language);
// The number without its thousands digit: 11086 gives 10086, 1086 gives 86.
DWORD base_language(DWORD language);
