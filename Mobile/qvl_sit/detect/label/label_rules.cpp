// The label-scan rules: the point table, the built-in rule sets, which set a control takes,
// and the score of a candidate line for a control under one rule.
#include <stdlib.h>

#include "applications.h"
#include "area.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "label_layout.h"
#include "labels.h"
#include "link_orders.h"
#include "mstring.h"

DWORD label_lookup[LABEL_POINTS][9] = {
    {1, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 0, 0, 1, 1, 1, 0, 0},
    {1, 1, 0, 2, 1, 1, 1, 0, 2},
    {1, 1, 2, 2, 1, 1, 1, 2, 2},
    {1, 0, 0, 0, 1, 1, 0, 1, 1},
    {1, 1, 0, 0, 1, 3, 0, 1, 3},
    {1, 0, 0, 0, 3, 3, 0, 3, 3},
    {1, 1, 0, 0, 3, 3, 3, 0, 0},
    {1, 1, 0, 2, 3, 3, 3, 0, 2},
    {1, 1, 2, 2, 3, 3, 3, 2, 2},
    {1, 0, 2, 2, 1, 1, 2, 1, 1},
    {1, 1, 2, 2, 1, 3, 2, 1, 3},
    {1, 0, 2, 2, 3, 3, 2, 3, 3},
};

label_info* label_scan_dom = nullptr;
wps_label_data label_store = {};

void label_store_cleanup() {
  for (BSTR& text : label_store.texts) {
    SysFreeString(text);
    text = nullptr;
  }
}

