// An element of an indexed list (LIST4): every element knows its position, the list its count
// and the element last reached by get_list4, so that runs of neighbouring indexes cost one
// step each. The element links itself in its constructor and out in its destructor.
#pragma once

class List4;

struct LIST4 {
  List4* first;
  List4* last;
  int count;
  List4* cursor;  // the element get_list4 reached last; null: none remembered
};

class List4 {
 public:
  // Appends the element to `list` with the next index; null: in no list (index -1).
  explicit List4(LIST4* list);
  virtual ~List4();

  // Leaves its list, if any, and is appended to `list` (null: in no list).
  void add_to_tail(LIST4* list);
  // Leaves its list and clears its links.
  void disconnect();
  void move_to_head();
  void move_to_tail();
  // Moves `count` places towards the last (negative: towards the first), stopping at an end.
  void move_element(int count);

  List4* next = nullptr;
  List4* prev = nullptr;
  LIST4* list = nullptr;  // null: in no list
  int index = -1;         // distance from the first element; -1 in no list

 private:
  void append_to(LIST4* list);
  void disconnect_from_list();
};

// The element at `index`, or null when the index is outside the list.
List4* get_list4(LIST4* list, int index);
