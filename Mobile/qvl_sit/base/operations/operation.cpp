#include "operation.h"

#include <string.h>

#include "heap_strings.h"
#include "patterns.h"

namespace {

constexpr DWORD ANY_PLAIN_COLOUR = 0x83000000;
constexpr BYTE ANY_VALUE = 0xFF;

template <class Record>
bool same_bytes(const Record& a, const Record& b, size_t length = sizeof(Record)) {
  return memcmp(&a, &b, length) == 0;
}

}  // namespace

Operation::Operation(List2** head, List2** tail) : List2(head, tail) { set_defaults(); }

Operation::Operation(const Operation* source, List2** head, List2** tail) : List2(head, tail) {
  set_defaults();
  copy_records(source);
}

Operation::~Operation() { free_texts(); }

void Operation::set_defaults() {
  op = {0, 0, 0, nullptr, 0, 100};
  mult = {};
  attr = {};
  attr.colour = ANY_PLAIN_COLOUR;
  attr.bcolour = ANY_PLAIN_COLOUR;
  memset(&attr.highlighted, ANY_VALUE, offsetof(OPERATION_ATTRIBUTES, padding) -
                                           offsetof(OPERATION_ATTRIBUTES, highlighted));
  marker = {nullptr, nullptr, 0, 0, 0, 1, 1, 0};
  area = {};
  area.direction = 2;
  area.scope = 1;
  area.size_type = 1;
  area.size = 1;
  area.line_chars = 40;
  keytest = {1, 1, 1, 1, nullptr};
  wait = {100, 1000, 0, {}};
  engine_words[0] = engine_words[1] = 0;
}

void Operation::free_texts() {
  DeleteString(&op.text);
  DeleteString(&marker.marker_tag);
  DeleteString(&marker.name);
  DeleteString(&keytest.text);
}

void Operation::copy_records(const Operation* source) {
  free_texts();
  op = source->op;
  mult = source->mult;
  if (mult.multcount > MULTIPLE_OPERATIONS) mult.multcount = MULTIPLE_OPERATIONS;
  attr = source->attr;
  marker = source->marker;
  area = source->area;
  keytest = source->keytest;
  wait = source->wait;
  op.text = nullptr;
  marker.marker_tag = marker.name = nullptr;
  keytest.text = nullptr;
  NewString(&op.text, source->op.text);
  NewString_CopyNULL(&marker.marker_tag, source->marker.marker_tag);
  NewString_CopyNULL(&marker.name, source->marker.name);
  NewString_CopyNULL(&keytest.text, source->keytest.text);
}

Operation* Operation::copy(List2** head, List2** tail) const {
  return new Operation(this, head, tail);
}

int Operation::compare(const Operation* other) const {
  const OPERATION_BASE& a = op;
  const OPERATION_BASE& b = other->op;
  if (a.id != b.id || a.param != b.param || a.value != b.value || a.flags != b.flags ||
      a.max != b.max || !compare_string(a.text, b.text))
    return 0;
  if (!same_bytes(attr, other->attr, offsetof(OPERATION_ATTRIBUTES, padding)) ||
      !same_bytes(mult, other->mult) || !same_bytes(area, other->area) ||
      !same_bytes(wait, other->wait, offsetof(OPERATION_WAIT, padding)))
    return 0;
  const OPERATION_KEYTEST& k = keytest;
  const OPERATION_KEYTEST& l = other->keytest;
  if (k.test != l.test || k.id != l.id || k.condition != l.condition || k.value != l.value ||
      !compare_string(k.text, l.text))
    return 0;
  const OPERATION_MARKER& m = marker;
  const OPERATION_MARKER& n = other->marker;
  return m.area_type == n.area_type && m.state == n.state && m.value == n.value &&
         m.scope == n.scope && m.direction == n.direction && m.type == n.type &&
         compare_string(m.marker_tag, n.marker_tag) && compare_string(m.name, n.name);
}

DWORD encode_operation_value(DWORD value) {
  return value > 4 ? 0x80000000u + (value - 5) : value;
}

DWORD decode_operation_value(DWORD stored) {
  if (stored & 0x80000000u) {
    DWORD step = stored & ~0x80000000u;
    return (step > 99 ? 99 : step) + 5;
  }
  return stored > 4 ? 4 : stored;
}
