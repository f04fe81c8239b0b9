// The reading cursor base, the registry of kept control readers and the making and choosing
// of a reader situation's cursors.
#include "reading_cursor.h"
#include "links_tables.h"

#include <new>

#include "action_executor.h"
#include "area.h"
#include "detect_filter.h"
#include "focus_info.h"
#include "focus_stage_links.h"
#include "link_orders.h"
#include "location.h"
#include "reader_situation.h"
#include "area_reading.h"
#include "area_types.h"
#include "continuous_reading.h"
#include "reader_links.h"
#include "output_atlas.h"
#include "control_reader.h"
#include "reader_settings.h"
#include "settings_schema.h"
#include "situation.h"
#include "text_runs.h"
#include "wininfo.h"

VirtualFocus::VirtualFocus(DWORD method_, Area* area_, DWORD flags, LIST3* list,
                           VirtualFocus* previous)
    : Focus(method_, list) {
  area = area_;
  if (previous != nullptr) {
    state = previous->state;
    reserved1 = previous->reserved1;  // the label mode
    confidence = previous->confidence;
    loc = previous->loc;  // the region stays the previous cursor's; the Focus part copies it
    creation = previous->creation;
    char_index = previous->char_index;
    at_character = previous->at_character;
    mode = previous->mode & ~(VF_REGISTERED | VF_REGISTRY_OWNED);
    window = previous->window;
  } else {
    creation = flags;
  }
  if ((creation & VC_NOT_CARRIED) == 0)
    state |= VF_STATUS_CARRIED;
  else
    state &= ~VF_STATUS_CARRIED;
  if ((creation & VC_FILTER_MODES) != 0 && area_ != nullptr && area_->filter != nullptr) {
    DWORD filter_flags = area_->filter->record.flags;
    mode = (mode & ~3u) | ((filter_flags >> 2) & 1) | (((filter_flags >> 3) & 1) << 1);
  }
  if ((creation & VC_KEEP_POSITION) != 0) mode |= VF_KEEP_POSITION;
}

int VirtualFocus::match(FocusRule*, location*) { return 0; }
int VirtualFocus::Compare(Focus*) { return 1; }
VirtualFocus* VirtualFocus::get_virtualfocus() { return this; }
VirtualFocus* VirtualFocus::copy_for_situation(Area*, LIST3*, ReaderSituation*,
                                               ReaderSituation*, int) {
  return nullptr;
}
void VirtualFocus::revalidate() {}
// The classes that read supply these three; the base reads and moves nothing.
void VirtualFocus::get_focus_info(FocusInfo*, DWORD) {}
int VirtualFocus::navigate(ReaderSituation*, DWORD) { return 0; }
void VirtualFocus::set_char_position(TextRuns*, long index) { char_index = index; }
Area* VirtualFocus::current_area() { return nullptr; }
int VirtualFocus::place_caret(FocusInfo*, DWORD, long) { return 0; }
int VirtualFocus::move_to_point(ReaderSituation*, POINT) { return 0; }
int VirtualFocus::scroll_into_view() { return 0; }
int VirtualFocus::sync_with_caret() { return 0; }
int VirtualFocus::follow_focus(FocusInfo*, DWORD) { return 0; }
int VirtualFocus::matches_search(Area*, void*) { return 0; }
int VirtualFocus::move_into_area(Area*, void*) { return 0; }
int VirtualFocus::text_matches(Area*, void*) { return 0; }
void VirtualFocus::update_scroll() {}
void VirtualFocus::go_to(Area*, long, int, int) {}
int VirtualFocus::compare_position(VirtualFocus*) { return 2; }
int VirtualFocus::copy_prepare() { return 0; }
int VirtualFocus::copy_finish() { return 0; }
void VirtualFocus::begin() {}
int VirtualFocus::leave(int, int, DWORD) { return 0; }
int VirtualFocus::reposition(UString*) { return 0; }
int VirtualFocus::find_text() { return 0; }