namespace {

constexpr DWORD MIRRORED_CONTROL = 0x200;  // flags2: the control reads right to left
constexpr BYTE mirror_point[LABEL_POINTS] = {0, 3, 2, 1, 10, 11, 12, 9, 8, 7, 4, 5, 6};

enum LABEL_SIDE { SIDE_ABOVE, SIDE_LEFT, SIDE_BELOW, SIDE_RIGHT };

LABEL_SIDE side_of_point(int control_point) {
  if (control_point <= 3) return SIDE_ABOVE;
  if (control_point <= 6) return SIDE_LEFT;
  if (control_point <= 9) return SIDE_BELOW;
  return SIDE_RIGHT;
}

long coordinate(const RECT& r, DWORD which) {
  switch (which) {
    case 0: return r.left;
    case 1: return r.top;
    case 2: return r.right;
    default: return r.bottom;
  }
}

long average(const RECT& r, DWORD a, DWORD b) { return (coordinate(r, a) + coordinate(r, b)) / 2; }

// The overlap tests across the measuring direction (flag bits 1 and 6).
bool overlaps_as_asked(const label_info& rule, LABEL_SIDE side, const RECT& l, const RECT& c) {
  if ((rule.flags & (LABEL_OVERLAP | LABEL_WITHIN_EXTENT)) == 0) return true;
  bool within = (rule.flags & LABEL_WITHIN_EXTENT) != 0;
  if (side == SIDE_ABOVE || side == SIDE_BELOW) {
    if (!(l.right >= c.left && l.left < c.right)) return false;
    return !within || (l.left >= c.left && l.right <= c.right);
  }
  if (!(l.bottom >= c.top && l.top < c.bottom)) return false;
  return !within || (l.top >= c.top - 2 && l.bottom <= c.bottom + 2);
}

// Adds a weighted distance to the score, or the raw distance when the weight is 0; false when
// the score passes the maximum.
bool add_distance(long distance, long weight, long tolerance, long maximum, long* score,
                  long* raw) {
  if (weight == 0) {
    *raw += distance;
    return true;
  }
  long beyond = distance - tolerance;
  *score += weight * (beyond > 0 ? beyond : 0);
  return *score <= maximum;
}

struct LABEL_RULE_ROW {
  BYTE kind, index, control_point, label_point;
  DWORD flags;
  SHORT numbers[8];  // gap offset, gap weight, alignment offset, alignment weight,
                     // alignment tolerance, gap tolerance, maximum, minimum
};

// The built-in element rules; rules not listed are zero.
constexpr LABEL_RULE_ROW element_rows[] = {
    {0, 0, 11, 5, 0x3, {5, 5, 0, 5, 0, 10, 85, 0}},
    {0, 1, 0, 0, 0x1, {0, 0, 0, 0, 0, 0, 0, 75}},
    {1, 0, 11, 5, 0x3, {5, 5, 0, 0, 0, 10, 50, 0}},
    {1, 1, 0, 0, 0x0, {0, 0, 0, 0, 0, 0, 0, 75}},
    {2, 0, 4, 3, 0xB, {0, 1, 0, 1, 6, 10, 300, 0}},
    {2, 1, 0, 7, 0xB, {0, 5, 0, 5, 15, 10, 200, 0}},
    {2, 3, 0, 0, 0x1, {0, 0, 0, 0, 0, 0, 0, 325}},
    {13, 0, 4, 3, 0xB, {0, 1, 0, 1, 6, 10, 300, 0}},
    {13, 1, 0, 7, 0xB, {0, 5, 0, 5, 15, 10, 200, 0}},
    {13, 3, 0, 0, 0x1, {0, 0, 0, 0, 0, 0, 0, 325}},
    {3, 0, 0, 7, 0x1, {0, 10, 0, 5, 10, 5, 300, 0}},
    {3, 3, 0, 0, 0x1, {0, 0, 0, 0, 0, 0, 0, 325}},
    {4, 0, 5, 11, 0xB, {0, 1, 0, 10, 5, 0, 150, 0}},
    {4, 1, 11, 5, 0x12, {0, 1, 0, 0, 0, 0, 150, 0}},
    {4, 2, 0, 0, 0x10, {0, 0, 0, 0, 0, 0, 0, 175}},
    {5, 0, 5, 11, 0xB, {0, 3, 0, 1, 0, 20, 400, 0}},
    {5, 1, 11, 5, 0x1A, {0, 5, 0, 0, 0, 20, 400, 0}},
    {5, 2, 0, 7, 0xB, {0, 3, 0, 1, 5, 5, 150, 0}},
    {6, 0, 0, 5, 0x1, {10, 5, 0, 5, 5, 10, 0, 10}},
    {6, 1, 0, 0, 0x1, {0, 0, 0, 0, 0, 0, 0, 20}},
    {7, 0, 0, 7, 0xB, {0, 5, 0, 10, 6, 0, 150, 0}},
    {7, 1, 0, 0, 0x0, {0, 0, 0, 0, 0, 0, 0, 200}},
    {8, 0, 5, 11, 0xB, {0, 5, 0, 0, 0, 20, 400, 0}},
    {8, 1, 11, 5, 0x12, {0, 0, 0, 1, 40, 0, 1, 0}},
    {8, 2, 0, 7, 0xB, {0, 3, 0, 1, 5, 5, 150, 20}},
    {8, 3, 0, 0, 0x0, {0, 0, 0, 0, 0, 0, 0, 475}},
    {16, 0, 5, 11, 0xB, {0, 5, 0, 0, 0, 20, 400, 0}},
    {16, 1, 11, 5, 0x12, {0, 0, 0, 1, 40, 0, 1, 0}},
    {16, 2, 0, 7, 0xB, {0, 3, 0, 1, 5, 5, 150, 20}},
    {16, 3, 0, 0, 0x0, {0, 0, 0, 0, 0, 0, 0, 475}},
    {9, 0, 0, 8, 0x2, {5, 10, 0, 0, 0, 10, 100, 0}},
    {10, 0, 11, 5, 0x3, {0, 0, 0, 1, 40, 0, 1, 0}},
    {10, 1, 0, 7, 0xB, {0, 5, 0, 5, 15, 10, 200, 0}},
    {10, 2, 0, 3, 0xB, {0, 1, 0, 1, 6, 10, 300, 0}},
    {11, 0, 0, 5, 0x1, {10, 5, 0, 5, 5, 10, 0, 10}},
    {11, 1, 0, 0, 0x1, {0, 0, 0, 0, 0, 0, 0, 15}},
    {11, 2, 0, 1, 0x0, {0, 0, 0, 0, 0, 0, 0, 0}},
    {12, 0, 0, 5, 0x1, {10, 5, 0, 5, 5, 10, 0, 10}},
    {12, 1, 0, 0, 0x1, {0, 0, 0, 0, 0, 0, 0, 15}},
    {14, 0, 5, 11, 0xB, {0, 5, 0, 3, 0, 20, 400, 0}},
    {14, 1, 11, 5, 0x12, {0, 0, 0, 1, 40, 0, 1, 0}},
    {14, 2, 0, 7, 0xB, {4, 3, 5, 3, 10, 8, 150, 20}},
    {14, 3, 0, 0, 0x0, {0, 0, 0, 0, 0, 0, 0, 475}},
    {15, 0, 0, 7, 0xB, {0, 5, 0, 10, 6, 0, 150, 10}},
    {15, 1, 0, 0, 0x1, {0, 0, 0, 0, 0, 0, 0, 20}},
};

label_info rule_of(const LABEL_RULE_ROW& row) {
  label_info rule = {};
  rule.control_point = row.control_point;
  rule.label_point = row.label_point;
  rule.flags = row.flags;
  rule.gap_offset = row.numbers[0];
  rule.gap_weight = row.numbers[1];
  rule.alignment_offset = row.numbers[2];
  rule.alignment_weight = row.numbers[3];
  rule.alignment_tolerance = row.numbers[4];
  rule.gap_tolerance = row.numbers[5];
  rule.maximum = row.numbers[6];
  rule.minimum = row.numbers[7];
  return rule;
}

struct ElementRules {
  label_info rules[LABEL_KINDS * LABEL_RULES_PER_KIND] = {};
  ElementRules() {
    for (const LABEL_RULE_ROW& row : element_rows)
      rules[row.kind * LABEL_RULES_PER_KIND + row.index] = rule_of(row);
  }
};
const ElementRules element_rules;

// The sets of Area::get_label: one rule each, gap weight 1, maximum 10000.
struct GetLabelRules {
  label_info rules[4][LABEL_RULES_PER_KIND] = {};
  GetLabelRules() {
    const BYTE points[4][2] = {{4, 11}, {1, 7}, {11, 5}, {7, 1}};
    const DWORD flags[4] = {0x43, 0x3, 0x43, 0x3};
    for (int k = 0; k < 4; ++k) {
      label_info& rule = rules[k][0];
      rule.control_point = points[k][0];
      rule.label_point = points[k][1];
      rule.flags = flags[k];
      rule.gap_weight = 1;
      rule.maximum = 10000;
    }
  }
};
const GetLabelRules get_label_sets;

thread_local const label_info* get_label_in_force = nullptr;

BYTE state_of(const Area* area, AREA_STATE s) { return area->states[static_cast<int>(s)]; }

// The map whose label rules (bit 2) or vertical-group words (bit 3) an area takes.
const Detect_Atlas* rules_map_of(const Area* area, DWORD base_bit) {
  const Detect_Atlas* map = nullptr;
  if (area->application != nullptr) map = area->application->detect_atlas;
  if (map == nullptr && area->filter != nullptr) map = area->filter->map;
  while (map != nullptr && (map->settings.base_flags & base_bit) != 0 && map->base_map != nullptr)
    map = map->base_map;
  return map;
}

// The last character of the last line of the line's column is a colon.
bool column_ends_with_colon(Area* line) {
  Area* last = last_segment_in_column(line);
  if (last == nullptr) last = line;
  const MSTRING* text = last->text;
  return text != nullptr && text->length > 0 && text->code_at(text->length - 1) == ':';
}

constexpr int LABEL_SPIN_KIND = 16;
constexpr int VGROUP_SPIN_KIND = 21;

// The kind of an area from its type's column (0: none), except vertical track bars (4),
// drop-down edit fields (8), and drop-down (14) and spin (the given kind) lists and controls.
int kind_with_states(const Area* area, DWORD column, int spin_kind) {
  BYTE orientation = state_of(area, AREA_STATE::orientation);
  BYTE open = state_of(area, AREA_STATE::open);
  if (area->type == TRACKBAR && orientation == 1) return 4;
  if (area->type == EDIT && open == 1) return 8;
  if (area->type == LISTBOX || area->type == CONTROL) {
    if (open == 1) return 14;
    if (open == 2) return spin_kind;
  }
  return static_cast<int>(column) - 1;
}

}  // namespace

