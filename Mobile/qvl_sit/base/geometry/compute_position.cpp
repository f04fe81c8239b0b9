// Scrolling arithmetic: the start of a visible span that brings a target interval into view.
#include "compute_position.h"

namespace {

long rounded_down(long value, long step, long origin) {
  if (step <= 1) return value;
  long from_origin = value - origin;
  long steps = from_origin / step;
  if (from_origin % step != 0 && from_origin < 0) --steps;
  return origin + steps * step;
}

}  // namespace

long ComputePosition(long view_start, long view_end, long target_start, long target_end,
                     long margin_before, long margin_after, long lowest, long highest, long step,
                     long origin) {
  long length = view_end - view_start;
  long first = target_start - margin_before;
  long last = target_end + margin_after;
  long start = view_start;
  if (first < view_start || last - first > length)
    start = first;
  else if (last > view_end)
    start = last - length;
  if (start == view_start) return view_start;
  start = rounded_down(start, step, origin);
  if (start > highest) start = highest;
  if (start < lowest) start = lowest;
  return start;
}
