// The codes of prompt markup. In the 32-bit form a code below 0x10000 is a UTF-16 unit and a
// code from 0x10000 on is one element of the markup; in the private-use form an element code
// c stands as the 16-bit unit c - 0x10000 + 0xE000.
#pragma once

#include <windows.h>

constexpr DWORD PROMPT_TAG_BASE = 0x10000;         // + row of the tag table
constexpr DWORD PROMPT_MODE_BASE = 0x10100;        // + row of the mode table
constexpr DWORD PROMPT_FIELD_BASE = 0x10120;       // + row of the field table
constexpr DWORD PROMPT_BRAILLE_HI_BASE = 0x10600;  // + high byte; a low-byte code follows
constexpr DWORD PROMPT_BRAILLE_LO_BASE = 0x10700;  // + low byte

// Ends of the ranges that rendering reads as tags, modes, fields and Braille bytes.
constexpr DWORD PROMPT_TAG_END = 0x10100;
constexpr DWORD PROMPT_MODE_END = 0x10120;
constexpr DWORD PROMPT_FIELD_END = 0x10400;
constexpr DWORD PROMPT_BRAILLE_HI_END = 0x10700;
constexpr DWORD PROMPT_BRAILLE_LO_END = 0x10800;

// The first private-use unit: element code c is written as c - PRIVATE_USE_DISTANCE.
constexpr DWORD PRIVATE_USE_DISTANCE = 0x10000 - 0xE000;

// The tags LTR and RTL are kept as the Unicode direction marks, not as tag codes.
constexpr WCHAR LEFT_TO_RIGHT_MARK = 0x200E;
constexpr WCHAR RIGHT_TO_LEFT_MARK = 0x200F;
