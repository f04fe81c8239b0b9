// An element of a list that has a small head record (LIST3). The element links itself in
// its constructor and out in its destructor; it owns nothing.
#pragma once

class List3;

struct LIST3 {
  List3* first;
  List3* last;
};

class List3 {
 public:
  // Appends the element to `list`; null: in no list.
  explicit List3(LIST3* list);
  virtual ~List3();

  // Leaves its list, if any, and is appended to `list` (null: in no list).
  void add_to_tail(LIST3* list);
  // Leaves its list and clears its links.
  void disconnect();
  void move_to_head();
  void move_to_tail();
  // Moves `count` places towards the last (negative: towards the first), stopping at an end.
  void move_element(int count);
  // Writes next, previous and list to the structure stream; 1.
  int StreamSave(void* stream);

  List3* next = nullptr;
  List3* prev = nullptr;
  LIST3* list = nullptr;  // null: in no list

 private:
  void append_to(LIST3* list);
  void disconnect_from_list();
};
