// The layout of a character table file ("Chr%05ld.udt"): a 32-byte header, 14-byte entries
// sorted by code, a word table and a description table, then a 16-byte trailer whose second
// word is the checksum. All numbers are little-endian and unaligned.
#pragma once

#include <windows.h>

constexpr DWORD CHAR_TABLE_HEADER_SIZE = 32;
constexpr DWORD CHAR_TABLE_ENTRY_SIZE = 14;
constexpr DWORD CHAR_TABLE_TRAILER_SIZE = 16;
constexpr DWORD CHAR_TABLE_SIZE_OFFSET = 4;        // size S: the file is S + 16 bytes
constexpr DWORD CHAR_TABLE_ENTRY_AREA_OFFSET = 20;  // E: the entries end at 16 + E
constexpr DWORD CHAR_TABLE_WORD_TABLE_HEADER = 8;   // its bytes 4..7: offset of the descriptions
constexpr WORD CHAR_TABLE_TYPE_A = 21;
constexpr WORD CHAR_TABLE_TYPE_B = 22;
constexpr WORD LITERAL_DESCRIPTION = 0x8000;

// Entry fields.
constexpr DWORD ENTRY_CODE = 0;
constexpr DWORD ENTRY_ATTRIBUTE = 4;
constexpr DWORD ENTRY_CLASS = 5;
constexpr DWORD ENTRY_FIRST_DESCRIPTION = 6;
constexpr DWORD ENTRY_SECOND_DESCRIPTION = 10;

inline WORD read_table_word(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }
inline DWORD read_table_dword(const BYTE* at) {
  return static_cast<DWORD>(at[0]) | static_cast<DWORD>(at[1]) << 8 |
         static_cast<DWORD>(at[2]) << 16 | static_cast<DWORD>(at[3]) << 24;
}

// The 16-bit sum of the words of the first `length` bytes rounded down to even.
WORD char_table_checksum(const BYTE* data, DWORD length);

// Where the parts of a verified table lie inside its view.
struct CharTableParts {
  const BYTE* entries;
  const BYTE* entries_end;
  const BYTE* word_table;
  const BYTE* description_table;
};

// Verifies the bytes of a table file: size field, type, checksum, and that every offset the
// lookups follow (entry area, word table, descriptions, word references) stays inside the
// bytes, and that the entries are sorted by code. True and the parts filled when it passes.
bool verify_char_table(const BYTE* view, DWORD size, CharTableParts* parts);