// Down, up, right and left as the extended arrow keys.
int VirtualFocus::move_in_control(ReaderSituation*, DWORD code) {
  static const DWORD arrows[] = {0x50, 0x48, 0x4D, 0x4B};
  if (code < 2 || code > 5) return 0;
  pass_key_through(0x80 + arrows[code - 2], 0, 0);
  return 1;
}

// ---- The registry of kept control readers ----

namespace {

struct KeptReader {
  VirtualFocus* reader;
  KeptReader* next;
};
KeptReader* kept = nullptr;

void delete_record(KeptReader** link) {
  KeptReader* record = *link;
  *link = record->next;
  if ((record->reader->mode & VF_REGISTRY_OWNED) != 0)
    delete record->reader;
  else
  {
    record->reader->mode &= ~VF_REGISTERED;
    record->reader->state &= ~VF_STATUS_REGISTERED;
  }
  delete record;
}

template <typename Test>
int delete_records_where(Test test) {
  int count = 0;
  for (KeptReader** link = &kept; *link != nullptr;) {
    if (test((*link)->reader)) {
      delete_record(link);
      ++count;
    } else {
      link = &(*link)->next;
    }
  }
  return count;
}

}  // namespace

void register_reader(VirtualFocus* reader) {
  auto* record = new (std::nothrow) KeptReader{reader, kept};
  if (record == nullptr) return;
  kept = record;
  reader->mode |= VF_REGISTERED;
  // The reader situation reads the registry mark in the focus status when it lets go.
  reader->state |= VF_STATUS_REGISTERED;
}

int drop_dead_readers() {
  return delete_records_where([](VirtualFocus* r) { return !IsWindow(r->window); });
}

void drop_readers_like(HWND window, DWORD compare_type) {
  delete_records_where(
      [&](VirtualFocus* r) { return r->window == window && r->CompareType() == compare_type; });
}

VirtualFocus* registered_reader(HWND window, DWORD kind) {
  for (KeptReader* record = kept; record != nullptr; record = record->next)
    if (record->reader->window == window && record->reader->CompareType() == kind)
      return record->reader;
  return nullptr;
}

int registered_reader_count() {
  int count = 0;
  for (KeptReader* record = kept; record != nullptr; record = record->next) ++count;
  return count;
}

void clear_reader_registry() {
  delete_records_where([](VirtualFocus*) { return true; });
}

void release_kept_reader(Focus* focus) {
  VirtualFocus* reader = focus->get_virtualfocus();
  if (reader == nullptr) return;
  reader->disconnect();
  reader->mode |= VF_REGISTRY_OWNED;
  release_control_reader_areas(reader);
}

// ---- Making and choosing cursors ----

namespace {

VirtualFocus* no_cursor(ReaderSituation*, Area*, DWORD) { return nullptr; }
VirtualFocus* no_reader(ReaderSituation*, Area*, DWORD, DWORD) { return nullptr; }
READING_CURSOR_MAKERS makers = {no_cursor, no_reader};

constexpr DWORD DOM_DETECTOR = 0x8;

VirtualFocus* cursor_of(List3* element) {
  return element == nullptr ? nullptr : static_cast<Focus*>(element)->get_virtualfocus();
}

}  // namespace

void set_reading_cursor_makers(const READING_CURSOR_MAKERS* given) {
  makers = {no_cursor, no_reader};
  if (given == nullptr) return;
  if (given->document_focus != nullptr) makers.document_focus = given->document_focus;
  if (given->attach_reader != nullptr) makers.attach_reader = given->attach_reader;
}

const READING_CURSOR_MAKERS& reading_cursor_makers() { return makers; }

VirtualFocus* make_cursor(ReaderSituation* to, ReaderSituation*, Area* area, DWORD flags) {
  if ((area->flags2 & NO_CURSOR_FLAGS2) != 0) return nullptr;
  DetectFilter* filter = area->filter;
  if (filter == nullptr || (filter->record.detector & DOM_DETECTOR) == 0)
    return makers.document_focus(to, area, flags);
  VirtualFocus* kept_reader = registered_reader(area->window, filter->record.dom);
  if (kept_reader != nullptr) {
    VirtualFocus* copy = kept_reader->copy_for_situation(area, &to->reading_cursors, to, nullptr, 0);
    if (copy != nullptr) return copy;
  }
  return makers.attach_reader(to, area, filter->record.dom, flags);
}

