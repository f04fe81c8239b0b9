#include "tree2.h"

#include "tree_links.h"

Tree2::Tree2() = default;

Tree2::Tree2(Tree2* parent) { add_to_tail(parent); }

// Each child's destructor unlinks it, so the loop ends when no child is left.
Tree2::~Tree2() {
  tree_disconnect();
  while (first_child != nullptr) delete first_child;
}

void Tree2::set_level(unsigned new_level) {
  level = new_level;
  for (Tree2* child = first_child; child != nullptr; child = child->next)
    child->set_level(new_level + 1);
}

void Tree2::set_level() { set_level(parent != nullptr ? parent->level + 1 : 0); }

void Tree2::add_to_tail(Tree2* new_parent) {
  if (holds_in_subtree<Tree2>(this, new_parent)) return report_refused_tree_move();
  parent = new_parent;
  if (parent != nullptr) append_element<Tree2>(this, &parent->first_child, &parent->last_child);
  set_level();
}

void Tree2::add_to_head(Tree2* new_parent) {
  if (holds_in_subtree<Tree2>(this, new_parent)) return report_refused_tree_move();
  parent = new_parent;
  if (parent != nullptr) prepend_element<Tree2>(this, &parent->first_child, &parent->last_child);
  set_level();
}

void Tree2::tree_disconnect() {
  unlink_element(this, first_child_of(parent), last_child_of(parent));
}

void Tree2::clear_place() {
  parent = nullptr;
  next = nullptr;
  prev = nullptr;
}

void Tree2::disconnect() {
  tree_disconnect();
  clear_place();
  if (level != 0) set_level(0);
}

// The removed node is left a root of level 0 with no children.
void Tree2::disconnect_item() {
  for (Tree2* child = first_child; child != nullptr; child = child->next)
    child->set_level(level);
  put_children_in_place(this);
  clear_place();
  first_child = nullptr;
  last_child = nullptr;
  level = 0;
}

void Tree2::disconnect_add_to_tail(Tree2* new_parent) {
  if (holds_in_subtree<Tree2>(this, new_parent)) return report_refused_tree_move();
  disconnect();
  add_to_tail(new_parent);
}

void Tree2::disconnect_add_to_head(Tree2* new_parent) {
  if (holds_in_subtree<Tree2>(this, new_parent)) return report_refused_tree_move();
  disconnect();
  add_to_head(new_parent);
}

void Tree2::move_to_head() {
  if (parent == nullptr || prev == nullptr) return;
  tree_disconnect();
  prepend_element<Tree2>(this, &parent->first_child, &parent->last_child);
}

void Tree2::move_to_tail() {
  if (parent == nullptr || next == nullptr) return;
  tree_disconnect();
  append_element<Tree2>(this, &parent->first_child, &parent->last_child);
}

void Tree2::move_element(int count) {
  if (parent != nullptr)
    move_element_by<Tree2>(this, count, &parent->first_child, &parent->last_child);
}

void Tree2::add_group_to_tail(Tree2* new_parent) {
  if (group_holds<Tree2>(this, new_parent)) return report_refused_tree_move();
  move_group_in_order<Tree2>(this, [new_parent](Tree2* member) {
    member->disconnect_add_to_tail(new_parent);
  });
}

void Tree2::add_group_to_head(Tree2* new_parent) {
  if (group_holds<Tree2>(this, new_parent)) return report_refused_tree_move();
  move_group_in_reverse<Tree2>(this, [new_parent](Tree2* member) {
    member->disconnect_add_to_head(new_parent);
  });
}
