// The link steps that the intrusive lists and the trees' sibling chains share. A chain is
// held by its first and last pointer variables; either address may be null, and is then not
// written (an element in no list still repairs its neighbours).
#pragma once

template <class Node>
void unlink_element(Node* node, Node** first, Node** last) {
  if (node->prev != nullptr)
    node->prev->next = node->next;
  else if (first != nullptr)
    *first = node->next;
  if (node->next != nullptr)
    node->next->prev = node->prev;
  else if (last != nullptr)
    *last = node->prev;
}

template <class Node>
void append_element(Node* node, Node** first, Node** last) {
  node->next = nullptr;
  node->prev = *last;
  if (*last != nullptr)
    (*last)->next = node;
  else
    *first = node;
  *last = node;
}

template <class Node>
void prepend_element(Node* node, Node** first, Node** last) {
  node->prev = nullptr;
  node->next = *first;
  if (*first != nullptr)
    (*first)->prev = node;
  else
    *last = node;
  *first = node;
}

// Swaps the node with its successor, which must exist.
template <class Node>
void swap_with_next(Node* node, Node** first, Node** last) {
  Node* successor = node->next;
  Node* before = node->prev;
  Node* after = successor->next;
  if (after != nullptr)
    after->prev = node;
  else
    *last = node;
  successor->prev = before;
  if (before != nullptr)
    before->next = successor;
  else
    *first = successor;
  successor->next = node;
  node->prev = successor;
  node->next = after;
}

// Moves the node `count` places towards the last (negative: towards the first), one swap per
// place, stopping quietly at either end. `on_swap` (node, neighbour, towards_last) runs
// before each swap.
template <class Node, class OnSwap>
void move_element_by(Node* node, int count, Node** first, Node** last, OnSwap on_swap) {
  for (; count > 0; --count) {
    if (node->next == nullptr) return;
    on_swap(node, node->next, true);
    swap_with_next(node, first, last);
  }
  for (; count < 0; ++count) {
    if (node->prev == nullptr) return;
    on_swap(node, node->prev, false);
    swap_with_next(node->prev, first, last);
  }
}

template <class Node>
void move_element_by(Node* node, int count, Node** first, Node** last) {
  move_element_by(node, count, first, last, [](Node*, Node*, bool) {});
}