const label_info* element_label_rules(int kind) {
  if (kind < 0 || kind >= LABEL_KINDS) return nullptr;
  return &element_rules.rules[kind * LABEL_RULES_PER_KIND];
}

const label_info* get_label_rules(int kind) {
  return kind >= 0 && kind < 4 ? get_label_sets.rules[kind] : nullptr;
}

void set_get_label_rules(const label_info* rules) { get_label_in_force = rules; }

int label_kind_of(const Area* area) {
  return kind_with_states(area, area->type_info->label_kind, LABEL_SPIN_KIND);
}

const label_info* label_rules_for(const LayoutRun* control) {
  if ((control->pass & PASS_GET_LABEL) != 0) return get_label_in_force;
  int kind = label_kind_of(control->area);
  if (kind < 0 || kind >= LABEL_KINDS) return nullptr;
  if ((control->pass & PASS_ELEMENT_RULES) != 0) {
    if (label_scan_dom != nullptr) return &label_scan_dom[kind * LABEL_RULES_PER_KIND];
    return element_label_rules(kind);
  }
  const Detect_Atlas* map = rules_map_of(control->area, 0x4);
  return map != nullptr ? &map->settings.label_scan[kind * LABEL_RULES_PER_KIND] : nullptr;
}

int vgroup_kind_of(const Area* area) {
  return kind_with_states(area, area->type_info->vgroup_kind, VGROUP_SPIN_KIND);
}