VirtualFocus* find_cursor_for_area(ReaderSituation* situation, Area* area, int want_reader) {
  for (List3* element = situation->reading_cursors.first; element != nullptr;
       element = element->next) {
    VirtualFocus* cursor = cursor_of(element);
    if (cursor == nullptr || cursor->area != area) continue;
    if (cursor->CompareType() < 100 || want_reader != 0) return cursor;
  }
  return nullptr;
}

VirtualFocus* next_cursor_for_area(VirtualFocus* cursor, Area* area) {
  for (List3* element = cursor->next; element != nullptr; element = element->next) {
    VirtualFocus* next = cursor_of(element);
    if (next != nullptr && next->area == area) return next;
  }
  return nullptr;
}

Area* find_first_text_segment(Area* area) {
  if (area == nullptr) return nullptr;
  for (Area* member = area->links[ORDER_READING].first_child; member != nullptr;
       member = member->links[ORDER_READING].next) {
    if (member->type == TEXT) {
      if (area_has_text(member)) return member;
      continue;
    }
    if (Area* found = find_first_text_segment(member)) return found;
  }
  return nullptr;
}

MSTRING* find_first_text_segment_text(Area* area) {
  Area* segment = find_first_text_segment(area);
  return segment != nullptr ? segment->text : nullptr;
}

namespace {

bool covers(Area* area, const location* where) {
  int relation = loc_compare_loc(&area->loc, where, 0);
  return relation == 3 || relation == 1;
}

// Step 2 of the choice: a cursor for the situation's focus.
VirtualFocus* cursor_for_focus(ReaderSituation* rs, Focus* focus) {
  if (focus->CompareType() > 100) {
    for (VirtualFocus* c = find_cursor_for_area(rs, focus->area, 1); c != nullptr;
         c = next_cursor_for_area(c, focus->area))
      if (c->CompareType() == focus->CompareType()) return c;
  }
  for (List3* element = rs->reading_cursors.first; element != nullptr; element = element->next) {
    VirtualFocus* c = cursor_of(element);
    if (c != nullptr && (c->mode & VF_CLAIMS_FOCUS) != 0 && c->area != nullptr &&
        covers(c->area, &focus->loc))
      return c;
  }
  return nullptr;
}

VirtualFocus* default_cursor(ReaderSituation* rs) {
  Area* window_area = rs->situation != nullptr ? rs->situation->focus_window_area : nullptr;
  VirtualFocus* last = nullptr;
  for (List3* element = rs->reading_cursors.first; element != nullptr; element = element->next) {
    VirtualFocus* c = cursor_of(element);
    if (c == nullptr || (c->creation & VC_FILTER_MODES) == 0) continue;
    if (c->area == window_area) return c;
    last = c;
  }
  return last != nullptr ? last : cursor_of(rs->reading_cursors.first);
}

}  // namespace

int choose_cursor(ReaderSituation* rs, int match_focus) {
  if ((rs->mode_flags & MODE_DOCUMENT_READ) != 0 && rs->continuous_cursor != nullptr) {
    rs->current_cursor = rs->continuous_cursor;
    return 3;
  }
  if (match_focus != 0 && rs->chosen_focus != nullptr) {
    VirtualFocus* chosen = cursor_for_focus(rs, rs->chosen_focus);
    if (chosen != nullptr) {
      rs->current_cursor = chosen;
      return 2;
    }
  }
  rs->current_cursor = default_cursor(rs);
  return 1;
}

