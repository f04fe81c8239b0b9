// Prompt markup and its encodings: parsing markup into the 32-bit form, rendering the 32-bit
// form as the wide form (markup written back by name, characters as they are) and expanding
// the private-use form back into markup.
#pragma once

#include <windows.h>

// Room of the 32-bit form that qvlpro_ConvertW builds, terminator included.
constexpr int CONVERT_CAPACITY = 1024;

// Parses 8-bit markup (single- or double-byte, in `code_page`) into `codes`, which holds
// `capacity` codes including the terminator; codes beyond it are cut. Works in place on
// `text` (escapes are resolved and names cut there), so callers pass a copy. Returns 1 and the
// number of codes (terminator not counted) in *count, or 0 for invalid markup.
int parse_prompt_markup(char* text, DWORD* codes, int capacity, UINT code_page, int* count);
// The same for UTF-16 markup, also in place.
int parse_prompt_markup_w(WCHAR* text, DWORD* codes, int capacity, int* count);

// Renders a 32-bit form as the wide form into `buffer` of `capacity` units, terminator
// included; a longer text is cut. Returns the length written.
int render_prompt_wide(WCHAR* buffer, int capacity, const DWORD* codes);

// A new markup text (delete[]) expanded from a text in the private-use form; null for a null
// text or when memory is out.
WCHAR* expand_private_use_prompt(const WCHAR* text);

// A new 8-bit copy (delete[]) of a wide text in the ANSI code page; null when it cannot be
// made.
char* narrow_prompt_text(const WCHAR* text);
// A new 32-bit form (delete[]) of 8-bit markup, parsed in place on `text` with room for
// CONVERT_CAPACITY codes; the empty form when the markup is invalid, null when memory is out.
DWORD* parse_prompt_text(char* text);
