#include "language_prompts.h"

#include <wchar.h>

#include "heap_strings.h"
#include "qvl_pro_s.h"

DWORD loaded_prompt_language = NO_PROMPT_LANGUAGE;

namespace {

constexpr size_t LANGUAGE_NAME_START = 6;  // five digits and one separating character
constexpr int EQUAL_WORD_SCORE = 0x10000;
constexpr int SAME_FIRST_CHARACTER_PENALTY = 1;
constexpr int OTHER_WORD_PENALTY = 32;

// The name a language name prompt gives `language`, or null when it names another one or
// is too short to name any.
const WCHAR* prompt_name_of(int prompt, DWORD language) {
  const WCHAR* text = qvlpro_GetPromptW(prompt);
  if (text == nullptr || wcslen(text) <= LANGUAGE_NAME_START) return nullptr;
  WCHAR number[6];
  wcsncpy(number, text, 5);
  number[5] = 0;
  if (static_cast<DWORD>(_wtol(number)) != language) return nullptr;
  return text + LANGUAGE_NAME_START;
}

struct Word {
  const WCHAR* start;
  size_t length;
};

// The next word of `text` from `*at` (words are split at blanks, empty ones skipped).
bool next_word(const WCHAR*& at, Word* word) {
  while (*at == u' ') ++at;
  if (*at == 0) return false;
  word->start = at;
  while (*at != 0 && *at != u' ') ++at;
  word->length = static_cast<size_t>(at - word->start);
  return true;
}

int pair_score(const Word& a, const Word& b) {
  if (a.length == b.length && _wcsnicmp(a.start, b.start, a.length) == 0) return EQUAL_WORD_SCORE;
  return a.start[0] == b.start[0] ? -SAME_FIRST_CHARACTER_PENALTY : -OTHER_WORD_PENALTY;
}

}  // namespace

int load_prompts_for_language(DWORD language, const WCHAR* folder) {
  int prompts_set = qvlpro_LoadPrompts(static_cast<int>(language), folder, 0, 0);
  if (prompts_set > 0) loaded_prompt_language = language;
  return prompts_set;
}

WCHAR* language_name(DWORD language) {
  WCHAR* name = nullptr;
  for (int prompt = FIRST_LANGUAGE_NAME_PROMPT; prompt <= LAST_LANGUAGE_NAME_PROMPT; ++prompt) {
    const WCHAR* found = prompt_name_of(prompt, language);
    if (found != nullptr) {
      NewString(&name, found);
      return name;
    }
  }
  NewString(&name, qvlpro_GetPromptW(LANG_UNKNOWN_PROMPT));
  return name;
}

WCHAR* best_name_match(DWORD language, WCHAR* name) {
  for (int prompt = FIRST_LANGUAGE_NAME_PROMPT; prompt <= LAST_LANGUAGE_NAME_PROMPT; ++prompt) {
    const WCHAR* found = prompt_name_of(prompt, language);
    if (found == nullptr) continue;
    if (name != nullptr && name_match_score(found, name) >= COMMON_WORD_SCORE) continue;
    WCHAR* own = nullptr;
    NewString(&own, found);
    DeleteString(&name);
    return own;
  }
  return name;
}

DWORD name_match_score(const WCHAR* a, const WCHAR* b) {
  if (_wcsicmp(a, b) == 0) return SAME_NAME_SCORE;
  // Signed 32-bit arithmetic that wraps rather than overflows.
  DWORD sum = 0;
  Word word_a;
  for (const WCHAR* at_a = a; next_word(at_a, &word_a);) {
    Word word_b;
    for (const WCHAR* at_b = b; next_word(at_b, &word_b);)
      sum += static_cast<DWORD>(pair_score(word_a, word_b));
  }
  int total = static_cast<int>(sum);
  return total < 0 ? 0 : sum;
}
