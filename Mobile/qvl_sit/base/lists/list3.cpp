#include "list3.h"

#include "list_links.h"

List3::List3(LIST3* list) { append_to(list); }

List3::~List3() { disconnect_from_list(); }

void List3::append_to(LIST3* new_list) {
  list = new_list;
  if (list != nullptr) {
    append_element(this, &list->first, &list->last);
  } else {
    next = nullptr;
    prev = nullptr;
  }
}

void List3::add_to_tail(LIST3* new_list) {
  if (list != nullptr) disconnect_from_list();
  append_to(new_list);
}

void List3::disconnect() {
  disconnect_from_list();
  next = nullptr;
  prev = nullptr;
  list = nullptr;
}

void List3::disconnect_from_list() {
  if (list != nullptr)
    unlink_element(this, &list->first, &list->last);
  else
    unlink_element<List3>(this, nullptr, nullptr);
}

void List3::move_to_head() {
  if (list == nullptr || prev == nullptr) return;
  unlink_element(this, &list->first, &list->last);
  prepend_element(this, &list->first, &list->last);
}

void List3::move_to_tail() {
  if (list == nullptr || next == nullptr) return;
  unlink_element(this, &list->first, &list->last);
  append_element(this, &list->first, &list->last);
}

void List3::move_element(int count) {
  if (list != nullptr) move_element_by(this, count, &list->first, &list->last);
}
