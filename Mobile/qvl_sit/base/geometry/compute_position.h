// Scrolling arithmetic: the start of a visible span that brings a target interval into view.
#pragma once

// The new start of a visible span [view_start, view_end) so that the target interval
// [target_start, target_end) with `margin_before` and `margin_after` around it is visible:
// the smallest move that shows it (its start when it is longer than the span), rounded down to
// a multiple of `step` counted from `origin` (step 1 or less: no rounding), kept within
// [lowest, highest]. The view start itself when the target is already visible.
long ComputePosition(long view_start, long view_end, long target_start, long target_end,
                     long margin_before, long margin_after, long lowest, long highest, long step,
                     long origin);
