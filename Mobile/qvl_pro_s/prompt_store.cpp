#include "prompt_store.h"

#include <wchar.h>

#include "string32.h"

namespace {

const WCHAR empty_wide[1] = {0};
const DWORD empty_codes[1] = {0};

PromptSet prompt_sets[2];
PromptSet* current_set = &prompt_sets[0];

PromptSet& other_set() { return current_set == &prompt_sets[0] ? prompt_sets[1] : prompt_sets[0]; }

bool is_prompt_number(int number) { return number >= 0 && number < prompt_label_count; }

}  // namespace

void reset_prompt_set(PromptSet& set) {
  for (int number = 0; number < prompt_label_count; ++number) {
    set.wide[number] = empty_wide;
    set.codes[number] = empty_codes;
  }
  set.region.empty();
}

bool store_prompt(PromptSet& set, int number, const WCHAR* wide, const DWORD* codes) {
  const WCHAR* stored_wide = empty_wide;
  const DWORD* stored_codes = empty_codes;
  if (wide[0] != 0) {
    DWORD bytes = static_cast<DWORD>(wcslen(wide) + 1) * sizeof(WCHAR);
    stored_wide = static_cast<const WCHAR*>(set.region.append(wide, bytes, sizeof(WCHAR)));
    if (stored_wide == nullptr) return false;
  }
  if (codes != nullptr && codes[0] != 0) {
    DWORD bytes = static_cast<DWORD>(strlen32(codes) + 1) * sizeof(DWORD);
    stored_codes = static_cast<const DWORD*>(set.region.append(codes, bytes, sizeof(DWORD)));
    if (stored_codes == nullptr) return false;
  }
  set.wide[number] = stored_wide;
  set.codes[number] = stored_codes;
  return true;
}

// Before the first reset the entries are still null; they read as the defaults too.
const WCHAR* current_prompt_wide(int number) {
  const WCHAR* text = is_prompt_number(number) ? current_set->wide[number] : nullptr;
  return text != nullptr ? text : empty_wide;
}

const DWORD* current_prompt_codes(int number) {
  const DWORD* codes = is_prompt_number(number) ? current_set->codes[number] : nullptr;
  return codes != nullptr ? codes : empty_codes;
}

bool is_prompt_store_ready() { return current_set->wide[0] != nullptr; }

void reset_current_prompts() { reset_prompt_set(*current_set); }

PromptSet& begin_prompt_load() {
  reset_prompt_set(other_set());
  return other_set();
}

void commit_prompt_load() {
  current_set = &other_set();
  reset_prompt_set(other_set());
}

void abandon_prompt_load() { reset_prompt_set(other_set()); }

void release_prompts() {
  for (PromptSet& set : prompt_sets) {
    reset_prompt_set(set);
    set.region.release();
  }
}
