// An element of a list held as two pointer variables (head and tail) that its owner keeps.
// The element links itself in its constructor and out in its destructor; it owns nothing.
#pragma once

class List2 {
 public:
  // Appends the element to the list whose head and tail variables are given; both null:
  // in no list.
  List2(List2** head, List2** tail);
  virtual ~List2();

  // Leaves its list, if any, and is appended to the other (null addresses: in no list).
  void add_to_tail(List2** head, List2** tail);
  // Leaves its list and clears its links and addresses.
  void disconnect();
  void move_to_head();
  void move_to_tail();
  // Moves `count` places towards the tail (negative: towards the head), stopping at an end.
  void move_element(int count);
  // Writes next, previous, tail address and head address to the structure stream; 1.
  int StreamSave(void* stream);

  List2* next = nullptr;
  List2* prev = nullptr;
  List2** tail_address = nullptr;  // null: in no list
  List2** head_address = nullptr;

 private:
  bool is_in_list() const { return head_address != nullptr && tail_address != nullptr; }
  void append_to(List2** head, List2** tail);
  void disconnect_from_list();
};
