#include "list2.h"

#include "list_links.h"

List2::List2(List2** head, List2** tail) { append_to(head, tail); }

List2::~List2() { disconnect_from_list(); }

// One of the two addresses alone is no list either: nothing is written through it.
void List2::append_to(List2** head, List2** tail) {
  head_address = head;
  tail_address = tail;
  if (is_in_list()) {
    append_element(this, head_address, tail_address);
  } else {
    next = nullptr;
    prev = nullptr;
  }
}

void List2::add_to_tail(List2** head, List2** tail) {
  if (head_address != nullptr) disconnect_from_list();
  append_to(head, tail);
}

void List2::disconnect() {
  disconnect_from_list();
  next = nullptr;
  prev = nullptr;
  head_address = nullptr;
  tail_address = nullptr;
}

void List2::disconnect_from_list() { unlink_element(this, head_address, tail_address); }

void List2::move_to_head() {
  if (!is_in_list() || prev == nullptr) return;
  unlink_element(this, head_address, tail_address);
  prepend_element(this, head_address, tail_address);
}

void List2::move_to_tail() {
  if (!is_in_list() || next == nullptr) return;
  unlink_element(this, head_address, tail_address);
  append_element(this, head_address, tail_address);
}

void List2::move_element(int count) {
  if (is_in_list()) move_element_by(this, count, head_address, tail_address);
}
