#include "area_extra.h"

#include "heap_strings.h"
#include "wininfo.h"

AreaExtra::AreaExtra() = default;

AreaExtra::AreaExtra(long a, long b, WCHAR* s1, WCHAR* s2) {
  constructor_values[0] = a;
  constructor_values[1] = b;
  NewString_CopyNULL(&constructor_texts[0], s1);
  NewString_CopyNULL(&constructor_texts[1], s2);
}

AreaExtra::AreaExtra(const WININFO* record)
    : password_char(record->password_char),
      window_rect(record->window_rect),
      window(record->window),
      style(record->style),
      ex_style(record->ex_style),
      process_id(record->process_id) {
  NewString_CopyNULL(&class_name, record->class_name);
  NewString_CopyNULL(&window_text, record->window_text);
}

AreaExtra::AreaExtra(const AreaExtra& other)
    : password_char(other.password_char),
      window_rect(other.window_rect),
      window(other.window),
      style(other.style),
      ex_style(other.ex_style),
      process_id(other.process_id),
      extra_rect(other.extra_rect) {
  NewString_CopyNULL(&class_name, other.class_name);
  NewString_CopyNULL(&window_text, other.window_text);
  for (int i = 0; i < 4; ++i) extra_position[i] = other.extra_position[i];
  for (int i = 0; i < 2; ++i) {
    constructor_values[i] = other.constructor_values[i];
    NewString_CopyNULL(&constructor_texts[i], other.constructor_texts[i]);
  }
}

AreaExtra::AreaExtra(long dx, long dy) { set_extra_pos(dx, dy); }

AreaExtra::AreaExtra(long p0, long p1, long p2, long p3, const RECT* r) {
  set_extra_pos(p0, p1, p2, p3, r);
}

AreaExtra::~AreaExtra() {
  DeleteString(&class_name);
  DeleteString(&window_text);
  DeleteString(&constructor_texts[0]);
  DeleteString(&constructor_texts[1]);
}

void AreaExtra::set_extra_pos(long dx, long dy) {
  extra_position[0] = dx;
  extra_position[1] = dy;
  extra_position[2] = 0;
  extra_position[3] = 0;
}

void AreaExtra::set_extra_pos(long p0, long p1, long p2, long p3, const RECT* r) {
  extra_position[0] = p0;
  extra_position[1] = p1;
  extra_position[2] = p2;
  extra_position[3] = p3;
  extra_rect = r != nullptr ? *r : RECT{};
}

void release_area_extra(AreaExtra** extra) {
  if (*extra == nullptr) return;
  if ((*extra)->count > 0) --(*extra)->count;
  if ((*extra)->count == 0) delete *extra;
  *extra = nullptr;
}
