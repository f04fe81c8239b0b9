#include "osm_list.h"

OsmList::OsmList(OsmList** list_head) : next(nullptr), prev(nullptr), head(nullptr) {
  link_first(list_head);
}

OsmList::OsmList(OsmList** list_head, OsmList* after) : next(nullptr), prev(nullptr), head(nullptr) {
  if (after != nullptr)
    link_after(after);
  else
    link_first(list_head);
}

OsmList::~OsmList() { disconnect(); }

void OsmList::link_first(OsmList** list_head) {
  prev = nullptr;
  next = *list_head;
  if (next != nullptr) next->prev = this;
  head = list_head;
  *head = this;
}

void OsmList::link_after(OsmList* after) {
  next = after->next;
  if (next != nullptr) next->prev = this;
  after->next = this;
  prev = after;
  head = after->head;
}

// The last element has no next neighbour: nothing there is touched.
void OsmList::disconnect() {
  if (prev != nullptr)
    prev->next = next;
  else
    *head = next;
  if (next != nullptr) next->prev = prev;
}

void OsmList::insert_after(OsmList* after, OsmList** list_head) {
  if (after == this) return;  // a node cannot follow itself
  disconnect();
  if (after != nullptr)
    link_after(after);
  else
    link_first(list_head);
}

void OsmList::move_to_top() {
  if (prev == nullptr) return;
  disconnect();
  link_first(head);
}

void OsmList::move_to_bottom() {
  if (next == nullptr) return;
  OsmList* end = last();
  disconnect();
  link_after(end);
}

OsmList* OsmList::last() {
  OsmList* node = this;
  while (node->next != nullptr) node = node->next;
  return node;
}

void OsmList::change_head(OsmList** new_head) {
  for (OsmList* node = *head; node != nullptr; node = node->next) node->head = new_head;
}
