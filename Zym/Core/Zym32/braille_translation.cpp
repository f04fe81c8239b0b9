// Characters to 8-dot Braille cells: the North American computer Braille code.
#include "requests.h"
#include "zym32.h"

namespace {

// A cell's bits from its dots written as digits ("1246"): dots 1 4 2 5 3 6 7 8 are bits 0-7.
constexpr WORD cell(const char* dots) {
  constexpr WORD bit_of_dot[9] = {0, 0x01, 0x04, 0x10, 0x02, 0x08, 0x20, 0x40, 0x80};
  WORD bits = 0;
  for (; *dots != 0; ++dots) bits |= bit_of_dot[*dots - '0'];
  return bits;
}

constexpr WORD dot7 = 0x40;
constexpr WORD first_character = 32;
constexpr WORD last_character = 127;

// Characters 32 to 63, then 96 to 127; 64 to 95 are made from 96 to 127 below.
constexpr const char* low_dots[32] = {
    "",     "2346", "5",     "3456",  "1246", "146",  "12346", "3",
    "12356", "23456", "16",  "346",   "6",    "36",   "46",    "34",
    "356",  "2",    "23",    "25",    "256",  "26",   "235",   "2356",
    "236",  "35",   "156",   "56",    "126",  "123456", "345", "1456"};
constexpr const char* high_dots[32] = {
    "4",    "1",    "12",    "14",    "145",  "15",   "124",   "1245",
    "125",  "24",   "245",   "13",    "123",  "134",  "1345",  "135",
    "1234", "12345", "1235", "234",   "2345", "136",  "1236",  "2456",
    "1346", "13456", "1356", "246",   "1256", "12456", "45",   "4567"};

struct BrailleTable {
  WORD cells[96];
};

constexpr BrailleTable make_table() {
  BrailleTable table{};
  for (int i = 0; i < 32; ++i) {
    table.cells[i] = cell(low_dots[i]);
    table.cells[64 + i] = cell(high_dots[i]);
    table.cells[32 + i] = cell(high_dots[i]) | dot7;
  }
  table.cells['_' - first_character] = cell("456");
  return table;
}

constexpr BrailleTable table = make_table();
static_assert(table.cells['A' - first_character] == 0x41);
static_assert(table.cells['@' - first_character] == 0x42);
static_assert(table.cells['1' - first_character] == 0x04);

}  // namespace

extern "C" DWORD ZymTranslateBraille(const WCHAR* characters, DWORD count, WORD* cells,
                                     WORD default_cell) {
  bool done = host::guarded([&] {
    for (DWORD i = 0; i < count; ++i) {
      WCHAR c = characters[i];
      cells[i] = (c >= first_character && c <= last_character) ? table.cells[c - first_character] : default_cell;
    }
  });
  return done ? ZYM_OK : ZYM_ERR_FAULT;
}
