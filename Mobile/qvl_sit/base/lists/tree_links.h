// The link steps that Tree and Tree2 share: the sibling chain under a parent, the children
// taking a removed node's place, group moves, and the check that keeps a node out of its own
// subtree.
#pragma once

#include "list_links.h"

// Says, in debug builds, that a move which would hang a node under its own subtree was
// refused.
void report_refused_tree_move();

// The parent's first and last child variables; null for a node without a parent.
template <class Node>
Node** first_child_of(Node* parent) {
  return parent != nullptr ? &parent->first_child : nullptr;
}
template <class Node>
Node** last_child_of(Node* parent) {
  return parent != nullptr ? &parent->last_child : nullptr;
}

// True when `place` is the node itself or lies in its subtree.
template <class Node>
bool holds_in_subtree(const Node* node, const Node* place) {
  for (; place != nullptr; place = place->parent)
    if (place == node) return true;
  return false;
}

template <class Node>
Node* first_sibling(Node* node) {
  while (node->prev != nullptr) node = node->prev;
  return node;
}
template <class Node>
Node* last_sibling(Node* node) {
  while (node->next != nullptr) node = node->next;
  return node;
}

// True when `place` is a member of the node's group (the node and its siblings) or lies in
// one of their subtrees.
template <class Node>
bool group_holds(Node* node, const Node* place) {
  for (Node* member = first_sibling(node); member != nullptr; member = member->next)
    if (holds_in_subtree<Node>(member, place)) return true;
  return false;
}

// Links an unlinked node as the next sibling of `other`, under other's parent.
template <class Node>
void link_after(Node* node, Node* other) {
  node->parent = other->parent;
  node->prev = other;
  node->next = other->next;
  if (other->next != nullptr)
    other->next->prev = node;
  else if (other->parent != nullptr)
    other->parent->last_child = node;
  other->next = node;
}

// The node's children, in order and under the node's parent, take its place among its
// siblings; the node keeps its own links.
template <class Node>
void put_children_in_place(Node* node) {
  if (node->first_child == nullptr) {
    unlink_element(node, first_child_of(node->parent), last_child_of(node->parent));
    return;
  }
  for (Node* child = node->first_child; child != nullptr; child = child->next)
    child->parent = node->parent;
  node->first_child->prev = node->prev;
  if (node->prev != nullptr)
    node->prev->next = node->first_child;
  else if (node->parent != nullptr)
    node->parent->first_child = node->first_child;
  node->last_child->next = node->next;
  if (node->next != nullptr)
    node->next->prev = node->last_child;
  else if (node->parent != nullptr)
    node->parent->last_child = node->last_child;
}

// Moves every member of the node's group, first to last, by `move` (which appends it to the
// new parent). The old last member ends the walk, so a group moved to the end of its own
// parent stops once round.
template <class Node, class Move>
void move_group_in_order(Node* node, Move move) {
  Node* member = first_sibling(node);
  Node* end = last_sibling(node);
  for (;;) {
    Node* following = member->next;
    move(member);
    if (member == end) return;
    member = following;
  }
}

// The same from last to first, for moves to the front.
template <class Node, class Move>
void move_group_in_reverse(Node* node, Move move) {
  Node* member = last_sibling(node);
  Node* end = first_sibling(node);
  for (;;) {
    Node* preceding = member->prev;
    move(member);
    if (member == end) return;
    member = preceding;
  }
}