namespace {

int not_switching() { return 0; }
int (*navigation_switching)() = not_switching;

constexpr DWORD WINDOW_LEVEL_BIT = 0x4;  // the types of the window level (level 2)
constexpr DWORD FOCUS_STATUS_BIT_0 = 0x1;
constexpr DWORD VF_FLAG_NOT_CHOSEN_AUTOMATICALLY = 0x4;  // of the application map's vf flags

bool is_window_level(const Area* area) {
  return area->type > INVALID && area->type < AREA_TYPE_ROWS &&
         (area_data[area->type].level_bits & WINDOW_LEVEL_BIT) != 0;
}

Area* window_level_area(Area* area) {
  for (Area* a = area; a != nullptr; a = a->parent_area())
    if (is_window_level(a)) return a;
  return nullptr;
}

LONG surface(const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); }

// The cursor's area holds the focus, or lies inside a focus of status bit 0 while larger than
// half of it.
bool area_fits_focus(Area* area, Focus* focus) {
  int relation = loc_compare_loc(&area->loc, &focus->loc, 0);
  if (relation == 3 || relation == 1) return true;
  return relation == 2 && (focus->state & FOCUS_STATUS_BIT_0) != 0 &&
         2 * surface(area->loc.rectangle) > surface(focus->loc.rectangle);
}

// The application map's entry for the window: by the class and title of the nearest areas
// whose window records carry them, else the default entry.
const Output_Map* map_entry_of_window(Area* window_area) {
  Output_Atlas* map = reader_settings != nullptr ? reader_settings->current_map : nullptr;
  if (map == nullptr) return nullptr;
  const WCHAR* class_name = nullptr;
  const WCHAR* title = nullptr;
  for (Area* a = window_area; a != nullptr; a = a->parent_area()) {
    const WININFO* record = a->window_record;
    if (record == nullptr) continue;
    if (class_name == nullptr) class_name = record->class_name;
    if (title == nullptr) title = record->window_text;
  }
  return find_output_map(map, class_name, title, 0);
}

// The first cursor that may become current for the focus and whose window's map entry lets
// its cursor be chosen automatically.
VirtualFocus* sticky_cursor_for_focus(ReaderSituation* rs, Focus* focus) {
  for (List3* element = rs->reading_cursors.first; element != nullptr; element = element->next) {
    VirtualFocus* c = cursor_of(element);
    if (c == nullptr || (c->mode & VF_MAY_BE_CURRENT) == 0 || c->area == nullptr) continue;
    if (!area_fits_focus(c->area, focus)) continue;
    Area* window_area = window_level_area(c->area);
    const Output_Map* entry = map_entry_of_window(window_area != nullptr ? window_area : c->area);
    if (entry == nullptr || (entry->set.vf_flags & VF_FLAG_NOT_CHOSEN_AUTOMATICALLY) == 0) return c;
  }
  return nullptr;
}

}  // namespace

void set_cursor_switch_probe(int (*switching)()) {
  navigation_switching = switching != nullptr ? switching : not_switching;
}

void select_reading_cursor(ReaderSituation* rs, DWORD) {
  if ((rs->mode_flags & MODE_DOCUMENT_READ) != 0 && rs->continuous_cursor != nullptr) {
    rs->current_cursor = rs->continuous_cursor;
    rs->current_cursor->revalidate();
    return;
  }
  if ((rs->mode_flags & MODE_READING_CURSOR_BITS) == 0 && rs->chosen_focus != nullptr &&
      navigation_switching() == 0) {
    VirtualFocus* sticky = sticky_cursor_for_focus(rs, rs->chosen_focus);
    if (sticky != nullptr) rs->sticky_cursor = sticky;
  }
  if (rs->sticky_cursor != nullptr) rs->current_cursor = rs->sticky_cursor;
  if (rs->current_cursor == nullptr) choose_cursor(rs, 0);
  if (rs->current_cursor != nullptr) rs->current_cursor->revalidate();
}

// ---- The focus stage links ----

