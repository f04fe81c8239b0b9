// The verbosity state codes: the area state bits below 31 and the facts from 239 on that the
// reader derives itself, with the prompts that name the derived ones.
#include "verbosity.h"

namespace {

constexpr WORD state_codes[VERBOSITY_STATES] = {
    250, 251, 245, 252, 241, 254, 253, 249, 0,  1,   2,   3,   4,   7,   8,   23,
    9,   5,   11,  18,  19,  21,  244, 22,  20, 246, 24,  240, 27,  13,  10,  15,
    16,  12,  6,   17,  247, 248, 25,  26,  243, 242, 239, 28,  4096, 4097};

struct DERIVED_STATE_PROMPT {
  WORD code;
  WORD prompt;
};

constexpr DERIVED_STATE_PROMPT derived_state_prompts[] = {
    {239, 1424}, {240, 1414}, {241, 1410}, {242, 1423}, {243, 1422}, {244, 1417},
    {245, 1416}, {246, 1415}, {247, 1418}, {248, 1419}, {249, 1413}, {250, 1407},
    {251, 1408}, {252, 1409}, {253, 1412}, {254, 1411}, {4096, 1420}, {4097, 1421}};

}  // namespace

bool is_verbosity_state(DWORD code) {
  for (WORD known : state_codes)
    if (known == code) return true;
  return false;
}

DWORD verbosity_state_code(int index) {
  return index >= 0 && index < VERBOSITY_STATES ? state_codes[index] : 255;
}

DWORD verbosity_state_prompt(DWORD code) {
  for (const DERIVED_STATE_PROMPT& row : derived_state_prompts)
    if (row.code == code) return row.prompt;
  return 0;
}

DWORD scheme_index_of_number(DWORD number) { return number == 0 ? NO_SCHEME : number - 1; }
