// The analysis of a focus info: stage 1 finds the focus area, stage 2 classifies the focus,
// builds its line and settles its location.
#include "focus_analysis.h"

#include "area.h"
#include "focus.h"
#include "focus_info.h"
#include "focus_stage_links.h"
#include "link_orders.h"
#include "text_runs.h"

namespace {

constexpr DWORD DOCUMENT_FOCUS_TYPE = 6;
constexpr DWORD CHECKABLE_CONTAINER_FLAG = 0x20;

bool inside(const location* what, const Area* area) {
  return loc_in_loc(what, &area->loc) != 0;
}

bool empty_rect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
bool zero_rect(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

bool is_one_of(AREA_TYPE type, std::initializer_list<AREA_TYPE> types) {
  for (AREA_TYPE t : types)
    if (t == type) return true;
  return false;
}

// A caret line or a one-pixel column at a character's left edge.
void set_column(location* where, const RECT& r) {
  RECT column = {r.left, r.top, r.left + 1, r.bottom};
  copy_loc(where, &column);
}

void classify_plain_focus(FocusInfo* c, Focus* f) {
  DWORD method_kind = focus_method_type(f->method);
  Area* area = c->focus_area;
  if (method_kind == FOCUS_CURSOR) {
    c->focus_kind = FOCUS_KIND_TEXT;
    if (!(f->state & FOCUS_CARET_ONLY)) build_focus_line(c);
  } else if (method_kind == FOCUS_ITEM && area != nullptr) {
    if (is_one_of(area->type, {ITEM, TAB, LINK, BUTTON, CHECKCONTROL, RADIOCONTROL, CHECKBOX, RADIO})) {
      c->focus_kind = FOCUS_KIND_CONTROL;
      c->control_area = area;
    } else if (is_one_of(area->type, {LISTBOX, TREE, CONTROL, LISTVIEW}) && sort_byte(area) != 0) {
      c->line_scope = sort_byte(area);
    }
  }
  copy_loc(&c->loc, &f->loc);
}

// For a reader-made focus: the character at the caret, one pixel wide.
void locate_at_caret_character(FocusInfo* c) {
  if (!location_unresolved(c) || c->text_runs == nullptr || !c->text_runs->has_runs()) return;
  const MCHAR* ch = c->text_runs->char_at(c->caret_index);
  if (ch->code == ' ' || empty_rect(ch->rect)) return;
  set_column(&c->loc, ch->rect);
}

void resolve_text_location(FocusInfo* c) {
  if (c->text_runs != nullptr && c->text_runs->has_runs()) {
    const MCHAR* ch = c->text_runs->char_at(c->caret_index);
    if (!zero_rect(ch->rect)) {
      set_column(&c->loc, ch->rect);
      return;
    }
  }
  if (c->line_start != nullptr) {
    copy_loc(&c->loc, &c->line_start->links[2].bounds);
    if (location_unresolved(c)) copy_loc(&c->loc, &c->line_start->loc);
  }
  if (location_unresolved(c) && c->focus_area != nullptr) copy_loc(&c->loc, &c->focus_area->loc);
}

void resolve_location(FocusInfo* c, Focus* f) {
  if (!location_empty(&f->loc)) {
    copy_loc(&c->loc, &f->loc);
  } else if (c->focus_kind == FOCUS_KIND_TEXT) {
    resolve_text_location(c);
  } else if (c->focus_kind == FOCUS_KIND_CONTROL) {
    for (Area* a = c->control_area; a != nullptr; a = a->parent_area()) {
      if (location_empty(&a->loc)) continue;
      copy_loc(&c->loc, &a->loc);
      break;
    }
  }
  if (!location_unresolved(c)) return;
  Area* areas[2] = {f->area, f->object_area};
  for (Area* a : areas) {
    if (a == nullptr || location_empty(&a->loc)) continue;
    copy_loc(&c->loc, &a->loc);
    return;
  }
}

}  // namespace

// The area bytes: the sort byte and the selection byte are the area's sort and selected
// states, the text kind byte its edit state (5 single line, 6 several lines).
BYTE sort_byte(const Area* area) { return area->states[static_cast<int>(AREA_STATE::sort)]; }
BYTE text_kind_byte(const Area* area) { return area->states[static_cast<int>(AREA_STATE::edit)]; }
BYTE selection_byte(const Area* area) {
  return area->states[static_cast<int>(AREA_STATE::selected)];
}
bool single_line(const Area* area) { return text_kind_byte(area) == 5; }

// Detection turns a check control or radio control that holds a drawn check box or radio
// button into a container flagged 0x20 by changing its type number alone: the area keeps the
// type record it was made with, which names its source.
bool is_checkable_container(const Area* area) {
  if (area == nullptr || area->type != CONTAINER || !(area->flags & CHECKABLE_CONTAINER_FLAG))
    return false;
  return area->type_info == &area_data[CHECKCONTROL] || area->type_info == &area_data[RADIOCONTROL];
}

Area* find_focus_object(Area* area, Focus* focus) {
  bool loose = (focus->state & (FOCUS_LOOSE | FOCUS_OWN_LOCATION)) != 0;
  Area* candidate = nullptr;
  for (Area* a = area; a != nullptr; a = a->parent_area()) {
    switch (a->type) {
      case GRAPHIC:
      case ANIMATION:
      case DRAWING:
        if (candidate == nullptr && (loose || inside(&focus->loc, a))) candidate = a;
        break;
      case TEXTLINK:
        if (candidate == nullptr) candidate = a;
        break;
      case TEXT:
        // FIXME: The focus's label mode and the link area of a text's first segment are not
        // named by the library yet; a text goes on upwards until they are.
        break;
      case CONTAINER:
        if (is_checkable_container(a)) {
          for (Area* child = a->first_child_area(); child != nullptr; child = child->next_area())
            if (child->type == CHECKBOX || child->type == RADIO) return child;
        }
        // A vertical group is the label analysis's grouping of controls with the heading lines
        // that label them, not an object shown on the screen; read as the focus object it says
        // none of its headings. A highlight on a heading (the reader menu's button rows above
        // its check boxes) goes on upwards, as it does where no group was made.
        if (a->flags & AREA_FLAG_VGROUP) break;
        if (loose || inside(&focus->loc, a)) return a;
        break;
      case ROOT:
        return a->first_child_area();
      case SCREEN:
        return a;
      case APPLICATION:
      case ALTTAB:
      case POPUP_DIALOG:
      case MENU:
      case POPUP_COMBO:
      case DOCUMENT:
      case TIP:
      case BALLOON:
        return candidate != nullptr ? candidate : a;
      case ITEM:
      case CHECKCONTROL:
      case RADIOCONTROL:
      case CHECKBOX:
      case RADIO:
        return a;
      default:
        if (loose || inside(&focus->loc, a)) return a;
        break;
    }
  }
  return candidate;
}

void locate_focus_area(FocusInfo* info, Situation* situation) {
  Focus* f = info->focus;
  if (f == nullptr) return;
  find_window_areas(info);
  Area* a = f->Determine_Control();
  bool from_control = a != nullptr;
  bool settled = false;
  if (!from_control) {
    if (situation != nullptr && info->top_window_area != nullptr)
      a = info->top_window_area->locate_smallest_object(&f->loc);
    if (a == nullptr) a = f->object_area != nullptr ? f->object_area : f->area;
    Area* window = info->window_area;
    if ((f->state & FOCUS_LOOSE) && focus_method_type(f->method) == FOCUS_ITEM &&
        window != nullptr && f->object_area == window &&
        (window->type == MENU || window->type == POPUP_COMBO)) {
      info->focus_area = window;
      settled = true;
    }
  }
  if (!settled) {
    if (from_control && f->CompareType() != DOCUMENT_FOCUS_TYPE)
      info->focus_area = a;
    else if (a != nullptr)
      info->focus_area = find_focus_object(a, f);
  }
  if (a != nullptr && a->type == TEXTLINK) info->control_area = a;
  if (info->focus_area == nullptr) info->focus_area = a;
}

bool location_unresolved(const FocusInfo* info) {
  const RECT& r = info->loc.rectangle;
  if (info->focus_kind == FOCUS_KIND_TEXT && r.left == r.right && r.bottom > r.top) return false;
  return location_empty(&info->loc) != 0;
}

void analyse_focus_info(FocusInfo* current, FocusInfo* second) {
  current->clear();
  second->clear();
  Focus* f = current->focus;
  if (f == nullptr) return;
  DWORD type = f->CompareType();
  if (type < READER_FOCUS_TYPES && type != DOCUMENT_FOCUS_TYPE) {
    classify_plain_focus(current, f);
  } else {
    // A reading cursor or control reader fills the info itself; where it leaves the location open, the
    // steps below resolve it.
    focus_stage_links().reading_cursor_focus_info(f, current);
    if (type >= READER_FOCUS_TYPES) locate_at_caret_character(current);
  }
  if (!(f->state & FOCUS_OWN_LOCATION)) f->SetupLocation(second);
  if (location_unresolved(current)) resolve_location(current, f);
  set_highlight_rects(current);
}

namespace {
void delete_runs(TextRuns* runs) { delete runs; }
}  // namespace

void fill_focus_analysis_links(FOCUS_STAGE_LINKS* links) {
  links->locate_focus_area = locate_focus_area;
  links->analyse_focus_info = analyse_focus_info;
  links->selection_analysis = selection_analysis;
  links->build_focus_line = build_focus_line;
  links->delete_text_runs = delete_runs;
}
