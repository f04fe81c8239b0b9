// The stored form of verbosity-scheme indexes: 0..3 as they are, user schemes 4..103 as
// (n - 4) | 0x8000, 0xFFFF for none.
#include "settings_schema.h"

namespace {

constexpr DWORD USER_SCHEME_BIT = 0x8000;
constexpr DWORD USER_SCHEMES = 100;
constexpr DWORD STORED_NONE = 0xFFFF;

}  // namespace

DWORD scheme_index_to_stored(DWORD index) {
  if (index < SYSTEM_SCHEMES) return index;
  if (index < SCHEMES_PER_OUTPUT) return (index - SYSTEM_SCHEMES) | USER_SCHEME_BIT;
  return FALLBACK_SCHEME;
}

DWORD scheme_index_from_stored(DWORD stored) {
  if (stored == STORED_NONE) return STORED_NONE;
  if (!(stored & USER_SCHEME_BIT)) return stored < SYSTEM_SCHEMES ? stored : FALLBACK_SCHEME;
  DWORD user = stored & 0x7FFF;
  return user < USER_SCHEMES ? user + SYSTEM_SCHEMES : SCHEMES_PER_OUTPUT - 1;
}

void scheme_fields_to_stored(WORD* speech, WORD* braille) {
  *speech = static_cast<WORD>(scheme_index_to_stored(*speech));
  *braille = static_cast<WORD>(scheme_index_to_stored(*braille));
}

void scheme_fields_from_stored(WORD* speech, WORD* braille) {
  *speech = static_cast<WORD>(scheme_index_from_stored(*speech));
  *braille = static_cast<WORD>(scheme_index_from_stored(*braille));
}
