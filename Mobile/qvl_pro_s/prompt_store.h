// The prompt texts by number: the wide form of every prompt and the 32-bit form of the
// prompts below PROMPTS_WITH_CODES. A prompt that no file set points at a shared empty
// default, never at null. A load fills a second set and makes it current only when it set
// something, so a failed load leaves the current language whole and two languages never mix.
#pragma once

#include <windows.h>

#include "prompt_labels.h"
#include "text_region.h"

// Only prompts 0 to 1059 keep a 32-bit form of their own.
constexpr int PROMPTS_WITH_CODES = 1060;

struct PromptSet {
  const WCHAR* wide[PROMPT_COUNT];
  const DWORD* codes[PROMPT_COUNT];
  TextRegion region;
};

// Points every entry of the set at the defaults and empties (or reserves) its region.
void reset_prompt_set(PromptSet& set);
// Stores a prompt's texts in the set's region; `codes` is null for a prompt that keeps no
// 32-bit form. Empty texts point at the defaults. False when the region is full.
bool store_prompt(PromptSet& set, int number, const WCHAR* wide, const DWORD* codes);

// The current set's texts; the defaults for numbers outside the table.
const WCHAR* current_prompt_wide(int number);
const DWORD* current_prompt_codes(int number);
// True once the current set has been reset since the library was loaded.
bool is_prompt_store_ready();
// Resets the current set.
void reset_current_prompts();

// The set that a load fills; reset and ready to be filled.
PromptSet& begin_prompt_load();
// Makes the loaded set current and empties the one it replaces.
void commit_prompt_load();
// Empties the loaded set; the current one stays.
void abandon_prompt_load();

// Resets both sets and gives their regions back.
void release_prompts();
