#include "unchanged_paints.h"

#include <string.h>

#include <algorithm>
#include <atomic>

#include <drawing_records.h>

#include "caret_regions.h"
#include "characters.h"
#include "container.h"
#include "content_operations.h"
#include "damaged_region.h"
#include "model_object.h"
#include "model_root.h"
#include "record_appliers.h"
#include "solid.h"
#include "text_styles.h"
#include "rect_intersection.h"

namespace {

// Text rows this far above and below a paint's area count as its own: a fill deletes the
// characters whose row lies inside it, a text replaces those its glyphs overlap on its row, and
// embossed text moves by one.
constexpr int ROW_MARGIN = 2;
constexpr int MOST_CHARACTERS = 1024;
constexpr int MOST_OBJECTS = 256;

// A style as the detection reads it (all zero for a character without one).
struct HELD_STYLE {
  const void* font;
  int points, style_bits, weight, height, ascent;
  DWORD colour, background;
};

// A character as the detection reads it: place, codes, and its style, held once for all the
// characters of the area that share it (an index into HELD_CONTENT::styles).
struct HELD_CHARACTER {
  int anchor_x, row, advance, left;
  DWORD code, drawn_code;
  int style;
};

struct HELD_OBJECT {
  int list;  // 0 the main list, 1 the overlay
  int left, top, right, bottom;
  uint32_t colour;
};

// The objects in one order whatever the lists' order (the order given inline, as a type).
struct BEFORE_IN_ORDER {
  bool operator()(const HELD_OBJECT& a, const HELD_OBJECT& b) const {
    if (a.list != b.list) return a.list < b.list;
    if (a.top != b.top) return a.top < b.top;
    if (a.left != b.left) return a.left < b.left;
    if (a.bottom != b.bottom) return a.bottom < b.bottom;
    if (a.right != b.right) return a.right < b.right;
    return a.colour < b.colour;
  }
};

void sort_objects(HELD_OBJECT* objects, int count) {
  std::sort(objects, objects + count, BEFORE_IN_ORDER{});
}

bool same_object(const HELD_OBJECT& a, const HELD_OBJECT& b) {
  return a.list == b.list && a.left == b.left && a.top == b.top && a.right == b.right &&
         a.bottom == b.bottom && a.colour == b.colour;
}

bool same_style(const HELD_STYLE& a, const HELD_STYLE& b) {
  return a.font == b.font && a.points == b.points && a.style_bits == b.style_bits &&
         a.weight == b.weight && a.height == b.height && a.ascent == b.ascent &&
         a.colour == b.colour && a.background == b.background;
}

HELD_STYLE held_style(const Base_text* style) {
  if (style == nullptr) return HELD_STYLE{nullptr, 0, 0, 0, 0, 0, 0, 0};
  return HELD_STYLE{style->font,   style->points, style->style_bits, style->weight,
                    style->height, style->ascent, style->colour,     style->background};
}

bool same_place_and_codes(const Character* c, const HELD_CHARACTER& held) {
  return c->anchor_x == held.anchor_x && c->row == held.row && c->advance == held.advance &&
         c->left == held.left && c->code == held.code && c->drawn_code == held.drawn_code;
}

// What the model holds in and around an area; `known` is false when something there is not
// compared (an object other than a solid, a caret region, more than there is room for).
struct HELD_CONTENT {
  HELD_CHARACTER characters[MOST_CHARACTERS];
  int character_count;
  // The styles of the characters, each once, with the model's style it was read from (alive
  // while the area is held; no more styles than characters).
  HELD_STYLE styles[MOST_CHARACTERS];
  const Base_text* style_sources[MOST_CHARACTERS];
  int style_count;
  HELD_OBJECT objects[MOST_OBJECTS];
  int object_count;
  bool known;
};

struct PAINT_WATCH {
  bool chain = false;      // paints watched since the model was last clean
  bool unchanged = false;  // every paint of the chain so far left what it drew on as it was
  bool painting = false;   // a watched paint is under way (since the last quiet point)
  bool region_was_null = false;
  RECT area{};             // where the paint under way draws
};

PAINT_WATCH watch;
HELD_CONTENT before;
HELD_CONTENT after;  // only its objects are used
std::atomic<DWORD> taken{0};  // chains forgotten

// Grows `bounds` over `rect` (inline: every record of a watched batch adds one).
void grow(RECT& bounds, const RECT& rect) {
  if (rect.left < bounds.left) bounds.left = rect.left;
  if (rect.top < bounds.top) bounds.top = rect.top;
  if (rect.right > bounds.right) bounds.right = rect.right;
  if (rect.bottom > bounds.bottom) bounds.bottom = rect.bottom;
}

// An empty or inverted rectangle draws nothing in the model and adds nothing.
void add_rect(RECT& bounds, bool& any, const RECT& rect) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) return;
  if (!any) bounds = rect;
  else grow(bounds, rect);
  any = true;
}

