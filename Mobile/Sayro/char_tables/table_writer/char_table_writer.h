// Writes character tables ("Chr%05ld.udt") from a list of entries: each distinct word of the
// descriptions is stored once in the word table, descriptions that are words joined by single
// blanks refer to them, any other description is stored as literal text, and the checksum is
// set. A tool of the data generators and the tests; not part of the reader.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct CharTableSourceEntry {
  DWORD code;
  BYTE attribute;
  BYTE char_class;
  std::u16string first_description;
  std::u16string second_description;
};

// The bytes of a table of type 22 holding the entries (sorted by code in the file).
std::vector<BYTE> make_char_table(std::vector<CharTableSourceEntry> entries);

// Sets the checksum anew after the bytes were changed (size field and length unchanged).
void reseal_char_table(std::vector<BYTE>& table);

// Writes the table of the entries to `path`; 0 on success, 1 when the file cannot be written.
int write_char_table_file(const char* path, const std::vector<CharTableSourceEntry>& entries);
