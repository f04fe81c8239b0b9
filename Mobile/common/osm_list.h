// OsmList: a node of an intrusive doubly linked list whose head is a pointer variable owned
// elsewhere (a member of the owning object, or a global). The off-screen model's fonts, styles,
// containers and bitmaps derive from it. A node is in exactly one list from construction to
// destruction: the constructors link it, the destructor unlinks it. The list keeps no tail and
// no count; an empty list is a null head. Not thread-safe: the owner of a list guards it.
#pragma once

#include <windows.h>

class OsmList {
 public:
  // Links the node as the first element of the list held in *head.
  explicit OsmList(OsmList** head);
  // Links the node directly after `after`, in after's list; with no `after`, as the first
  // element of the list held in *head.
  OsmList(OsmList** head, OsmList* after);
  // Unlinks the node. Classes with a pool of their own release their storage there.
  virtual ~OsmList();

  OsmList(const OsmList&) = delete;
  OsmList& operator=(const OsmList&) = delete;

  // Unlinks the node from its list without touching its own links; only for a node that is
  // linked again at once.
  void disconnect();
  // Moves the node directly after `after` (into after's list) or, with no `after`, to the
  // front of the list held in *head.
  void insert_after(OsmList* after, OsmList** head);
  // Makes the node the first (last) element of its own list.
  void move_to_top();
  void move_to_bottom();
  // The last element reached from this node.
  OsmList* last();
  // Points every element of the list at a new head variable, when the variable that holds
  // the list moves; the caller stores the same first element in the new variable.
  void change_head(OsmList** new_head);

  OsmList* next;    // null at the end
  OsmList* prev;    // null at the first element
  OsmList** head;   // the variable that holds the list's first element

 private:
  void link_first(OsmList** list_head);
  void link_after(OsmList* after);
};
