// The library's exports: thin calls into the markup, the store and the loader.
#include "qvl_pro_s.h"

#include <new>

#include "prompt_labels.h"
#include "prompt_loader.h"
#include "prompt_markup.h"
#include "prompt_store.h"

namespace {

constexpr LONG COMPONENT_BUILD = 2007;

DWORD* empty_codes() {
  DWORD* codes = new (std::nothrow) DWORD[1];
  if (codes != nullptr) codes[0] = 0;
  return codes;
}

}  // namespace

LONG VersionCheck(short flag) { return flag == 0 ? COMPONENT_BUILD : 0; }

DWORD* qvlpro_ConvertW(const WCHAR* markup) {
  char* narrowed = markup != nullptr ? narrow_prompt_text(markup) : nullptr;
  if (narrowed == nullptr) return empty_codes();
  DWORD* codes = parse_prompt_text(narrowed);
  delete[] narrowed;
  return codes;
}

void qvlpro_DeletePrompts(void) { release_prompts(); }

void qvlpro_DeleteStringD(DWORD* text) { delete[] text; }

void qvlpro_DeleteStringW(WCHAR* text) { delete[] text; }

WCHAR* qvlpro_ExpandPromptW(const WCHAR* text) { return expand_private_use_prompt(text); }

const DWORD* qvlpro_GetPromptD(int number) { return current_prompt_codes(number); }

const WCHAR* qvlpro_GetPromptFromLabelW(const WCHAR* label) {
  if (label == nullptr) return nullptr;
  for (int number = 0; number < prompt_label_count; ++number) {
    const WCHAR* name = prompt_labels[number];
    int i = 0;
    while (label[i] != 0 && label[i] == name[i]) ++i;
    if (label[i] == 0) return current_prompt_wide(number);
  }
  return nullptr;
}

const WCHAR* qvlpro_GetPromptLabelW(int number) {
  return number >= 0 && number < prompt_label_count ? prompt_labels[number] : nullptr;
}

const WCHAR* qvlpro_GetPromptW(int number) { return current_prompt_wide(number); }

int qvlpro_IsUnicode(int language, const WCHAR* folder, int type) {
  return is_unicode_prompt_file(language, folder, type);
}

int qvlpro_LoadPrompts(int language, const WCHAR* folder, int, int type) {
  return load_prompt_file(language, folder, type);
}
