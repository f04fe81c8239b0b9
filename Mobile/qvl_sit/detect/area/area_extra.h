// The companion record of an area: the facts of its application window, its extra (scroll)
// position, and what the exported constructor stores. Shared by counting: the segments of one
// text link point to the same record.
#pragma once

#include <windows.h>

class WININFO;

class AreaExtra {
 public:
  AreaExtra();
  // The exported constructor: stores a and b and copies both texts.
  AreaExtra(long a, long b, WCHAR* s1, WCHAR* s2);
  // Count 1, texts duplicated, every other field copied.
  AreaExtra(const AreaExtra& other);
  // An extra position (dx, dy) with the other two position values 0.
  AreaExtra(long dx, long dy);
  // Four position values and a rectangle.
  AreaExtra(long p0, long p1, long p2, long p3, const RECT* r);
  // The facts of a window record: class name and title duplicated, password character,
  // window rectangle, handle, both styles and process id.
  explicit AreaExtra(const WININFO* record);
  ~AreaExtra();
  AreaExtra& operator=(const AreaExtra&) = delete;

  void set_extra_pos(long dx, long dy);
  void set_extra_pos(long p0, long p1, long p2, long p3, const RECT* r);

  DWORD count = 1;            // the areas that share the record
  WCHAR* class_name = nullptr;
  WCHAR* window_text = nullptr;
  WCHAR password_char = 0;
  RECT window_rect = {};
  HWND window = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  DWORD process_id = 0;
  long extra_position[4] = {};  // the first two: the scroll offset
  // The scroll offset as scroll detection records it: the vertical offset in the first word,
  // the horizontal (line) offset in the second.
  long vertical_scroll() const { return extra_position[0]; }
  long horizontal_scroll() const { return extra_position[1]; }
  long constructor_values[2] = {};
  WCHAR* constructor_texts[2] = {};
  RECT extra_rect = {};
};

// Drops one user of the record; at the last it is freed. The pointer is cleared.
void release_area_extra(AreaExtra** extra);
