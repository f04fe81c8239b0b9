// The segment pass, over the line orders: menus are numbered, spin controls join the fields
// beside them on their line, colour swatches are named, an edit field that fills a list or
// control makes it an edit field, and areas with hook actions are chained in the situation.
#include "area_tree.h"
#include "colour_names.h"
#include "detect_filter.h"
#include "detection_stages.h"
#include "mstring.h"
#include "situation.h"
#include "tree_fixups.h"

namespace {

constexpr DWORD RESULT_EDIT_INSIDE = 64;
constexpr DWORD FLAG_IGNORE_SCROLL = 0x1000000;
constexpr DWORD FLAG2_TARGET_BIT_6 = 0x80000000;
constexpr DWORD FLAG2_HOOK_ACTIONS = 0x10 | 0x20;
constexpr DWORD NO_COLOUR = 0xFE000000;
// How near a field's edge a spin control or an edit field must reach.
constexpr long NEAR_EDGE = 6;
constexpr int SEGMENTS = 0;
constexpr int COLOUR_NAME_ROOM = 64;

bool is_field(const Area* area) {
  return area->type == LISTBOX || area->type == CONTROL || area->type == EDIT;
}

BYTE& open_state(Area* area) { return area_state(area, AREA_STATE::open); }

// The field holds the spin's middle line and reaches it from the side given.
bool field_takes_spin(Area* field, const Area* spin, bool field_before) {
  if (field == nullptr || !is_field(field) || open_state(field) != 0) return false;
  const RECT& f = field->loc.rectangle;
  const RECT& s = spin->loc.rectangle;
  long middle = (s.top + s.bottom) / 2;
  if (f.top >= middle || f.bottom <= middle) return false;
  return field_before ? f.right > s.left - NEAR_EDGE : f.left < s.right + NEAR_EDGE;
}

void attach_spin(Area* spin) {
  if (spin->flags & AREA_FLAG_ATTACHED) return;
  Area* field = spin->prev_segment_on_line(SEGMENTS);
  if (!field_takes_spin(field, spin, true)) {
    field = spin->next_segment_on_line(SEGMENTS);
    if (!field_takes_spin(field, spin, false)) return;
  }
  open_state(field) = 2;
  spin->flags |= AREA_FLAG_ATTACHED_HIDDEN;
  hide_subtree(spin);
}

DWORD number_items(Area* area, DWORD count) {
  for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area()) {
    if (c->type == ITEM) c->value_struct[0] = ++count;
    count = number_items(c, count);
  }
  return count;
}

// The menu's items in tree order; a menu of one item or none numbers its segments instead.
void number_menu(Area* menu) {
  DWORD count = number_items(menu, 0);
  if (count <= 1) {
    count = 0;
    for (Area* s = menu->links[SEGMENTS].first_child; s != nullptr; s = s->links[SEGMENTS].next)
      s->value_struct[0] = ++count;
  }
  menu->value_struct[0] = count;
}

// "00FF00": red, green and blue of a colour held as 0x00BBGGRR.
void colour_digits(DWORD colour, WCHAR* text) {
  static const char digits[] = "0123456789ABCDEF";
  BYTE parts[3] = {BYTE(colour & 0xFF), BYTE((colour >> 8) & 0xFF), BYTE((colour >> 16) & 0xFF)};
  for (int i = 0; i < 3; ++i) {
    text[2 * i] = digits[parts[i] >> 4];
    text[2 * i + 1] = digits[parts[i] & 0xF];
  }
  text[6] = 0;
}

void name_swatch(Area* control) {
  DWORD colour = control->value_struct[0];
  if (control->first_child != nullptr || colour == NO_COLOUR) return;
  if (control->text != nullptr && control->text->length != 0) return;
  WCHAR name[COLOUR_NAME_ROOM] = {};
  const DETECTION_STAGES& stages = detection_stages();
  if (stages.prompt_text == nullptr ||
      stages.prompt_text(prompt_from_colour(colour), name, COLOUR_NAME_ROOM) == 0 || name[0] == 0)
    colour_digits(colour, name);
  name[COLOUR_NAME_ROOM - 1] = 0;
  make_text(control, &control->text, name, 1);
  control->flags |= AREA_FLAG_FORCE_LABEL;
}

DWORD filter_detectors(const Area* area) {
  return area->filter != nullptr ? area->filter->record.detector : 0;
}

// A list or control whose edit field fills its height is an edit field.
bool becomes_edit(Area* area) {
  const RECT& r = area->loc.rectangle;
  for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area()) {
    if (c->type != EDIT) continue;
    const RECT& e = c->loc.rectangle;
    if (e.top < r.top + NEAR_EDGE && e.bottom > r.bottom - NEAR_EDGE &&
        (filter_detectors(c) & DETECTOR_DOM_BIT) == 0) {
      c->SetType(CONTAINER);
      area->SetType(EDIT);
      return true;
    }
  }
  return false;
}

DWORD segment_area(Area* area, Situation* situation) {
  DWORD results = 0;
  for (Area* s = area->links[SEGMENTS].first_child; s != nullptr; s = s->links[SEGMENTS].next) {
    s->flags |= area->flags & FLAG_IGNORE_SCROLL;
    s->flags2 |= area->flags2 & FLAG2_TARGET_BIT_6;
    results |= segment_area(s, situation);
    BYTE layout = area_state(s, AREA_STATE::key_layout);
    if (layout != 0) area_state(area, AREA_STATE::key_layout) = layout;
  }
  switch (area->type) {
    case MENU: number_menu(area); break;
    case SPIN: attach_spin(area); break;
    case EDIT: results |= RESULT_EDIT_INSIDE; break;
    case CONTROL: name_swatch(area); break;
    default: break;
  }
  if ((area->type == LISTBOX || area->type == CONTROL) && (results & RESULT_EDIT_INSIDE) &&
      becomes_edit(area))
    results &= ~RESULT_EDIT_INSIDE;
  if (area->flags2 & FLAG2_HOOK_ACTIONS) {
    area->next_action_area = situation->action_areas;
    situation->action_areas = area;
  }
  return results;
}

}  // namespace

void segment_pass(Situation* situation) {
  if (situation->root != nullptr) segment_area(situation->root, situation);
}
