#include "detection_records.h"

#include "area.h"
#include "area_tree.h"
#include "area_types.h"
#include "det_rule.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "detinfo.h"
#include "mstring.h"
#include "rectangles.h"
#include "shape_info.h"
#include "situation.h"

namespace {

constexpr DWORD AREA_FLAG_OWN_PLACE = 8;
constexpr DWORD AREA_FLAG_PART_REST = 0x2000;
constexpr int SHAPE_KIND_MEETS = 12;

bool target_at_level(const DetRuleTarget* t, const Situation* situation) {
  if (t->filter == nullptr) return false;
  AREA_TYPE type = static_cast<AREA_TYPE>(t->filter->record.type);
  return (area_data[type].level_bits & situation->level_bit) != 0;
}

// The records of one tree that may act at one level of one detection (see acting_records);
// a count of LEVEL_LIST_OVERFLOW when there are more than the list holds.
constexpr int LEVEL_LIST_ROOM = 128;
constexpr int LEVEL_LIST_OVERFLOW = -1;
constexpr int LEVEL_LISTS = 16;
struct LEVEL_RECORDS {
  DETINFO* root;
  const Situation* situation;
  DWORD level_bit;
  int count;
  DETINFO* records[LEVEL_LIST_ROOM];
};
LEVEL_RECORDS level_lists[LEVEL_LISTS];
int next_level_list = 0;

bool type_allowed(const Area* area, const DetRuleTarget* t, DWORD detector) {
  if (area->filter == nullptr || detector >= DETECTOR_KINDS) return false;
  AREA_TYPE type = static_cast<AREA_TYPE>(t->filter->record.type);
  return test_type_filter(&area_data[type].own_set, &area->filter->record.filt[detector]) != 0;
}

Area* per_map_ancestor(Area* area) {
  for (Area* a = area; a != nullptr; a = a->parent_area())
    if (a->filter != nullptr && (a->filter->record.flags & FILTER_FLAG_PER_MAP_RULES) != 0)
      return a;
  return nullptr;
}

// The highest ancestor whose context word of the map equals the area's.
Area* context_ancestor(Area* area, const Detect_Atlas* map) {
  DWORD word = area_context_word(area, map);
  Area* highest = area;
  for (Area* a = area->parent_area(); a != nullptr; a = a->parent_area())
    if (area_context_word(a, map) == word) highest = a;
  return highest;
}

void note(DETINFO* record, WORD reason, DETINFO* winner) {
  record->reason = reason;
  record->winner = winner;
}

// The kind of a shape record (a text shape fits an area it meets); 0 for other records.
int shape_kind_of(DETINFO* record) {
  return record->detector() == DETECTOR_SHAPE ? static_cast<int>(static_cast<SHAPEINFO*>(record)->kind) : 0;
}

// Tries the record's rules on the area; true when a new pending area was made.
bool try_rules(DETINFO* record, Area* area, DWORD detector, Situation* situation) {
  if ((record->match_state & MATCH_RULE_FOUND) == 0) return false;
  DetRule* rule = record->rule_for_area(area);
  bool per_map = false;
  if (rule == nullptr && record_fits_area(record, area, shape_kind_of(record))) {
    rule = record->matched_rule();
    per_map = true;
  }
  if (rule == nullptr) return false;
  // Every level asks every record again, and most have no target at the level: they are done
  // with before the targets' contexts are looked at.
  DetRuleTarget* counted = rule->first_target();
  while (counted != nullptr && !target_at_level(counted, situation)) counted = counted->next_target();
  if (counted == nullptr) {
    if (per_map) {
      record->match_state |= MATCH_PER_MAP_RULE;
      Area* ancestor = per_map_ancestor(area);
      note(record, REASON_PER_MAP_RULE, ancestor != nullptr ? ancestor->detection_info : nullptr);
    }
    return false;
  }
  DetRuleTarget* taken = nullptr;
  for (DetRuleTarget* t = counted; t != nullptr; t = t->next_target()) {
    if (!target_at_level(t, situation)) continue;
    if (target_context_matches(t, area, rule->map, situation->right_to_left)) {
      taken = t;
      break;
    }
  }
  if (taken == nullptr) {
    if (per_map) {
      record->match_state |= MATCH_PER_MAP_RULE;
      Area* ancestor = per_map_ancestor(area);
      note(record, REASON_PER_MAP_RULE, ancestor != nullptr ? ancestor->detection_info : nullptr);
    }
    record->match_state |= MATCH_TARGET_REMEMBERED;
    note(record, REASON_NO_TARGET_AT_LEVEL, context_ancestor(area, rule->map)->detection_info);
    return false;
  }
  if (taken->record.context_mask != 0 && !record_fits_area(record, area, shape_kind_of(record))) return false;
  if (!type_allowed(area, taken, detector)) {
    note(record, REASON_TYPE_NOT_ALLOWED, area->detection_info);
    return false;
  }
  if (record->pending_area != nullptr) {
    if (record->target_in_force == taken) return false;
    delete_Area(&record->pending_area);
  }
  record->target_in_force = taken;
  record->make_area(area, taken);
  note(record, REASON_AREA_MADE, record);
  record->match_state |= MATCH_AREA_MADE;
  return record->pending_area != nullptr;
}

bool empty_rect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Grows the box over r as the platform's UnionRect does (an empty rectangle takes no part),
// in place: split_text asks it for every character.
void grow_box(RECT* box, const RECT& r) {
  if (empty_rect(r)) {
    if (empty_rect(*box)) *box = {0, 0, 0, 0};
    return;
  }
  if (empty_rect(*box)) {
    *box = r;
    return;
  }
  *box = {box->left < r.left ? box->left : r.left, box->top < r.top ? box->top : r.top,
          box->right > r.right ? box->right : r.right, box->bottom > r.bottom ? box->bottom : r.bottom};
}

bool text_empty(const Area* area) { return area->text == nullptr || area->text->length == 0; }

// rect_in_loc for each character; a place without a region (most are) is asked in line.
bool char_in_place(const RECT* r, const location* where) {
  return where->region == nullptr ? rect_in_rect(r, &where->rectangle) != 0 : rect_in_loc(r, where) != 0;
}

bool text_lies_in(const MSTRING* text, const location* where) {
  for (int i = 0; i < text->length; ++i)
    if (!char_in_place(&text->GetPhysChar(i)->rect, where)) return false;
  return true;
}

// Moves the characters of the pending text that lie in `where` into a new area handed over;
// the pending area keeps the rest. The new area is copied from the pending one only when both
// parts hold characters: most texts lie wholly inside and are handed over as they are, without
// their characters being copied.
void split_text(DETINFO* record, const location* where, Situation* situation) {
  Area* pending = record->pending_area;
  if (text_lies_in(pending->text, where)) {
    hand_over_area(record, situation);
    return;
  }
  MSTRING* inside = new MSTRING(pending->text->direction);
  MSTRING* rest = new MSTRING(pending->text->direction);
  if (inside == nullptr || rest == nullptr) {
    delete inside;
    delete rest;
    return;
  }
  RECT box = {};
  for (int i = 0; i < pending->text->length; ++i) {
    MCHAR* c = pending->text->GetPhysChar(i);
    bool in = char_in_place(&c->rect, where);
    (in ? inside : rest)->Append(c);
    if (in) grow_box(&box, c->rect);
  }
  if (rest->length == 0) {
    delete inside;
    delete rest;
    hand_over_area(record, situation);
    return;
  }
  Area* part = inside->length != 0 ? new Area(pending, nullptr) : nullptr;
  if (inside->length != 0 && part == nullptr) {
    delete inside;
    delete rest;
    return;
  }
  delete pending->text;
  pending->text = rest;
  pending->flags |= AREA_FLAG_PART_REST;
  if (part == nullptr) {
    delete inside;
    return;
  }
  part->text = inside;
  copy_loc(&part->loc, &box);
  part->add_to_tail(situation->pending_root);
}

void hand_over_made_area(DETINFO* record, Area* area, DWORD detector, Situation* situation) {
  Area* pending = record->pending_area;
  if ((area->flags & AREA_FLAG_OWN_PLACE) != 0 && area->detector == detector) {
    hand_over_area(record, situation);
    return;
  }
  const location* where = area->seen_location();
  if (where == nullptr) return;
  if (pending->type == TEXT && detector == DETECTOR_SHAPE) {
    if (loc_equal_loc(&record->loc, where)) hand_over_area(record, situation);
    else if (loc_compare_loc(&record->loc, where, 0) != 0) {
      if (text_empty(pending)) delete_Area(&record->pending_area);
      else split_text(record, where, situation);
    }
    return;
  }
  if (loc_in_loc(&record->loc, where)) hand_over_area(record, situation);
}

// Offers the area to one record: its rules are tried, and its pending area (made now, or
// earlier for an area it did not fit: a text of the top window beside a child window, whose
// pass came first) is handed over where it lies in the area.
void offer_area(DETINFO* record, DWORD detector, Area* area, Situation* situation) {
  bool made = try_rules(record, area, detector, situation);
  if (made || record->pending_area != nullptr) hand_over_made_area(record, area, detector, situation);
}

// A record whose children the walk visits.
bool walked_into(const DETINFO* record) {
  return record->first_child_record() != nullptr &&
         (record->visibility != AREA_NOT_VISIBLE || (record->flags & DETINFO_SEARCH_HIDDEN) != 0);
}

// Every record below root, in order, is offered the area.
void offer_to_records(DETINFO* root, DWORD detector, Area* area, Situation* situation) {
  for (DETINFO* r = root->first_child_record(); r != nullptr; r = r->next_record()) {
    offer_area(r, detector, area, situation);
    if (walked_into(r)) offer_to_records(r, detector, area, situation);
  }
}

// Whether the records' rules for the area depend on the area: per map of its filter.
bool rules_depend_on_area(const Area* area) {
  const DetectFilter* filter = area->filter;
  return filter != nullptr && filter->map != nullptr &&
         ((filter->record.flags & FILTER_FLAG_PER_MAP_RULES) != 0 ||
          (area->flags & AREA_FLAG_INHERITED) != 0);
}

// Whether offering an area at the situation's level can change the record: it holds a pending
// area, or its rule for the area (the same for every area whose rules do not depend on it) has
// a target at the level. Without a rule for the area, its own rule may note why it made
// nothing. Others are left as they are by every offer.
bool may_act_at_level(DETINFO* record, Area* area, const Situation* situation) {
  if (record->pending_area != nullptr) return true;
  if ((record->match_state & MATCH_RULE_FOUND) == 0) return false;
  DetRule* rule = record->rule_for_area(area);
  if (rule == nullptr) return record->matched_rule() != nullptr;
  for (DetRuleTarget* t = rule->first_target(); t != nullptr; t = t->next_target())
    if (target_at_level(t, situation)) return true;
  return false;
}

// Collects the records below root that may act at the level, in the walk's order; false when
// there are more than a list holds.
bool collect_acting(DETINFO* root, Area* area, const Situation* situation, LEVEL_RECORDS* list) {
  for (DETINFO* r = root->first_child_record(); r != nullptr; r = r->next_record()) {
    if (may_act_at_level(r, area, situation)) {
      if (list->count == LEVEL_LIST_ROOM) return false;
      list->records[list->count++] = r;
    }
    if (walked_into(r) && !collect_acting(r, area, situation, list)) return false;
  }
  return true;
}

// The records below root that may act at the situation's level. Every level offers each area
// of the tree to every record below its window, and few records have a target at any one
// level: the others are passed over. A record takes a pending area only from a rule with a
// target at the level, so the list holds for the whole level; it is made again at the next
// level, at the next detection, and after records were made, destroyed, regrouped or matched
// again. A tree with more such records than a list holds is noted as such, and walked whole.
const LEVEL_RECORDS* acting_records(DETINFO* root, Area* area, const Situation* situation) {
  for (const LEVEL_RECORDS& list : level_lists)
    if (list.root == root && list.situation == situation && list.level_bit == situation->level_bit)
      return &list;
  LEVEL_RECORDS& list = level_lists[next_level_list];
  next_level_list = (next_level_list + 1) % LEVEL_LISTS;
  list.count = 0;
  if (!collect_acting(root, area, situation, &list)) list.count = LEVEL_LIST_OVERFLOW;
  list.root = root;
  list.situation = situation;
  list.level_bit = situation->level_bit;
  return &list;
}

}  // namespace

