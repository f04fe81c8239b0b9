// Field tables indexed by field id.
#include "field_row_index.h"

#include <algorithm>
#include <limits>

bool field_row_indexes_in_use = true;

void FieldRowIndex::build(const ATLAS_LINE* lines, int rows) {
  rows_by_id_.clear();
  if (rows <= 0 || rows > std::numeric_limits<short>::max()) return;
  WORD lowest = 0xFFFF, highest = 0;
  for (int row = 0; row < rows; ++row) {
    if (lines[row].id == 0) continue;
    lowest = std::min(lowest, lines[row].id);
    highest = std::max(highest, lines[row].id);
  }
  if (lowest > highest) return;  // padding only: nothing to find
  lowest_id_ = lowest;
  rows_by_id_.assign(highest - lowest + 1, -1);
  // Backwards, so that the first row of a repeated id is the one kept.
  for (int row = rows - 1; row >= 0; --row)
    if (lines[row].id != 0) rows_by_id_[lines[row].id - lowest] = static_cast<short>(row);
}

int FieldRowIndex::row_of(WORD id) const {
  unsigned place = static_cast<unsigned>(id) - lowest_id_;
  return id != 0 && place < rows_by_id_.size() ? rows_by_id_[place] : -1;
}

int read_table_row(void* file, WORD id, const ATLAS_LINE* lines, int rows,
                   const FieldRowIndex* index, void* record) {
  if (index == nullptr || !index->is_built() || !field_row_indexes_in_use)
    return ReadSetData(file, id, lines, rows, record);
  int row = index->row_of(id);
  return row < 0 ? 0 : ReadSetData(file, id, lines + row, 1, record);
}
