// A node of a tree that knows its depth: level 0 without a parent, else the parent's level
// plus 1. Every change of a node's parent renumbers its subtree. A node owns its children:
// destroying it destroys its whole subtree through each node's virtual destructor.
#pragma once

class Tree2 {
 public:
  Tree2();
  // Appended as the last child of `parent` (null: an unlinked root).
  explicit Tree2(Tree2* parent);
  virtual ~Tree2();

  // Link an unlinked node as the last or first child of `parent`; null makes it a root.
  void add_to_tail(Tree2* parent);
  void add_to_head(Tree2* parent);
  // Takes the node with its subtree out of the tree; it becomes a root of level 0.
  void disconnect();
  // Takes the node alone out: its children, a level higher, take its place.
  void disconnect_item();
  void disconnect_add_to_tail(Tree2* parent);
  void disconnect_add_to_head(Tree2* parent);
  void move_to_head();
  void move_to_tail();
  // Moves `count` places along its siblings (negative: towards the first), stopping at an end.
  void move_element(int count);
  // Move the node and all its siblings, in their order, to the end or the front of
  // `parent`'s children.
  void add_group_to_tail(Tree2* parent);
  void add_group_to_head(Tree2* parent);

  // Writes parent, next and previous sibling, first and last child and level to the
  // structure stream; 1.
  int StreamSave(void* stream);

  Tree2* parent = nullptr;
  Tree2* next = nullptr;  // the next sibling
  Tree2* prev = nullptr;  // the previous sibling
  Tree2* first_child = nullptr;
  Tree2* last_child = nullptr;
  unsigned level = 0;

 private:
  void tree_disconnect();
  void clear_place();
  // The node gets `new_level`, each descendant one more than its parent.
  void set_level(unsigned new_level);
  // The level from the parent, then the subtree.
  void set_level();
};
