// One segment or one column while a link order is being built; lives only for that build.
#pragma once

#include <windows.h>

#include "class_pools.h"
#include "osm_list.h"

class Area;

class LayoutNode : public OsmList, public ClassPooled<LayoutNode, POOL_LAYOUTNODE> {
 public:
  // Linked after `after` (first with none) in the list held in *head, holding `area`.
  LayoutNode(OsmList** head, OsmList* after, Area* area);

  LayoutNode* next_node() const { return static_cast<LayoutNode*>(next); }

  Area* first;
  DWORD closed = 0;
  DWORD fixed = 0;   // the first area is not text-level, or the column takes no more lines
  DWORD joined = 0;  // touches the node before it: nothing is placed between them
  Area* last;
  long left;         // of the last area taken
  long right;
  long bottom;       // the largest bottom of the node's areas
  long leftmost;
  long rightmost;
};
