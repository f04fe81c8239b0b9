#include "list4.h"

#include "list_links.h"

List4::List4(LIST4* list) { append_to(list); }

List4::~List4() { disconnect_from_list(); }

// Appending keeps the cursor: no index changes.
void List4::append_to(LIST4* new_list) {
  list = new_list;
  if (list != nullptr) {
    index = list->count++;
    append_element(this, &list->first, &list->last);
  } else {
    index = -1;
    next = nullptr;
    prev = nullptr;
  }
}

void List4::add_to_tail(LIST4* new_list) {
  if (list != nullptr) disconnect_from_list();
  append_to(new_list);
}

void List4::disconnect() {
  disconnect_from_list();
  next = nullptr;
  prev = nullptr;
  list = nullptr;
}

void List4::disconnect_from_list() {
  if (list == nullptr) {
    unlink_element<List4>(this, nullptr, nullptr);
    return;
  }
  for (List4* later = next; later != nullptr; later = later->next) later->index--;
  index = -1;
  list->count--;
  list->cursor = nullptr;
  unlink_element(this, &list->first, &list->last);
}

void List4::move_to_head() {
  if (list == nullptr || prev == nullptr) return;
  list->cursor = nullptr;
  for (List4* before = list->first; before != this; before = before->next) before->index++;
  index = 0;
  unlink_element(this, &list->first, &list->last);
  prepend_element(this, &list->first, &list->last);
}

void List4::move_to_tail() {
  if (list == nullptr || next == nullptr) return;
  list->cursor = nullptr;
  for (List4* after = next; after != nullptr; after = after->next) after->index--;
  index = list->count - 1;
  unlink_element(this, &list->first, &list->last);
  append_element(this, &list->first, &list->last);
}

void List4::move_element(int count) {
  if (list == nullptr) return;
  LIST4* own = list;
  move_element_by(this, count, &own->first, &own->last,
                  [own](List4* element, List4* neighbour, bool towards_last) {
                    int step = towards_last ? 1 : -1;
                    element->index += step;
                    neighbour->index -= step;
                    own->cursor = nullptr;
                  });
}

namespace {

// The cursor after a request for `index`: kept, moved by one, or forgotten.
List4* cursor_for(const LIST4* list, int index) {
  if (index == 0) return list->first;
  if (index == list->count - 1) return list->last;
  List4* cursor = list->cursor;
  if (cursor == nullptr) return nullptr;
  if (index == cursor->index - 1) return cursor->prev;
  if (index == cursor->index + 1) return cursor->next;
  return index == cursor->index ? cursor : nullptr;
}

// Walks from the nearer end.
List4* walk_to(const LIST4* list, int index) {
  List4* element;
  if (index < list->count / 2) {
    element = list->first;
    for (int step = 0; step < index; ++step) element = element->next;
  } else {
    element = list->last;
    for (int step = list->count - 1; step > index; --step) element = element->prev;
  }
  return element;
}

}  // namespace

List4* get_list4(LIST4* list, int index) {
  if (list == nullptr || index < 0 || index >= list->count) return nullptr;
  list->cursor = cursor_for(list, index);
  if (list->cursor == nullptr) list->cursor = walk_to(list, index);
  return list->cursor;
}
