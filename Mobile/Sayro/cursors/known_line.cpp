// The remembered line: its sharing between readers and the growth of its arrays.
#include "known_line.h"

#include <stdint.h>
#include <string.h>

#include <new>

#include "qvl_mem.h"

namespace {

constexpr long FIRST_CAPACITY = 64;

RECT normalised(long left, long top, long right, long bottom) {
  RECT r = {left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
            top < bottom ? bottom : top};
  return r;
}

// The union of two rectangles, an empty one (no character had a rectangle yet) left out.
RECT united(const RECT& a, const RECT& b) {
  if (b.left >= b.right || b.top >= b.bottom) return a;
  if (a.left >= a.right || a.top >= a.bottom) return b;
  return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
              a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// Arrays start on 16 bytes, as the heap's blocks do: the characters copied to and from them
// then line up with the copy's wide moves.
constexpr size_t ARRAY_ALIGNMENT = 16;

size_t rounded(size_t bytes) { return (bytes + ARRAY_ALIGNMENT - 1) / ARRAY_ALIGNMENT * ARRAY_ALIGNMENT; }

// The arrays of `capacity` characters laid out in one block: text, points, characters, unions.
struct Layout {
  size_t points, chars, unions, total;
};

Layout layout_for(long capacity) {
  auto n = static_cast<size_t>(capacity);
  Layout at = {};
  at.points = rounded(n * sizeof(WCHAR));
  at.chars = at.points + rounded((n + 1) * sizeof(KnownPoint));
  at.unions = at.chars + rounded(n * sizeof(MCHAR));
  at.total = at.unions + n * sizeof(RECT);
  return at;
}

void release(LineMemory* memory) {
  if (memory == nullptr || --memory->references > 0) return;
  qvl_delete(memory->storage);
  memory->~LineMemory();
  qvl_delete(memory);
}

LineMemory* new_memory() {
  void* block = qvl_new(sizeof(LineMemory));
  if (block == nullptr) return nullptr;
  auto* memory = new (block) LineMemory;
  memory->references = 1;
  return memory;
}

// Room for `count` characters and a quarter more (a line that grows by a letter is not copied
// at every letter); what is known is copied over. False when memory runs out.
bool make_room(LineMemory& memory, long count) {
  if (count <= memory.capacity) return true;
  long capacity = memory.capacity + memory.capacity / 2;
  if (capacity < count + count / 4) capacity = count + count / 4;
  if (capacity < FIRST_CAPACITY) capacity = FIRST_CAPACITY;
  Layout at = layout_for(capacity);
  if (at.total > 0x7FFFFFF0) return false;
  void* storage = qvl_new(static_cast<unsigned>(at.total + ARRAY_ALIGNMENT - 1));
  if (storage == nullptr) return false;
  auto* block = static_cast<BYTE*>(storage) + (ARRAY_ALIGNMENT - reinterpret_cast<uintptr_t>(storage) % ARRAY_ALIGNMENT) % ARRAY_ALIGNMENT;
  auto* text = reinterpret_cast<WCHAR*>(block);
  auto* points = reinterpret_cast<KnownPoint*>(block + at.points);
  auto* chars = reinterpret_cast<MCHAR*>(block + at.chars);
  auto* unions = reinterpret_cast<RECT*>(block + at.unions);
  if (memory.count > 0) {
    memcpy(text, memory.text, static_cast<size_t>(memory.count) * sizeof(WCHAR));
    memcpy(points, memory.points, static_cast<size_t>(memory.count + 1) * sizeof(KnownPoint));
  }
  if (memory.made > memory.first) {
    size_t made = static_cast<size_t>(memory.made - memory.first);
    memcpy(chars + memory.first, memory.chars + memory.first, made * sizeof(MCHAR));
    memcpy(unions + memory.first, memory.unions + memory.first, made * sizeof(RECT));
  }
  qvl_delete(memory.storage);
  memory.storage = storage;
  memory.capacity = capacity;
  memory.text = text;
  memory.points = points;
  memory.chars = chars;
  memory.unions = unions;
  return true;
}

// The character begins where the one before it ends, on its row, and neither is empty.
bool goes_on_along_row(const RECT& before, const RECT& r) {
  return before.right > before.left && before.bottom > before.top && r.left == before.right &&
         r.right > r.left && r.top == before.top && r.bottom == before.bottom;
}

}  // namespace

void KnownLine::share(const KnownLine& other) {
  if (other.memory_ == memory_) return;
  forget();
  if (other.memory_ == nullptr) return;
  memory_ = other.memory_;
  ++memory_->references;
}

void KnownLine::forget() {
  release(memory_);
  memory_ = nullptr;
}

LineMemory* KnownLine::begin(long count) {
  if (memory_ != nullptr && memory_->in_use) forget();
  if (memory_ == nullptr) memory_ = new_memory();
  if (memory_ == nullptr) return nullptr;
  if (!make_room(*memory_, count)) {
    forget();
    return nullptr;
  }
  memory_->in_use = true;
  ++memory_->references;
  return memory_;
}

void KnownLine::done(LineMemory* memory) {
  if (memory == nullptr) return;
  memory->in_use = false;
  release(memory);
}

void make_line_characters(LineMemory& memory, long skip, long count, const MCHAR& look, long height, long stand_in) {
  long kept = skip;
  if (memory.made > skip && memory.height == height && memcmp(&memory.look, &look, sizeof look) == 0) {
    kept = memory.made;
    if (memory.stand_in != stand_in && memory.first_stand_in < kept) kept = memory.first_stand_in;
  }
  // Made again from a position with a point of its own.
  const KnownPoint* points = memory.points;
  while (kept > skip && points[kept].state != KNOWN_POINT_AT) --kept;
  long first_stand_in = kept > skip && memory.first_stand_in < kept ? memory.first_stand_in : count;
  // A break among the kept characters stays; a later one is looked for again.
  long row_break = kept > skip && memory.row_break < kept ? memory.row_break : count;
  POINT at = points[kept].at;
  RECT union_so_far = kept > skip ? memory.unions[kept - 1] : RECT{};
  MCHAR* out = memory.chars + kept;
  fill_mchars(out, static_cast<int>(count - kept), look);
  for (long i = kept; i < count; ++i, ++out) {
    const KnownPoint& next = points[i + 1];
    bool has_next = next.state == KNOWN_POINT_AT;
    bool reaches = has_next && next.at.x >= at.x;
    long right = reaches ? next.at.x : at.x + stand_in;
    if (!reaches && first_stand_in == count) first_stand_in = i;
    RECT r = normalised(at.x, at.y, right, at.y + height);
    out->rect = r;
    out->ref_x = r.left;
    out->ref_y = r.bottom;
    out->code = out->displayed_code = memory.text[i];
    if (row_break == count && i > skip && !goes_on_along_row(out[-1].rect, r)) row_break = i;
    union_so_far = united(union_so_far, r);
    memory.unions[i] = union_so_far;
    at = has_next ? next.at : POINT{right, at.y};
  }
  memory.made = count;
  memory.look = look;
  memory.height = height;
  memory.stand_in = stand_in;
  memory.first_stand_in = first_stand_in;
  memory.row_break = row_break;
}
