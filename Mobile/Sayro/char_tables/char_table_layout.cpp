#include "char_table_layout.h"

#include <initializer_list>

namespace {

using Offset = unsigned long long;  // wide enough that no sum of file offsets wraps

// A view of the table bytes that answers whether a range lies inside them.
struct Bytes {
  const BYTE* base;
  Offset size;

  bool holds(Offset start, Offset length) const { return start <= size && length <= size - start; }
};

bool word_lies_inside(const Bytes& bytes, Offset word_table, WORD reference) {
  Offset at = word_table + 2ull * reference;
  if (!bytes.holds(at, 2)) return false;
  return bytes.holds(at + 2, 2ull * read_table_word(bytes.base + at));
}

bool description_lies_inside(const Bytes& bytes, Offset word_table, Offset descriptions,
                             DWORD offset) {
  Offset at = descriptions + 2ull * offset;
  if (!bytes.holds(at, 2)) return false;
  WORD header = read_table_word(bytes.base + at);
  if (header & LITERAL_DESCRIPTION) {
    WORD count = header & 0x7FFF;
    return count == 0 || bytes.holds(at + 2, 2ull * (count - 1));
  }
  if (header == 0) return true;
  Offset references = at + 2;
  if (!bytes.holds(references, 2ull * (header - 1))) return false;
  for (WORD index = 0; index + 1 < header; ++index) {
    if (!word_lies_inside(bytes, word_table, read_table_word(bytes.base + references + 2 * index)))
      return false;
  }
  return true;
}

bool header_is_sound(const Bytes& bytes) {
  if (bytes.size < CHAR_TABLE_HEADER_SIZE) return false;
  Offset declared = read_table_dword(bytes.base + CHAR_TABLE_SIZE_OFFSET);
  if (declared + CHAR_TABLE_TRAILER_SIZE != bytes.size) return false;
  WORD type = read_table_word(bytes.base);
  if (type != CHAR_TABLE_TYPE_A && type != CHAR_TABLE_TYPE_B) return false;
  WORD checksum = read_table_word(bytes.base + declared + 2);
  return char_table_checksum(bytes.base, static_cast<DWORD>(declared)) == checksum;
}

}  // namespace

WORD char_table_checksum(const BYTE* data, DWORD length) {
  WORD sum = 0;
  for (DWORD at = 0; at + 1 < length; at += 2) sum = static_cast<WORD>(sum + read_table_word(data + at));
  return sum;
}

bool verify_char_table(const BYTE* view, DWORD size, CharTableParts* parts) {
  Bytes bytes{view, size};
  if (!header_is_sound(bytes)) return false;
  Offset entries_end = 16ull + read_table_dword(view + CHAR_TABLE_ENTRY_AREA_OFFSET);
  if (entries_end < CHAR_TABLE_HEADER_SIZE || entries_end > bytes.size) return false;
  if ((entries_end - CHAR_TABLE_HEADER_SIZE) % CHAR_TABLE_ENTRY_SIZE != 0) return false;
  Offset word_table = entries_end;
  if (!bytes.holds(word_table, CHAR_TABLE_WORD_TABLE_HEADER)) return false;
  Offset descriptions = word_table + read_table_dword(view + word_table + 4);
  if (descriptions >= bytes.size) return false;

  DWORD previous_code = 0;
  for (Offset entry = CHAR_TABLE_HEADER_SIZE; entry < entries_end; entry += CHAR_TABLE_ENTRY_SIZE) {
    DWORD code = read_table_dword(view + entry + ENTRY_CODE);
    if (entry > CHAR_TABLE_HEADER_SIZE && code < previous_code) return false;
    previous_code = code;
    for (DWORD field : {ENTRY_FIRST_DESCRIPTION, ENTRY_SECOND_DESCRIPTION}) {
      if (!description_lies_inside(bytes, word_table, descriptions,
                                   read_table_dword(view + entry + field)))
        return false;
    }
  }
  parts->entries = view + CHAR_TABLE_HEADER_SIZE;
  parts->entries_end = view + entries_end;
  parts->word_table = view + word_table;
  parts->description_table = view + descriptions;
  return true;
}
