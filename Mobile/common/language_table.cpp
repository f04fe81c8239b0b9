#include "language_table.h"

namespace {

constexpr LANGUAGE_ROW default_row = {0x0809, 1252, DEFAULT_LANGUAGE};
constexpr WORD PRIMARY_LANGUAGE_MASK = 0x3FF;

// The first row with a locale that `matches`; rows without a locale are never found.
template <class Match>
const LANGUAGE_ROW* find_row(Match matches) {
  for (const LANGUAGE_ROW& row : language_table)
    if (row.lcid != 0 && matches(row.lcid)) return &row;
  return nullptr;
}

const LANGUAGE_ROW* row_with_code_page(DWORD language) {
  for (const LANGUAGE_ROW& row : language_table)
    if (row.language == language && row.code_page != 0) return &row;
  return nullptr;
}

}  // namespace

DWORD lcid_to_language(LCID lcid) {
  WORD wanted = static_cast<WORD>(lcid);
  const LANGUAGE_ROW* row = find_row([&](WORD row_lcid) { return row_lcid == wanted; });
  if (row == nullptr) {
    row = find_row([&](WORD row_lcid) {
      return (row_lcid & PRIMARY_LANGUAGE_MASK) == (wanted & PRIMARY_LANGUAGE_MASK);
    });
  }
  if (row == nullptr) row = &default_row;
  return row->language != 0 ? row->language : DEFAULT_LANGUAGE;
}

DWORD user_language() { return lcid_to_language(GetUserDefaultLCID()); }

BOOL language_fits_code_page(DWORD language) {
  if (language == DEFAULT_LANGUAGE || language == ENGLISH_LANGUAGE) return TRUE;
  const LANGUAGE_ROW* row = row_with_code_page(language);
  return row == nullptr || row->code_page == GetACP();
}

UINT language_code_page(DWORD language) {
  const LANGUAGE_ROW* row = row_with_code_page(language);
  return row != nullptr ? row->code_page : 0;
}

DWORD base_language(DWORD language) {
  return language - ((language % 10000) / 1000) * 1000;
}
