#include "tree.h"

#include "tree_links.h"

Tree::Tree() = default;

Tree::Tree(Tree* parent) { add_to_tail(parent); }

// Each child's destructor unlinks it, so the loop ends when no child is left.
Tree::~Tree() {
  tree_disconnect();
  while (first_child != nullptr) delete first_child;
}

void Tree::add_to_tail(Tree* new_parent) {
  if (holds_in_subtree<Tree>(this, new_parent)) return report_refused_tree_move();
  parent = new_parent;
  if (parent != nullptr) append_element<Tree>(this, &parent->first_child, &parent->last_child);
}

void Tree::add_to_head(Tree* new_parent) {
  if (holds_in_subtree<Tree>(this, new_parent)) return report_refused_tree_move();
  parent = new_parent;
  if (parent != nullptr) prepend_element<Tree>(this, &parent->first_child, &parent->last_child);
}

void Tree::add_after(Tree* other) {
  if (holds_in_subtree<Tree>(this, other)) return report_refused_tree_move();
  link_after(this, other);
}

void Tree::tree_disconnect() {
  unlink_element(this, first_child_of(parent), last_child_of(parent));
}

void Tree::clear_place() {
  parent = nullptr;
  next = nullptr;
  prev = nullptr;
}

void Tree::disconnect() {
  tree_disconnect();
  clear_place();
}

void Tree::disconnect_item() {
  put_children_in_place(this);
  clear_place();
  first_child = nullptr;
  last_child = nullptr;
}

void Tree::disconnect_add_to_tail(Tree* new_parent) {
  if (holds_in_subtree<Tree>(this, new_parent)) return report_refused_tree_move();
  disconnect();
  add_to_tail(new_parent);
}

void Tree::disconnect_add_to_head(Tree* new_parent) {
  if (holds_in_subtree<Tree>(this, new_parent)) return report_refused_tree_move();
  disconnect();
  add_to_head(new_parent);
}

void Tree::disconnect_add_after(Tree* other) {
  if (holds_in_subtree<Tree>(this, other)) return report_refused_tree_move();
  disconnect();
  add_after(other);
}

void Tree::move_to_head() {
  if (parent == nullptr || prev == nullptr) return;
  tree_disconnect();
  prepend_element<Tree>(this, &parent->first_child, &parent->last_child);
}

void Tree::move_to_tail() {
  if (parent == nullptr || next == nullptr) return;
  tree_disconnect();
  append_element<Tree>(this, &parent->first_child, &parent->last_child);
}

void Tree::add_group_to_tail(Tree* new_parent) {
  if (group_holds<Tree>(this, new_parent)) return report_refused_tree_move();
  move_group_in_order<Tree>(this, [new_parent](Tree* member) {
    member->disconnect_add_to_tail(new_parent);
  });
}

void Tree::add_group_to_head(Tree* new_parent) {
  if (group_holds<Tree>(this, new_parent)) return report_refused_tree_move();
  move_group_in_reverse<Tree>(this, [new_parent](Tree* member) {
    member->disconnect_add_to_head(new_parent);
  });
}
