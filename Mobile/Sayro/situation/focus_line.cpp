// The focus line: the text segment at the focus, its line as text runs, and where the focus
// lies in it (segment index, caret index, the position inside a column gap).
#include <new>

#include "area.h"
#include "focus.h"
#include "focus_analysis.h"
#include "focus_info.h"
#include "link_orders.h"
#include "mstring.h"
#include "text_runs.h"

namespace {

constexpr long CARET_SLACK = 3;  // pixels a caret may lie before a segment's first character
constexpr long GAP_SLACK = 6;    // pixels into a gap before a position counts

bool is_text_segment(const Area* area) {
  return is_text_level(area) && !(area->flags & AREA_FLAG_IGNORE_SORT);
}

bool overlap(const RECT& a, const RECT& b, RECT* out) {
  out->left = a.left > b.left ? a.left : b.left;
  out->right = a.right < b.right ? a.right : b.right;
  out->top = a.top > b.top ? a.top : b.top;
  out->bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
  return out->right > out->left && out->bottom > out->top;
}

// The left edge of the overlap, one pixel further in when it is wider than one pixel.
long overlap_x(const RECT& part) { return part.right - part.left > 1 ? part.left + 1 : part.left; }

long scaled(long offset, long width) {
  return width > 0 ? offset * 65535 / width : 0;
}

struct SegmentChoice {
  Area* left = nullptr;
  long left_distance = 0;
  Area* right = nullptr;
  long right_distance = 0;
};

// Children before siblings, below `top`.
Area* next_in_tree(Area* area, Area* top) {
  if (area->first_child_area() != nullptr) return area->first_child_area();
  for (Area* a = area; a != nullptr && a != top; a = a->parent_area())
    if (a->next_area() != nullptr) return a->next_area();
  return nullptr;
}

bool line_compares(Area* segment, const location* where) {
  return rect_compare_loc(&segment->loc.rectangle, where, 0) != 0;
}

// The segment index of the focus in the text segment (-1 before its first character).
long segment_index_of(const FocusInfo* info, const Area* segment, const location* where) {
  const MSTRING* text = segment->text;
  if (text == nullptr) return 0;
  bool right_to_left = text->direction == MSTRING_RIGHT_TO_LEFT;
  RECT width = info->focus_area != nullptr ? info->focus_area->loc.rectangle : segment->loc.rectangle;
  long x = 0;
  for (long i = 0; i < text->length; ++i) {
    const MCHAR* c = text->Get(i);
    RECT band = {width.left, c->ref_y, width.right, c->ref_y + 1};
    RECT part;
    if (!overlap(band, where->rectangle, &part)) continue;
    x = overlap_x(part);
    if (right_to_left ? c->ref_x > x : c->ref_x < x) continue;
    if (i != 0) return i;
    bool before = right_to_left ? x > c->rect.right + CARET_SLACK : x < c->rect.left - CARET_SLACK;
    return before ? -1 : 0;
  }
  return text->length;
}

DWORD gap_position_at(const TextRuns* runs, long caret, const location* where) {
  const MCHAR* c = runs->char_at(caret);
  RECT part;
  if (c->code != RUN_GAP || !overlap(c->rect, where->rectangle, &part)) return 0;
  long x = overlap_x(part);
  if (x - c->rect.left <= GAP_SLACK) return 0;
  return static_cast<DWORD>(scaled(x - c->rect.left, c->rect.right - c->rect.left));
}

}  // namespace

RECT text_band(const Area* segment) {
  const MSTRING* text = segment->text;
  RECT r = text != nullptr && !location_empty(&text->loc) ? text->loc.rectangle
                                                           : segment->loc.rectangle;
  long top = r.top + (r.bottom - r.top) * 4 / 3;
  if (text != nullptr && text->length > 0) top = text->Get(0)->ref_y;
  r.top = top;
  r.bottom = top + 1;
  return r;
}

Area* find_text_segment(Area* area, Focus* focus) {
  if (area == nullptr || focus == nullptr) return nullptr;
  const location* where = &focus->loc;
  const RECT& f = where->rectangle;
  SegmentChoice choice;
  for (Area* s = area; s != nullptr; s = next_in_tree(s, area)) {
    if (!is_text_segment(s)) continue;
    location band = {};
    RECT r = text_band(s);
    init_loc(&band, &r);
    int relation = loc_compare_loc(where, &band, 0);
    if (relation == 1 || relation == 3 || relation == 4) return s;
    if (r.top < f.top || r.bottom > f.bottom) continue;
    if (r.right <= f.left && (choice.left == nullptr || f.left - r.right < choice.left_distance)) {
      choice.left = s;
      choice.left_distance = f.left - r.right;
    }
    if (r.left >= f.right && (choice.right == nullptr || r.left - f.right < choice.right_distance)) {
      choice.right = s;
      choice.right_distance = r.left - f.right;
    }
  }
  if (choice.left == nullptr || choice.right == nullptr)
    return choice.left != nullptr ? choice.left : choice.right;
  if (choice.left_distance * 10 < choice.right_distance || line_compares(choice.left, where))
    return choice.left;
  if (line_compares(choice.right, where)) return choice.right;
  return choice.left;
}

void build_focus_line(FocusInfo* info) {
  Focus* focus = info->focus;
  if (focus == nullptr) return;
  Area* start = info->focus_area != nullptr &&
                        (info->focus_area == focus->area || info->focus_area == focus->object_area)
                    ? info->focus_area
                    : focus->area;
  Area* segment = find_text_segment(start, focus);
  delete info->text_runs;
  info->text_runs = nullptr;
  if (segment == nullptr) {
    info->line_start = nullptr;
    info->caret_index = 1;
    return;
  }
  info->text_segment = segment;
  int order = info->line_scope != 0 ? 1 : 0;
  info->line_start = segment->first_segment_on_line(order);
  if (info->line_start == nullptr) info->line_start = segment;
  auto* runs = new (std::nothrow) TextRuns;
  if (runs == nullptr) return;
  Area* scope = info->focus_area != nullptr ? info->focus_area : segment;
  runs->build_from_segments(info->line_start, scope, order, nullptr);
  info->text_runs = runs;
  info->gap_position = 0;
  if (info->focus_kind == FOCUS_KIND_TEXT) {
    info->segment_index = segment_index_of(info, segment, &focus->loc);
    info->caret_index = runs->set_cursor_in_area(segment, info->segment_index);
    info->gap_position = gap_position_at(runs, info->caret_index, &focus->loc);
    return;
  }
  info->caret_index = 0;
  if (info->focus_area != nullptr && text_kind_byte(info->focus_area) == 6 && runs->char_count > 0) {
    info->caret_index = runs->char_count;
    if (runs->code_at(runs->char_count - 1) == RUN_GAP) --info->caret_index;
  }
}
