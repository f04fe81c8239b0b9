// Part records: the pieces a window draws itself, as pseudo windows under its record.
#include <wchar.h>

#include "applications.h"
#include "control_state.h"
#include "heap_strings.h"
#include "window_tree.h"
#include "wininfo.h"

namespace {

const WCHAR* const part_class_names[] = {
    nullptr,
    u"Quorvel Title bar",
    u"Quorvel Menu bar",
    u"Quorvel Vertical scroll bar",
    u"Quorvel Horizontal scroll bar",
    u"Quorvel Grip",
    u"Quorvel Button",
    u"Quorvel Tab",
    u"Quorvel Tree Item",
    u"Quorvel List Item",
    u"Quorvel Checkbox",
    u"Quorvel Client Area",
    u"Quorvel Sheet",
    u"Quorvel Radio",
    u"Quorvel Menu Item",
};

DWORD part_counter = 0;

// A part without a control id gets one made from a running number, its class name and text.
DWORD generated_control_id(const WCHAR* class_name, const WCHAR* text) {
  DWORD id = ++part_counter;
  for (const WCHAR* s : {class_name, text})
    for (; s != nullptr && *s != 0; ++s) id = id * 5 + *s;
  return id;
}

// The box and kind of a part's region as read once; kind 0 while none was read.
struct CutRegion {
  RECT box;
  int kind;
};

// The pixels two rectangles share, {0, 0, 0, 0} when none.
RECT shared_rectangle(const RECT& a, const RECT& b) {
  RECT shared = {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                 a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (shared.left >= shared.right || shared.top >= shared.bottom) shared = {0, 0, 0, 0};
  return shared;
}

// The part's region: its rectangle cut to the display and to its window's region; the client
// region is the same. 1 when nothing of it is left, 2 when a region cannot be made.
DWORD cut_part_region(WININFO* part, const WININFO* parent, CutRegion* cut) {
  *cut = {{0, 0, 0, 0}, 0};
  RECT r = part->window_rect;
  const RECT& display = display_rectangle();
  if (!IsRectEmpty(&display) && !IntersectRect(&r, &r, &display)) return 1;
  RECT box = {0, 0, 0, 0};
  int kind = 0;
  RECT parent_box;
  bool parent_is_rectangle = parent != nullptr && parent->window_region != nullptr &&
                             GetRgnBox(parent->window_region, &parent_box) == SIMPLEREGION;
  if (parent_is_rectangle) {
    // The window's region is one rectangle (a list box's items, a toolbar's buttons): the cut
    // is the rectangles' shared part, made as a region once.
    box = shared_rectangle(r, parent_box);
    part->window_region = CreateRectRgnIndirect(&box);
    if (part->window_region == nullptr) return 2;
    kind = box.right > box.left ? SIMPLEREGION : NULLREGION;
  } else {
    part->window_region = CreateRectRgnIndirect(&r);
    if (part->window_region == nullptr) return 2;
    if (parent != nullptr && parent->window_region != nullptr)
      CombineRgn(part->window_region, part->window_region, parent->window_region, RGN_AND);
    kind = GetRgnBox(part->window_region, &box);
  }
  // A one-rectangle region is its box: a new rectangle region copies it in one call.
  part->client_region = kind == SIMPLEREGION ? CreateRectRgnIndirect(&box) : copy_region(part->window_region);
  if (part->client_region == nullptr) return 2;
  *cut = {box, kind};
  return kind == NULLREGION ? 1 : 0;
}

// The part's location from its region, as copy_loc does, with the box already read.
void locate_part(WININFO* part, const RECT* rectangle, const CutRegion& cut) {
  if (part->window_region == nullptr) {
    init_loc(&part->loc, rectangle);
  } else if (cut.kind == 0) {
    copy_loc(&part->loc, part->window_region);
  } else {
    part->loc.rectangle = cut.box;
    part->loc.region = cut.kind == COMPLEXREGION ? copy_region(part->window_region) : nullptr;
  }
}

}  // namespace

const WCHAR* part_class_name(DWORD kind) { return kind <= 14 ? part_class_names[kind] : nullptr; }

WININFO* add_part_record(WININFO* parent, const RECT* rectangle, DWORD part_flags,
                         const WCHAR* text) {
  auto* part = new WININFO(parent, parent != nullptr ? parent->map_count : 0);
  if (part == nullptr) return nullptr;
  part->window_flags = part_flags & ~WIN_REAL;
  if ((part_flags & WIN_PART_KIND) == PART_CLIENT_AREA && parent != nullptr)
    part->window = parent->window;
  if (parent != nullptr) {
    part->client_origin = parent->client_origin;
    part->dialog_units[0] = parent->dialog_units[0];
    part->dialog_units[1] = parent->dialog_units[1];
    part->map = parent->map;
    hold_process_entry(parent->process);
    part->process = parent->process;
    part->application = use_process_entry(parent->application);
  }
  part->window_rect = *rectangle;
  CutRegion cut;
  part->result = cut_part_region(part, parent, &cut);
  locate_part(part, rectangle, cut);
  NewString_CopyNULL(&part->class_name, part_class_name(part->part_kind()));
  NewString_CopyNULL(&part->window_text, text != nullptr ? text : u"");
  part->relation = RELATION_CHILD;
  read_control_state(part, rectangle);
  if (part->control_id == 0) part->control_id = generated_control_id(part->class_name, text);
  return part;
}
