#include "sort_buffer.h"

#include <stdlib.h>

#include "area.h"

namespace {

constexpr int SORT_BUFFER_STEP = 64;

const RECT& sort_rect(const Area* area, bool screen_bounds) {
  return screen_bounds ? area->links[3].bounds : area->loc.rectangle;
}

}  // namespace

SortBuffer::~SortBuffer() { free(items); }

int SortBuffer::append(Area* area) {
  if (count == capacity) {
    void* grown = realloc(items, sizeof(Area*) * (capacity + SORT_BUFFER_STEP));
    if (grown == nullptr) return 0;
    items = static_cast<Area**>(grown);
    capacity += SORT_BUFFER_STEP;
  }
  items[count++] = area;
  return 1;
}

void SortBuffer::sort_by_top_left(bool screen_bounds) {
  // Insertion sort: stable, so areas at the same place keep their tree order.
  for (int i = 1; i < count; ++i) {
    Area* moving = items[i];
    const RECT& r = sort_rect(moving, screen_bounds);
    int j = i;
    for (; j > 0; --j) {
      const RECT& o = sort_rect(items[j - 1], screen_bounds);
      if (o.top < r.top || (o.top == r.top && o.left <= r.left)) break;
      items[j] = items[j - 1];
    }
    items[j] = moving;
  }
}
