// An index of a field table by field id: a field read finds its row at once instead of walking
// the whole table. The row it gives is the first row of that id, the one the walk finds.
#pragma once

#include <windows.h>

#include <vector>

#include "tagged_files.h"

class FieldRowIndex {
 public:
  // Indexes the table as it stands; its ids must not change afterwards. A table of more rows
  // than the index holds stays unindexed.
  void build(const ATLAS_LINE* lines, int rows);
  bool is_built() const { return !rows_by_id_.empty(); }
  // The first row of `id`, or -1 when no row has it (always for 0, the id of padding rows).
  int row_of(WORD id) const;

 private:
  WORD lowest_id_ = 0;
  std::vector<short> rows_by_id_;  // by id - lowest_id_; -1 where no row has the id
};

// Reads field `id` into `record` as ReadSetData over the whole table does, through `index` when
// it is built (and indexes are in use); 0 when the table has no such field.
int read_table_row(void* file, WORD id, const ATLAS_LINE* lines, int rows,
                   const FieldRowIndex* index, void* record);

// True unless a test switched the indexes off to compare with the walk.
extern bool field_row_indexes_in_use;
