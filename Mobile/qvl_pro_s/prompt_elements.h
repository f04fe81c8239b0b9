// The named elements of prompt markup: tags (between exclamation marks), reading modes (in
// parentheses) and speech fields (in brackets), one table each; row k of a table has the
// code base + k. Braille cells are tags of the form B hhll.
#pragma once

#include <windows.h>

#include <stddef.h>

// One row: the element's name, a description that nothing in the library reads, and a word
// that is always 0.
struct PROMPT_ELEMENT {
  const WCHAR* name;
  const WCHAR* description;
  DWORD reserved;
};
static_assert(sizeof(PROMPT_ELEMENT) == 12, "PROMPT_ELEMENT layout");
static_assert(offsetof(PROMPT_ELEMENT, reserved) == 8, "PROMPT_ELEMENT layout");

constexpr int PROMPT_TAG_COUNT = 32;
constexpr int PROMPT_MODE_COUNT = 9;
constexpr int PROMPT_FIELD_COUNT = 67;

// Tag rows with a form of their own.
constexpr int LEFT_TO_RIGHT_TAG = 24;  // kept as U+200E
constexpr int RIGHT_TO_LEFT_TAG = 25;  // kept as U+200F
constexpr int PRODUCT_NAME_TAG = 31;   // the product's name in 8-bit markup

extern const PROMPT_ELEMENT prompt_tags[PROMPT_TAG_COUNT];
extern const PROMPT_ELEMENT prompt_modes[PROMPT_MODE_COUNT];
extern const PROMPT_ELEMENT prompt_fields[PROMPT_FIELD_COUNT];

// What the product-name tag becomes in 8-bit markup.
extern const char PRODUCT_NAME_TEXT[];

// Row + 1 of the row whose name equals `name` exactly (case and all), 0 when none does.
int find_prompt_tag(const char* name);
int find_prompt_tag(const WCHAR* name);
int find_prompt_mode(const char* name);
int find_prompt_mode(const WCHAR* name);
int find_prompt_field(const char* name);
int find_prompt_field(const WCHAR* name);

// The Braille reading of a tag name: "B" and four hexadecimal digits hhll give the cell
// (hh << 8) | ll; any other name is no cell.
bool parse_braille_cell(const char* name, unsigned* cell);
bool parse_braille_cell(const WCHAR* name, unsigned* cell);
