// What happens when two shapes lie one inside the other, or on the same rectangle, by their
// kinds; and the nearness of an inner rectangle's sides to an outer one's.
#pragma once

#include <windows.h>

#include "shape_info.h"

// Entry [inner][outer] (kinds 1..18; row and column 0 unused). Low two bits: 0 nothing, 1 the
// inner shape is removed, 2 the outer one; 4 added: only when all four sides lie near, 8
// added: only when at least three do.
enum SHAPE_RELATION_BITS : DWORD {
  RELATION_REMOVE_INNER = 1,
  RELATION_REMOVE_OUTER = 2,
  RELATION_ACTION = 3,
  RELATION_ALL_SIDES_NEAR = 4,
  RELATION_THREE_SIDES_NEAR = 8,
};
extern const DWORD shape_relation[SHAPE_KINDS + 1][SHAPE_KINDS + 1];

// Entry [a][b] for a shape of kind a on the same rectangle as one of kind b: 2 a is removed
// and becomes b's child, 1 a becomes b's child, 0 the ancestors decide.
enum SHAPE_EQUAL_RELATION : BYTE { EQUAL_UNDECIDED = 0, EQUAL_CHILD = 1, EQUAL_REMOVED_CHILD = 2 };
extern BYTE shape_equal_relation[SHAPE_KINDS + 1][SHAPE_KINDS + 1];
// Derives the equal-rectangle table from the relation table; only the first call works.
void build_shape_equal_relation();

// How many of the outer rectangle's sides lie within `tolerance` pixels of the inner one's
// (outside it or inside).
int sides_near(const RECT& inner, const RECT& outer, int tolerance);

// The relation entry [inner][outer] for two kinds; 0 for kinds outside 1..18.
DWORD relation_of(DWORD inner, DWORD outer);
// The equal-rectangle entry [a][b]; 0 for kinds outside 1..18.
BYTE equal_relation_of(DWORD a, DWORD b);

// What the relation entry decides for an inner and an outer rectangle: 0 nothing, else
// RELATION_REMOVE_INNER or RELATION_REMOVE_OUTER.
DWORD relation_verdict(DWORD entry, const RECT& inner, const RECT& outer);
