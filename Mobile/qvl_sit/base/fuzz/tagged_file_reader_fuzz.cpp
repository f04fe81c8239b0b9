// libFuzzer target of the tagged file readers: arbitrary bytes read the way the loaders read
// a file, with the text dump on. Fields go through a table of every field type and through
// ReadSectionData with the expected types the loaders use; unknown sections are skipped
// whole, some fields are skipped by ReadSkipData, and the open sections are kept on a small
// stack as the loaders keep them. Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "heap_strings.h"
#include "string32.h"
#include "tagged_files.h"

namespace {

constexpr int kept_sections = 10;
constexpr DWORD dump_room = 64 * 1024;

#pragma pack(push, 1)
struct EveryType {
  DWORD number;
  BYTE flag;
  WORD pair;
  BYTE padding[3];
  WCHAR* wide;
  char* narrow;
  DWORD* codes;
  BYTE wide_block[40];
  BYTE largest[191];
};
#pragma pack(pop)

ATLAS_LINE table[] = {
    {1410, 0, 4, 0, 0, -1, 0, 0, "number"},
    {2021, 0, 1, 0, 0, 255, 0, accept_four_byte_value, "flag"},
    {1825, 0, 2, 0, 0, -1, 0, accept_shorter_value | accept_four_byte_value, "pair"},
    {0, 0, 3, 0, 0, -1, 0, 0, nullptr},
    {1281, 0, field_wide_string, 0, 0, -1, 0, 0, "wide"},
    {1283, 0, field_narrow_string, 0, 0, -1, 0, 0, nullptr},
    {1284, 0, field_string32, 0, 0, -1, 0, 0, "codes"},
    {1830, 0, 40, 0, 0, -1, 0, accept_shorter_value, "block"},
    {2748, 0, 191, 0, 0, -1, 0, accept_shorter_value, "largest"},
};
constexpr int table_rows = sizeof table / sizeof table[0];
static_assert(sizeof(EveryType) == 4 + 1 + 2 + 3 + 12 + 40 + 191);

// The expected types that loaders give ReadSectionData for the fields they read themselves.
constexpr int direct_types[] = {0, 1, 4, 8, field_wide_string, field_narrow_string,
                                field_string32, stored_wide_string, stored_narrow_string,
                                stored_data_block, stored_string32, 199, -7};

// Direct fields are read into a heap string or into raw room, as their type asks.
union DirectDestination {
  WCHAR* wide;
  char* narrow;
  DWORD* codes;
  BYTE raw[8];
};

// The record is packed as the file's fields lie, so its pointers sit off their alignment: each
// is copied out before it is freed, and the field cleared.
template <typename Pointer>
void release_field(EveryType& record, size_t offset, void (*free_field)(Pointer*)) {
  BYTE* field = reinterpret_cast<BYTE*>(&record) + offset;
  Pointer pointer;
  memcpy(&pointer, field, sizeof pointer);
  free_field(&pointer);
  memcpy(field, &pointer, sizeof pointer);
}

void release(EveryType& record) {
  release_field<WCHAR*>(record, offsetof(EveryType, wide), DeleteString);
  release_field<char*>(record, offsetof(EveryType, narrow), DeleteString);
  release_field<DWORD*>(record, offsetof(EveryType, codes), DeleteString32);
}

void release(DirectDestination& destination, int type) {
  switch (type) {
    case field_wide_string:
    case stored_wide_string:
      DeleteString(&destination.wide);
      break;
    case 0:
    case field_narrow_string:
    case stored_narrow_string:
    case stored_data_block:
      DeleteString(&destination.narrow);
      break;
    case field_string32:
    case stored_string32:
      DeleteString32(&destination.codes);
      break;
  }
}

// Sections of even ids hold records of the table; others only fields read directly.
void read_field(FAST_FILE* file, WORD id, WORD section, EveryType& record) {
  if (id % 7 == 0) {
    ReadSkipData(file);
    return;
  }
  if (section % 2 == 0 && ReadSetData(file, id, table, table_rows, &record)) return;
  int type = direct_types[id % (sizeof direct_types / sizeof direct_types[0])];
  DirectDestination destination;
  memset(&destination, 0, sizeof destination);
  ReadSectionData(file, &destination, type, id & 3, id, id % 2 ? "direct" : nullptr);
  release(destination, type);
}

void read_items(FAST_FILE* file, FAST_FILE* dump_file) {
  EveryType record;
  memset(&record, 0, sizeof record);
  WORD open_sections[kept_sections];
  int depth = 0;
  while (!fileerror(file)) {
    dump_file->position = 0;  // only the formatting is checked, one line at a time
    dump_file->error = 0;
    WORD id = ReadSection(file);
    if (id == 0) {
      if (depth == 0) break;
      --depth;
    } else if (id < first_field_id && id % 5 == 0) {
      ReadSkipSection(file);
    } else if (id < first_field_id) {
      if (depth < kept_sections) open_sections[depth] = id;
      ++depth;
      dumpindent = depth;
    } else {
      // Deeper sections than the stack holds are counted only; their fields count as the
      // innermost kept section's.
      int kept = depth < kept_sections ? depth : kept_sections;
      WORD section = kept == 0 ? 0 : open_sections[kept - 1];
      dumpfollow = id % 11 == 0;
      read_field(file, id, section, record);
    }
  }
  release(record);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetupStructure(table, table_rows);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A read handle over the input, as FastOpenFileRead makes over the mapped file, and a dump
  // handle whose buffer holds a whole line, so that nothing reaches a file (a longer line
  // would fail to write and only set the dump's error flag).
  FAST_FILE file{INVALID_HANDLE_VALUE, nullptr, const_cast<BYTE*>(data), 0,
                 static_cast<DWORD>(size), 0, nullptr};
  static BYTE dump_buffer[dump_room];
  FAST_FILE dump_file{INVALID_HANDLE_VALUE, nullptr, dump_buffer, 0, dump_room, 0, nullptr};
  dump = &dump_file;
  BYTE magic[4];
  if (ReadFromFile(&file, magic, sizeof magic)) read_items(&file, &dump_file);
  dump = nullptr;
  dumpindent = 0;
  dumpfollow = 0;
  return 0;
}
