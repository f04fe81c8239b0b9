// The situation's sort buffer: a growable array of areas reused by every collection of the
// layout and label stages. When it cannot grow, a collection ends with what it holds.
#pragma once

class Area;

struct SortBuffer {
  SortBuffer() = default;
  ~SortBuffer();
  SortBuffer(const SortBuffer&) = delete;
  SortBuffer& operator=(const SortBuffer&) = delete;

  // Appends the area, growing by 64 entries when full; 0 when the buffer cannot grow.
  int append(Area* area);
  // Sorts the held areas by top, then left, of their locations (or of their order-3 bounds).
  void sort_by_top_left(bool screen_bounds);

  Area** items = nullptr;
  int capacity = 0;
  int count = 0;
};
