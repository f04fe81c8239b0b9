// The operation classes: 25 groups of operation ids, named in spoken texts in front of an
// operation's name; classes 13 and 14 are treated apart by the runner. The table of ranges is
// expanded once, at its first use, into a cache of one class per id.
#include "operations_engine.h"

namespace {

struct CLASS_ROW {
  DWORD first;
  DWORD last;  // 0: the row is for `first` alone
  int operation_class;
};

// The rows do not overlap and cover every id from 1 to 724; id 0 is in none (class 0).
constexpr CLASS_ROW class_rows[] = {
    {1, 0, 8}, {2, 5, 0}, {6, 0, 8}, {7, 10, 0}, {11, 0, 8}, {12, 15, 0}, {16, 0, 8}, {17, 20, 0},
    {21, 22, 8}, {23, 26, 0}, {27, 0, 8}, {28, 34, 1}, {35, 46, 2}, {47, 0, 8}, {48, 49, 0},
    {50, 52, 8}, {53, 61, 0}, {62, 0, 8}, {63, 66, 0}, {67, 0, 11}, {68, 69, 6}, {70, 0, 8},
    {71, 76, 0}, {77, 0, 4}, {78, 81, 0}, {82, 83, 9}, {84, 89, 4}, {90, 0, 1}, {91, 98, 9},
    {99, 100, 10}, {101, 102, 1}, {103, 110, 11}, {111, 139, 3}, {140, 142, 4}, {143, 0, 8},
    {144, 0, 0}, {145, 150, 4}, {151, 157, 11}, {158, 159, 9}, {160, 162, 4}, {163, 166, 10},
    {167, 168, 9}, {169, 170, 10}, {171, 172, 9}, {173, 0, 13}, {174, 175, 24}, {176, 177, 4},
    {178, 189, 5}, {190, 201, 7}, {202, 209, 6}, {210, 212, 0}, {213, 0, 4}, {214, 251, 5},
    {252, 291, 6}, {292, 329, 7}, {330, 378, 12}, {379, 385, 3}, {386, 0, 10}, {387, 388, 4},
    {389, 393, 3}, {394, 422, 13}, {423, 0, 3}, {424, 453, 14}, {454, 0, 3}, {455, 0, 1},
    {456, 460, 3}, {461, 0, 4}, {462, 464, 15}, {465, 471, 16}, {472, 0, 1}, {473, 0, 3},
    {474, 0, 1}, {475, 476, 0}, {477, 0, 15}, {478, 481, 9}, {482, 484, 4}, {485, 488, 9},
    {489, 491, 16}, {492, 493, 12}, {494, 0, 4}, {495, 0, 9}, {496, 499, 0}, {500, 0, 15},
    {501, 502, 1}, {503, 516, 0}, {517, 0, 1}, {518, 557, 17}, {558, 577, 18}, {578, 0, 8},
    {579, 581, 0}, {582, 0, 1}, {583, 0, 17}, {584, 0, 3}, {585, 605, 19}, {606, 626, 20},
    {627, 647, 21}, {648, 649, 22}, {650, 651, 24}, {652, 0, 19}, {653, 655, 0}, {656, 0, 22},
    {657, 0, 19}, {658, 659, 1}, {660, 0, 24}, {661, 0, 1}, {662, 0, 0}, {663, 665, 15},
    {666, 705, 18}, {706, 719, 23}, {720, 721, 24}, {722, 723, 23}, {724, 0, 1},
};

BYTE class_cache[OPERATION_IDS];
bool cache_filled = false;

int class_of_row(DWORD id) {
  for (const CLASS_ROW& row : class_rows) {
    DWORD last = row.last == 0 ? row.first : row.last;
    if (id >= row.first && id <= last) return row.operation_class;
  }
  return 0;
}

void fill_class_cache() {
  class_cache[0] = 0;
  for (DWORD id = 1; id < OPERATION_IDS; ++id) {
    int found = class_of_row(id);
    class_cache[id] = static_cast<BYTE>(found < 0 ? 0 : found);
  }
  cache_filled = true;
}

}  // namespace

DWORD operation_class(DWORD id) {
  if (!cache_filled) fill_class_cache();
  return id < OPERATION_IDS ? class_cache[id] : 0;
}

int operation_in_class_13(DWORD id) { return operation_class(id) == 13 ? 1 : 0; }
int operation_in_class_14(DWORD id) { return operation_class(id) == 14 ? 1 : 0; }
