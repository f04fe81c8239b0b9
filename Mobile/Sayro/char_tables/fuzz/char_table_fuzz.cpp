// libFuzzer target of the character tables: arbitrary bytes opened as a table file through
// the file mapping, as the reader opens one, then looked up. The input's first byte gives a
// count n (bits 0 to 3) of 32-bit codes that follow it, and with bit 4 the checksum is set
// right before the file is written, so that changed tables reach the checks behind it; the
// rest is the table. The codes, the fallback ranges and every code the table lists are
// filled with both descriptions.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake). With CHAR_TABLE_FUZZ_SEED set to a
// file name, the first start writes a valid table there, made by the table writer.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <host/device_root.h>
#include <string>

#include "char_table_writer.h"
#include "char_tables.h"
#include "heap_strings.h"

namespace {

std::string table_file;  // the Linux path of "\Chr00044.udt" in the fuzzer's device root

DWORD choose_kind(SpeechItem* item, int found_by_range) {
  return (item->code + found_by_range) % 9;
}

void fill_both(CharTable& table, DWORD code) {
  for (DWORD kind : {READ_FIRST_DESCRIPTION, READ_SECOND_DESCRIPTION, READ_NO_CHOICE}) {
    SpeechItem item;
    table.fill_item(code, kind, &item);
    table.fill_item(code, kind, &item);  // the item already at its entry
    DeleteString(&item.own_text);
  }
}

void write_seed(const char* path) {
  std::vector<CharTableSourceEntry> entries = {
      {u'a', 2, 2, u"a", u"alpha"},
      {u'A', 1, 2, u"capital a", u"capital alpha"},
      {u'-', 0, 7, u"hyphen", u" odd  spacing "},
      {CJK_IDEOGRAPH, 0, 2, u"ideograph_character", u"han"},
  };
  std::vector<BYTE> table = make_char_table(entries);
  std::string bytes(1, '\x12');
  for (DWORD code : {0x4E00u, 0x10005u}) bytes.append(reinterpret_cast<const char*>(&code), 4);
  bytes.append(table.begin(), table.end());
  if (FILE* file = fopen(path, "wb")) {
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/char_table_fuzz_XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  host::set_device_root(folder);
  table_file = std::string(folder) + "/Chr00044.udt";
  if (const char* seed = getenv("CHAR_TABLE_FUZZ_SEED")) write_seed(seed);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t code_count = data[0] & 0x0F;
  if (size < 1 + 4 * code_count) return 0;
  std::vector<BYTE> table_bytes(data + 1 + 4 * code_count, data + size);
  if (data[0] & 0x10) reseal_char_table(table_bytes);
  FILE* file = fopen(table_file.c_str(), "wb");
  if (file == nullptr) abort();
  fwrite(table_bytes.data(), 1, table_bytes.size(), file);
  fclose(file);

  CharTable table(DEFAULT_LANGUAGE, u"", &choose_kind);
  for (size_t index = 0; index < code_count; ++index)
    fill_both(table, read_table_dword(data + 1 + 4 * index));
  for (DWORD code : {0x3400u, 0xAC00u, 0xD800u, 0xE000u, 0xF900u, 0x10020u, 0x10600u})
    fill_both(table, code);
  if (table.status == CHAR_TABLE_READY) {
    for (const BYTE* entry = table.parts.entries; entry < table.parts.entries_end;
         entry += CHAR_TABLE_ENTRY_SIZE)
      fill_both(table, read_table_dword(entry + ENTRY_CODE));
  }
  return 0;
}