// Where the surfaces of one batch lie: the last surface looked up is kept for the batch's next
// records, which mostly name the same one (nothing is applied while the batch is read).
struct BATCH_TARGETS {
  DWORD surface = 0;
  bool known = false;
  bool on_display = false;
  RECORD_TARGET target{};
};

// Where a surface lies on the display; false for one off the display.
bool display_target(BATCH_TARGETS& targets, DWORD surface, RECORD_TARGET* target) {
  if (!targets.known || targets.surface != surface) {
    targets.surface = surface;
    targets.known = true;
    targets.on_display = display != nullptr && find_record_target(surface, &targets.target) &&
                         targets.target.container == display;
  }
  *target = targets.target;
  return targets.on_display;
}

// The display rectangle a fill or text record draws in; false for one off the display.
bool record_rect(BATCH_TARGETS& targets, int16_t type, const uint8_t* record, size_t length,
                 RECT* rect) {
  if (type == OSM_MSG_FILL && length >= sizeof(OSM_FILL_MSG)) {
    OSM_FILL_MSG fill;
    memcpy(&fill, record, sizeof fill);
    RECORD_TARGET target;
    if (!display_target(targets, fill.destination, &target)) return false;
    *rect = RECT{fill.left + target.dx, fill.top + target.dy, fill.left + fill.width + target.dx,
                 fill.top + fill.height + target.dy};
    return true;
  }
  if (type == OSM_MSG_TEXT && length >= sizeof(OSM_TEXT_MSG)) {
    OSM_TEXT_MSG text;
    memcpy(&text, record, sizeof text);
    RECORD_TARGET target;
    if (!display_target(targets, text.destination, &target)) return false;
    int top = text.baseline - text.ascent;
    *rect = RECT{text.clip_left + target.dx, top + target.dy, text.visible_right + target.dx,
                 top + text.height + 1 + target.dy};
    RECT row{rect->left, text.baseline + target.dy, rect->right, text.baseline + target.dy + 1};
    grow(*rect, row);
    return true;
  }
  return false;
}

// The bounds of a batch made only of fills and texts on the display; false for any other.
bool batch_area(const uint8_t* records, size_t bytes, RECT* bounds) {
  BATCH_TARGETS targets;
  bool any = false;
  for (size_t offset = 0; offset < bytes;) {
    size_t length = osm_message_length(records + offset, bytes - offset);
    if (length == 0 || length > bytes - offset) return false;
    int16_t type;
    memcpy(&type, records + offset, sizeof type);
    if (type != OSM_MSG_STRING && type != OSM_MSG_ADVANCES) {
      RECT rect;
      if (!record_rect(targets, type, records + offset, length, &rect)) return false;
      add_rect(*bounds, any, rect);
    }
    offset += length;
  }
  return any;
}

bool model_clean() {
  if (display == nullptr) return false;
  return display->change_bits == 0 && display->objects.change_bits == 0 &&
         display->overlay.change_bits == 0 && display->characters.change_bits == 0 &&
         display->pending_count == 0 && damage_is_empty();
}

// The index of the style among those held, added when new (neighbouring characters mostly
// share the last one held).
int hold_style(HELD_CONTENT& held, const Base_text* style) {
  for (int i = held.style_count - 1; i >= 0; --i)
    if (held.style_sources[i] == style) return i;
  held.style_sources[held.style_count] = style;
  held.styles[held.style_count] = held_style(style);
  return held.style_count++;
}

// Calls `take` with each character on the area's rows, in row and anchor order, until it
// returns false; false then.
template <typename Take>
bool each_character(const RECT& area, Take take) {
  CharacterList& list = display->characters;
  if (!list.has_rows()) return true;
  int first = area.top - ROW_MARGIN < 0 ? 0 : area.top - ROW_MARGIN;
  int end = area.bottom + ROW_MARGIN > list.height + 1 ? list.height + 1 : area.bottom + ROW_MARGIN;
  for (int row = first; row < end; ++row)
    for (const Character* c = list.rows[row]; c != nullptr; c = c->next)
      if (!take(c)) return false;
  return true;
}

void hold_characters(HELD_CONTENT& held, const RECT& area) {
  held.style_count = 0;
  held.known = each_character(area, [&held](const Character* c) {
    if (held.character_count == MOST_CHARACTERS) return false;
    held.characters[held.character_count++] = HELD_CHARACTER{
        c->anchor_x, c->row, c->advance, c->left, c->code, c->drawn_code, hold_style(held, c->style)};
    return true;
  });
}

