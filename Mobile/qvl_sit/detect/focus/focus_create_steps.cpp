// The tests and create steps the focus-rule families share: size limits, the raster-operation
// test, regions, highlight bars made from a region, and the caret check that keeps an inverted
// caret from becoming a region.
#include <rectangles.h>
#include <rop_classes.h>

#include <new>

#include "area.h"
#include "caret_regions.h"
#include "detection_thread.h"
#include "focus_classes.h"
#include "focus_rule_searches.h"
#include "model_root.h"
#include "rect_compare.h"
#include "situation.h"

namespace {

constexpr DWORD REGION_BAR_CONFIDENCE = 50;
constexpr DWORD CARET_TIMER_FALLBACK_MS = 10;
constexpr BYTE ANY_INVERTING = 0x80;

// Starts the detection window's caret timer for when the caret regions will have expired.
void start_caret_timer() {
  long elapsed = static_cast<long>(GetTickCount() - cycle.last_detect_tick);
  long remaining = static_cast<long>(cycle.caret_period) - elapsed;
  UINT wait = remaining > 0 ? static_cast<UINT>(remaining) : CARET_TIMER_FALLBACK_MS;
  cycle.caret_timer_on = SetTimer(ReceiveWnd, CARET_TIMER, wait, nullptr);
}

}  // namespace

bool within_size_limits(const location* where, WORD min_height, WORD max_height,
                        WORD min_width, WORD max_width) {
  long height = where->rectangle.bottom - where->rectangle.top;
  long width = where->rectangle.right - where->rectangle.left;
  if (height < min_height || width < min_width) return false;
  if (max_height != 0 && height > max_height) return false;
  return max_width == 0 || width <= max_width;
}

bool rop_passes(BYTE rop_type, BYTE rule_rop, DWORD candidate_rop, bool colour_ok) {
  BYTE rop_class = rop_class_of(static_cast<BYTE>(candidate_rop));
  if (rop_type == ANY_INVERTING) return (rop_class & ROP_XORS_DESTINATION) != 0;
  if (rop_type != 0) return rop_class == rop_type;
  return static_cast<BYTE>(candidate_rop) == rule_rop && colour_ok;
}

bool nearly_equal(const RECT* a, const RECT* b) { return rects_near(a, b, 2) != FALSE; }

bool area_allows_foci(const Area* area, DWORD kind_bit) {
  return area != nullptr && (area->type_info->focus_kinds & kind_bit) != 0;
}

void add_focus_region(const location* where, Area* area, Situation* situation) {
  new (std::nothrow) FocusRegion(where, area, &situation->focus_regions);
}

void add_bar_from_region(const location* where, Area* area, Situation* situation) {
  crsr_rgn* region = new_crsr_rgn(&where->rectangle, detect_time);
  if (region == nullptr) return;
  OSMBeamFocus bar(region, region, nullptr);
  bar.area = area;
  bar.object_area = innermost_area(area, &bar.loc);
  auto* copy = new OSMBeamFocus(&bar, &situation->foci);
  if (copy != nullptr) {
    copy->first_region = copy->last_region = nullptr;
    copy->confidence = REGION_BAR_CONFIDENCE;
    copy->state |= FOCUS_FROM_REGION;
  }
  delete_crsr_rgn(region);
}

bool region_meets_shown_focus(const RECT* rect, Situation* situation) {
  for (auto* focus = static_cast<Focus*>(situation->foci.first); focus != nullptr;
       focus = focus->Next()) {
    if (!(focus->state & FOCUS_SHOWN)) continue;
    const RECT* shown = &focus->loc.rectangle;
    if (rect_compare_rect(shown, rect, 0) == 0) continue;
    if (!EqualRect(shown, rect) && shown->left == rect->left && cycle.caret_period != 0 &&
        cycle.caret_timer_on == 0)
      start_caret_timer();
    return true;
  }
  return false;
}
