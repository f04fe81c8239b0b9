// The relation tables between shape kinds.
#include "shape_relations.h"

namespace {

constexpr int NEAR_SIDES = 4;  // pixels within which a side counts as near

bool is_kind(DWORD kind) { return kind >= 1 && kind <= SHAPE_KINDS; }

bool equal_table_built = false;

}  // namespace

// clang-format off
const DWORD shape_relation[SHAPE_KINDS + 1][SHAPE_KINDS + 1] = {
    {},
    {0, 0, 2, 0, 2, 2, 2, 0, 0, 2, 0, 0, 0, 0, 2, 0, 2, 0, 2},
    {0, 0, 2, 1, 2, 2, 2, 0, 0, 2, 0, 0, 0, 0, 2, 1, 2, 0, 2},
    {0, 0, 2, 1, 2, 2, 2, 0, 0, 2, 0, 0, 0, 0, 2, 1, 2, 0, 2},
    {0, 0, 1, 9, 2, 0, 6, 5, 0, 0, 5, 5, 0, 0, 1, 9, 2, 0, 2},
    {0, 0, 1, 5, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 1, 5, 2, 0, 2},
    {0, 0, 1, 5, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 1, 5, 2, 0, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2},
    {0, 0, 1, 0, 2, 2, 2, 0, 1, 1, 0, 0, 0, 0, 1, 1, 2, 0, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 2, 0, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 2, 0, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 2, 0, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
    {0, 0, 2, 0, 2, 2, 2, 0, 1, 1, 0, 0, 0, 1, 1, 1, 2, 0, 2},
    {0, 0, 1, 0, 2, 2, 2, 0, 0, 2, 0, 0, 0, 0, 2, 1, 2, 0, 2},
    {0, 0, 2, 0, 2, 2, 2, 0, 0, 2, 0, 0, 0, 0, 2, 1, 2, 0, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 2},
};
// clang-format on

BYTE shape_equal_relation[SHAPE_KINDS + 1][SHAPE_KINDS + 1] = {};

void build_shape_equal_relation() {
  if (equal_table_built) return;
  equal_table_built = true;
  constexpr DWORD mask = RELATION_ACTION;
  for (DWORD i = 1; i <= SHAPE_KINDS; ++i) {
    for (DWORD j = 1; j <= SHAPE_KINDS; ++j) {
      DWORD t = shape_relation[i][j] & mask;
      DWORD u = shape_relation[j][i] & mask;
      if (i == j) shape_equal_relation[i][i] = EQUAL_REMOVED_CHILD;
      else if (t == 0 && u == 1) shape_equal_relation[j][i] = EQUAL_REMOVED_CHILD;
      else if (t == 0 && u == 2) shape_equal_relation[i][j] = EQUAL_REMOVED_CHILD;
      else if (t == 1 && u == 2) shape_equal_relation[i][j] = EQUAL_CHILD;
      else if (t == 2 && u == 1) shape_equal_relation[j][i] = EQUAL_CHILD;
    }
  }
}

int sides_near(const RECT& inner, const RECT& outer, int tolerance) {
  int near = 0;
  if (outer.left >= inner.left - tolerance) ++near;
  if (outer.right <= inner.right + tolerance) ++near;
  if (outer.top >= inner.top - tolerance) ++near;
  if (outer.bottom <= inner.bottom + tolerance) ++near;
  return near;
}

DWORD relation_of(DWORD inner, DWORD outer) {
  return is_kind(inner) && is_kind(outer) ? shape_relation[inner][outer] : 0;
}

BYTE equal_relation_of(DWORD a, DWORD b) {
  return is_kind(a) && is_kind(b) ? shape_equal_relation[a][b] : 0;
}

DWORD relation_verdict(DWORD entry, const RECT& inner, const RECT& outer) {
  DWORD action = entry & RELATION_ACTION;
  if (action != RELATION_REMOVE_INNER && action != RELATION_REMOVE_OUTER) return 0;
  bool all = (entry & RELATION_ALL_SIDES_NEAR) != 0;
  bool three = (entry & RELATION_THREE_SIDES_NEAR) != 0;
  if (!all && !three) return entry == action ? action : 0;
  int near = sides_near(inner, outer, NEAR_SIDES);
  return (all ? near == 4 : near >= 3) ? action : 0;
}