// Whether the characters on the area's rows are those held, stopping at the first that is not.
// A model style found equal to a held one is not compared again for the next characters that
// pair the two.
bool characters_as_held(const HELD_CONTENT& held, const RECT& area) {
  int next = 0;
  const Base_text* matched_source = nullptr;
  int matched_style = -1;
  bool same = each_character(area, [&](const Character* c) {
    if (next == held.character_count) return false;
    const HELD_CHARACTER& wanted = held.characters[next++];
    if (!same_place_and_codes(c, wanted)) return false;
    if (c->style == matched_source && wanted.style == matched_style) return true;
    if (!same_style(held_style(c->style), held.styles[wanted.style])) return false;
    matched_source = c->style;
    matched_style = wanted.style;
    return true;
  });
  return same && next == held.character_count;
}

// Objects touching the area count too: a fill joins its neighbours of the same colour.
void hold_objects(HELD_CONTENT& held, const ObjectList& list, int which, const RECT& area) {
  RECT near{area.left - 1, area.top - 1, area.right + 1, area.bottom + 1};
  for (const Object* o = list.first; o != nullptr; o = o->next) {
    if (!rects_meet(o->rect(), near)) continue;
    if (o->kind() != OBJECT_KIND_SOLID || held.object_count == MOST_OBJECTS) {
      held.known = false;
      return;
    }
    held.objects[held.object_count++] =
        HELD_OBJECT{which, o->left, o->top, o->right, o->bottom, static_cast<const Solid*>(o)->colour};
  }
}

bool caret_meets(const RECT& area) {
  for (const crsr_rgn* caret = display->carets; caret != nullptr; caret = caret->next)
    if (rects_meet(caret->rect, area)) return true;
  return false;
}

void hold_objects(HELD_CONTENT& held, const RECT& area) {
  held.object_count = 0;
  hold_objects(held, display->objects, 0, area);
  hold_objects(held, display->overlay, 1, area);
  sort_objects(held.objects, held.object_count);
}

void hold(HELD_CONTENT& held, const RECT& area) {
  held.character_count = 0;
  held.known = !caret_meets(area);
  if (held.known) hold_characters(held, area);
  if (held.known) hold_objects(held, area);
}

// Whether the model holds in the area what `held` took from it; the characters are compared
// first, as they are read, so that a changed row ends the comparison there.
bool still_held(const HELD_CONTENT& held, const RECT& area) {
  if (!held.known || caret_meets(area) || !characters_as_held(held, area)) return false;
  after.known = true;
  hold_objects(after, area);
  if (!after.known || after.object_count != held.object_count) return false;
  for (int i = 0; i < held.object_count; ++i)
    if (!same_object(after.objects[i], held.objects[i])) return false;
  return true;
}

// Merges the pending fills and joins the display's changed lists, gathering their change bits
// into the display's, as the tidying after a batch does (Amalgamate_containers): both sides
// are then compared joined, and the tidying finds nothing left to do.
void join_display() {
  flush_pending_fills(display);
  for (ObjectList* list : {&display->objects, &display->overlay}) {
    if ((list->change_bits & 1) == 0) continue;
    display->change_bits |= list->change_bits;
    list->BuildIndexes();
    list->Join();
  }
}

void begin_paint(const RECT& area) {
  if (!watch.chain) {
    if (!model_clean()) return;
    watch.chain = true;
    watch.unchanged = true;
    watch.region_was_null = damaged_region == nullptr;
  }
  watch.painting = true;
  watch.area = area;
  hold(before, area);
  if (!before.known) watch.unchanged = false;
}

}  // namespace

void watch_fetched_paint(const uint8_t* records, size_t bytes) {
  if (watch.chain && !watch.unchanged) return;
  RECT area{};
  if (!batch_area(records, bytes, &area)) {
    paint_watch_lost();
    return;
  }
  if (!watch.painting) begin_paint(area);
  else if (!rect_holds(watch.area, area)) watch.unchanged = false;
}

void paint_watch_lost() { watch.unchanged = false; }

void forget_paint_watch() { watch = PAINT_WATCH{}; }

void paint_watch_quiet_point() {
  if (!watch.painting) return;
  watch.painting = false;
  if (!watch.unchanged || display == nullptr) return;
  join_display();
  if (!still_held(before, watch.area)) watch.unchanged = false;
}

namespace {

// A chain under watch whose paints have all ended and drew what the model held.
bool chain_unchanged() { return watch.chain && watch.unchanged && !watch.painting && display != nullptr; }

}  // namespace

int osm_paint_chain_unchanged(void) { return chain_unchanged() ? 1 : 0; }

int osm_end_paint_chain(int forget) {
  bool unchanged = chain_unchanged();
  watch.chain = false;
  watch.unchanged = false;
  if (!unchanged) return 0;
  if (forget == 0) return 1;
  if (watch.region_was_null) DeleteDamagedRegions();
  else ClearDamagedRegions();
  display->change_bits = 0;
  display->objects.change_bits = 0;
  display->overlay.change_bits = 0;
  display->characters.change_bits = 0;
  ++taken;
  return 1;
}

DWORD osm_unchanged_paints_forgotten(void) { return taken.load(); }