namespace {

// The stage keeps the cursor that navigation or the sticky choice made current; only a
// situation without one gets a cursor chosen afresh.
void choose_in_stage(ReaderSituation* rs) { select_reading_cursor(rs, 0); }

void carry_in_install(ReaderSituation* to, ReaderSituation* from) { carry_cursors(to, from); }

VirtualFocus* document_focus_over(ReaderSituation* rs, Area* window_area, DWORD flags) {
  return makers.document_focus(rs, window_area, flags);
}

DWORD cursor_mode(const VirtualFocus* cursor) { return cursor->mode; }

void cursor_focus_info(Focus* focus, FocusInfo* info) {
  if (VirtualFocus* cursor = focus->get_virtualfocus()) cursor->get_focus_info(info, 0);
}

}  // namespace

void fill_reading_cursor_links(FOCUS_STAGE_LINKS* links) {
  links->carry_reading_cursors = carry_in_install;
  links->choose_reading_cursor = choose_in_stage;
  links->make_document_focus = document_focus_over;
  links->release_kept_reader = release_kept_reader;
  links->reading_cursor_focus_info = cursor_focus_info;
  links->reading_cursor_mode = cursor_mode;
}
void fill_reading_cursor_links(READER_SITUATION_LINKS* situation) {
  situation->delete_kept_control_readers = clear_reader_registry;
}

// ---- Carrying cursors into a new situation ----

namespace {

constexpr DWORD AREA_FLAG_READING_START = 0x400000;
constexpr DWORD NO_CURSOR_AREA_FLAGS2 = 0x8000 | 0x10000;

Area* root_of(ReaderSituation* rs) {
  return rs != nullptr && rs->situation != nullptr ? rs->situation->root : nullptr;
}

bool qualifies(Area* area) {
  if ((area->flags2 & NO_CURSOR_AREA_FLAGS2) != 0) return false;
  bool window_level = is_window_level(area);
  bool filter_asks = area->filter != nullptr && (area->filter->record.flags & 0x4) != 0;
  return window_level || (area->flags & AREA_FLAG_READING_START) != 0 || filter_asks;
}

// Carries the old situation's cursors on the old area; 1 when one counts as carried.
bool carry_old_cursors(ReaderSituation* to, ReaderSituation* from, Area* area, Area* old_area) {
  bool carried = false;
  for (VirtualFocus* old = find_cursor_for_area(from, old_area, 1); old != nullptr;
       old = next_cursor_for_area(old, old_area)) {
    if ((old->creation & VC_NOT_CARRIED) != 0) continue;
    bool was_continuous = old == from->continuous_cursor;
    VirtualFocus* copy =
        old->copy_for_situation(area, &to->reading_cursors, to, from, was_continuous ? 1 : 0);
    old->mode |= VF_TAKEN_OVER;
    if (copy == nullptr) continue;
    if (was_continuous)
      to->continuous_cursor = copy;
    else if (old == from->selection_anchor)
      to->selection_anchor = copy;
    else if (from->current_cursor == nullptr || (from->current_cursor->creation & VC_RANGE) == 0)
      carried = true;
    if (old == from->current_cursor) to->current_cursor = copy;
  }
  return carried;
}

// Control readers of the old situation not taken over that want to be kept replace the
// registry's reader of the same window and compare type.
void register_readers_left_behind(ReaderSituation* from) {
  for (List3* e = from->reading_cursors.first; e != nullptr; e = e->next) {
    VirtualFocus* c = cursor_of(e);
    if (c == nullptr || !c->is_control_reader()) continue;
    if ((c->mode & (VF_TAKEN_OVER | VF_REGISTERED)) != 0 || (c->mode & VF_TO_REGISTRY) == 0)
      continue;
    drop_readers_like(c->window, c->CompareType());
    register_reader(c);
  }
}

// Where an area of the new situation stood in the old one, as find_area finds it: the old
// area, the shift of the applications above it, and its depth below the new root.
struct OLD_PLACE {
  Area* area;
  AREA_SHIFT shift;
  int depth;
};

// find_area follows a path of at most this many areas.
constexpr int FIND_AREA_DEPTH = 64;

// The old place of the area, walked down from the roots as find_area walks.
OLD_PLACE old_place_of(Area* old_root, Area* root, Area* area) {
  Area* path[FIND_AREA_DEPTH];
  int depth = 0;
  for (Area* a = area; a != nullptr && a != root; a = a->parent_area()) {
    if (depth == FIND_AREA_DEPTH) return {nullptr, {}, depth + 1};
    path[depth++] = a;
  }
  OLD_PLACE place = {old_root, {}, depth};
  while (depth > 0 && place.area != nullptr) place.area = find_area_step(place.area, path[--depth], &place.shift);
  return place;
}

// The old place of a child, one step from its parent's.
OLD_PLACE old_place_of_child(const OLD_PLACE& parent, Area* child) {
  OLD_PLACE place = {nullptr, parent.shift, parent.depth + 1};
  if (parent.area != nullptr && place.depth <= FIND_AREA_DEPTH)
    place.area = find_area_step(parent.area, child, &place.shift);
  return place;
}

// Makes or carries the cursors of the area, whose old place is known, and of its descendants:
// each child's old place comes from its parent's, where find_area would walk down from the
// root again for every area.
void make_cursors_below(ReaderSituation* to, ReaderSituation* from, Area* area, const OLD_PLACE& place) {
  Area* old_area = place.area;
  if (old_area != nullptr && (area->flags & AREA_FLAG_SCROLL_POSITION) != 0 &&
      (area->flags & AREA_FLAG_SCROLLED) == 0)
    area->determine_scroll(old_area, continuous_reading.page_scroll_direction == 0 ? 1 : 0);
  if (qualifies(area)) {
    bool carried = old_area != nullptr && carry_old_cursors(to, from, area, old_area);
    if (!carried) make_cursor(to, from, area, VC_FILTER_MODES);
    if ((area->flags & AREA_FLAG_READING_START) != 0 && to->continuous_cursor == nullptr)
      to->continuous_cursor = make_cursor(to, from, area, VC_KEEP_POSITION);
  }
  for (Area* child = area->first_child_area(); child != nullptr; child = child->next_area())
    make_cursors_below(to, from, child, old_place_of_child(place, child));
}

}  // namespace