int record_fits_area(DETINFO* record, Area* area, int shape_kind) {
  const location* where = area->seen_location();
  if (area->detector == record->detector() &&
      (area->flags & (AREA_FLAG_OWN_PLACE | 0x80000)) != 0)
    where = &area->loc;
  if (where == nullptr) return 0;
  // A record apart from the area neither lies in it nor meets it (both calls say so at once);
  // every level offers each area to every record.
  if (&record->loc != where && !rects_intersect(&record->loc.rectangle, &where->rectangle)) return 0;
  if (loc_in_loc(&record->loc, where)) return 1;
  return shape_kind == SHAPE_KIND_MEETS && loc_compare_loc(&record->loc, where, 0) != 0 ? 1 : 0;
}

void hand_over_area(DETINFO* record, Situation* situation) {
  Area* area = record->pending_area;
  if (area == nullptr) return;
  record->pending_area = nullptr;
  record->match_state |= MATCH_HANDED_OVER;
  if (area->type == TEXT && text_empty(area)) {
    note(record, REASON_EMPTY_TEXT, record);
    delete_Area(&area);
    return;
  }
  area->add_to_tail(situation->pending_root);
}

void record_areas(DETINFO* root, DWORD detector, Area* area, Situation* situation) {
  if (area->detector != detector && area->visibility == AREA_NOT_VISIBLE) return;
  if (root->first_child == nullptr) return;
  if (rules_depend_on_area(area)) {
    // Rules of other maps may make areas of records that the lists leave out.
    forget_level_records();
    offer_to_records(root, detector, area, situation);
    return;
  }
  const LEVEL_RECORDS* acting = acting_records(root, area, situation);
  if (acting->count == LEVEL_LIST_OVERFLOW) {
    offer_to_records(root, detector, area, situation);
    return;
  }
  for (int i = 0; i < acting->count; ++i) offer_area(acting->records[i], detector, area, situation);
}

void forget_level_records() {
  for (LEVEL_RECORDS& list : level_lists) list.root = nullptr;
}

void regroup_records(DETINFO* root) {
  forget_level_records();
  for (DETINFO* a = root->first_child_record(); a != nullptr; a = a->next_record()) {
    DETINFO* b = root->first_child_record();
    while (b != nullptr) {
      DETINFO* next = b->next_record();
      // Apart rectangles: not inside, as loc_in_loc says, without the call for each pair.
      if (b != a && rects_intersect(&b->loc.rectangle, &a->loc.rectangle) && loc_in_loc(&b->loc, &a->loc))
        b->disconnect_add_to_tail(a);
      b = next;
    }
  }
  for (DETINFO* a = root->first_child_record(); a != nullptr; a = a->next_record())
    regroup_records(a);
}

void rematch_records(DETINFO* root) {
  forget_level_records();
  delete_Area(&root->pending_area);
  root->target_in_force = nullptr;
  root->reset_matching();
  root->match_rules();
  for (DETINFO* r = root->first_child_record(); r != nullptr; r = r->next_record())
    rematch_records(r);
}
