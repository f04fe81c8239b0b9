// What the writer and the reader of map files share: the order of the rule families in a
// map's section, and the fresh default filter of a type that a file names by its type alone.
#pragma once

#include <windows.h>

#include "area_types.h"

class DetectFilter;

struct MAP_RULE_FAMILY {
  DWORD kind;
  int graphic;
};
// Window, shape, graphic and situation rules.
extern const MAP_RULE_FAMILY map_rule_families[4];

// Gives `filter` the record and name of a fresh default filter of the type (as
// get_default_filter makes it); the colour words of `filter` are freed.
void take_fresh_default_filter(DetectFilter* filter, AREA_TYPE type);
// 1 when the filter's record and name equal those of a fresh default filter of its type.
int is_fresh_default_filter(const DetectFilter* filter);