void make_cursors_for_area(ReaderSituation* to, ReaderSituation* from, Area* area) {
  Area* old_root = root_of(from);
  OLD_PLACE place = old_root != nullptr ? old_place_of(old_root, root_of(to), area)
                                        : OLD_PLACE{nullptr, {}, 0};
  make_cursors_below(to, from, area, place);
}

void carry_cursors(ReaderSituation* to, ReaderSituation* from) {
  Area* root = root_of(to);
  if (root == nullptr) return;
  root->create_nav_sort(-1, columns_reading_on());
  bool other_situation = from != nullptr && from->situation != to->situation;
  if (from != nullptr && from->continuous_cursor != nullptr && to->continuous_cursor == nullptr) {
    Area* old_area = from->continuous_cursor->area;
    Area* marked = root_of(from) != nullptr ? find_area(root, root_of(from), old_area) : nullptr;
    if (marked != nullptr && old_area != nullptr) {
      marked->flags |= AREA_FLAG_READING_START;
      marked->flags |= old_area->flags & AREA_FLAG_SCROLL_POSITION;
    }
  }
  if (other_situation) {
    for (List3* e = from->reading_cursors.first; e != nullptr; e = e->next)
      if (VirtualFocus* c = cursor_of(e)) c->mode &= ~VF_TAKEN_OVER;
    if (from->continuous_cursor != nullptr) from->continuous_cursor->mode |= VF_TAKEN_OVER;
    if (from->selection_anchor != nullptr) from->selection_anchor->mode |= VF_TAKEN_OVER;
  }
  drop_dead_readers();
  make_cursors_for_area(to, from, root);
  if (other_situation) register_readers_left_behind(from);
  carry_reading_regions(to, from);
}

LINKS_TABLE reading_cursor_makers_table() {
  static constexpr READING_CURSOR_MAKERS stand_ins = {no_cursor, no_reader};
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(READING_CURSOR_MAKERS, document_focus),
      LINK_ENTRY_OF(READING_CURSOR_MAKERS, attach_reader)};
  return links_table("READING_CURSOR_MAKERS", makers, stand_ins, entries);
}