DWORD vgroup_scan_bits(const Area* area, int kind) {
  if (kind < 0 || kind >= VGROUP_SCAN_WORDS) return 0;
  const Detect_Atlas* map = rules_map_of(area, 0x8);
  return map != nullptr ? map->settings.vgroup_scan[kind] & 0xF : 0;
}

long score_label_rule(const label_info& rule, const RECT& line, const RECT& control,
                      bool mirrored, bool ends_with_colon, long* distance) {
  *distance = 0;
  int control_point = rule.control_point;
  int label_point = rule.label_point;
  if (control_point < 1 || control_point > 12 || label_point > 12) return LABEL_NO_MATCH;
  if (mirrored) {
    control_point = mirror_point[control_point];
    label_point = mirror_point[label_point];
  }
  const DWORD* l = label_lookup[label_point];
  const DWORD* c = label_lookup[control_point];
  long lx = average(line, l[2], l[3]);
  long ly = average(line, l[4], l[5]);
  long edge = coordinate(control, c[6]);
  long centre = average(control, c[7], c[8]);
  LABEL_SIDE side = side_of_point(control_point);
  if (!overlaps_as_asked(rule, side, line, control)) return LABEL_NO_MATCH;
  bool vertical = side == SIDE_ABOVE || side == SIDE_BELOW;
  long across = vertical ? ly : lx;
  long along = vertical ? lx : ly;
  bool outwards_down = side == SIDE_BELOW || side == SIDE_RIGHT;
  if (outwards_down ? edge > across : edge < across) return LABEL_NO_MATCH;
  long gap = labs(across - (outwards_down ? edge + rule.gap_offset : edge - rule.gap_offset));
  long misalignment = labs(along - (centre + rule.alignment_offset));
  long score = 0;
  if (!add_distance(gap, rule.gap_weight, rule.gap_tolerance, rule.maximum, &score, distance))
    return LABEL_NO_MATCH;
  if (!add_distance(misalignment, rule.alignment_weight, rule.alignment_tolerance, rule.maximum,
                    &score, distance))
    return LABEL_NO_MATCH;
  if ((rule.flags & LABEL_COLON_HALVES) != 0 && ends_with_colon) score /= 2;
  return score < rule.minimum ? rule.minimum : score;
}

LABEL_SCORE best_label_rule(const LayoutRun* control, const LayoutRun* candidate, int pass) {
  LABEL_SCORE best;
  const label_info* rules = label_rules_for(control);
  if (rules == nullptr) return best;
  bool mirrored = (control->area->flags2 & MIRRORED_CONTROL) != 0;
  int colon = -1;  // found out once, when a rule asks
  for (int i = 0; i < LABEL_RULES_PER_KIND; ++i) {
    const label_info& rule = rules[i];
    if ((rule.flags & LABEL_SELF) != 0 || rule.control_point == 0) continue;
    if (((rule.flags & LABEL_SECOND_PASS) != 0) != (pass != 0)) continue;
    if ((rule.flags & LABEL_COLON_HALVES) != 0 && colon < 0)
      colon = column_ends_with_colon(candidate->area) ? 1 : 0;
    long distance = 0;
    long score = score_label_rule(rule, *candidate->extent, control->area->loc.rectangle,
                                  mirrored, colon == 1, &distance);
    if (score < best.score) best = LABEL_SCORE{score, &rule, distance, i};
  }
  return best;
}
