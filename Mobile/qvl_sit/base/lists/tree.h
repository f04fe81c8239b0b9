// A node of a tree whose links live in the node. A node owns its children: destroying it
// destroys its whole subtree, each node through its own virtual destructor (and its class's
// delete), so every child must come from new.
#pragma once

class Tree {
 public:
  Tree();
  // Appended as the last child of `parent` (null: an unlinked root).
  explicit Tree(Tree* parent);
  virtual ~Tree();

  // Link an unlinked node as the last or first child of `parent`, or after `other`.
  void add_to_tail(Tree* parent);
  void add_to_head(Tree* parent);
  void add_after(Tree* other);
  // Takes the node with its subtree out of the tree; the children stay.
  void disconnect();
  // Takes the node alone out: its children take its place under its parent.
  void disconnect_item();
  void disconnect_add_to_tail(Tree* parent);
  void disconnect_add_to_head(Tree* parent);
  void disconnect_add_after(Tree* other);
  void move_to_head();
  void move_to_tail();
  // Move the node and all its siblings, in their order, to the end or the front of
  // `parent`'s children.
  void add_group_to_tail(Tree* parent);
  void add_group_to_head(Tree* parent);

  Tree* parent = nullptr;
  Tree* next = nullptr;  // the next sibling
  Tree* prev = nullptr;  // the previous sibling
  Tree* first_child = nullptr;
  Tree* last_child = nullptr;

 private:
  void tree_disconnect();
  void clear_place();
};
