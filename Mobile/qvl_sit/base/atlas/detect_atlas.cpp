#include "detect_atlas.h"

#include <string.h>

#include "atlas_locks.h"
#include "atlas_rule.h"
#include "det_rule.h"
#include "heap_strings.h"

namespace {

constexpr DWORD VGROUP_SCAN_DEFAULT = 12;
constexpr DWORD VGROUP_SCAN_BUTTON_DEFAULT = 15;
constexpr DWORD ROOT_DETECTORS = 0x11;

// A delivered label-scan rule: kind (in the order of label_kind_keys), rule within the kind,
// then control point, label point, flags, gap offset, gap weight, alignment offset,
// alignment weight, alignment tolerance, gap tolerance, maximum, minimum.
struct LABEL_RULE_ROW {
  BYTE kind, rule;
  WORD control_point, label_point;
  DWORD flags;
  SHORT gap_offset, gap_weight, alignment_offset, alignment_weight, alignment_tolerance,
      gap_tolerance, maximum, minimum;
};

enum LABEL_KIND_ROW : BYTE {
  CHECKBOX, RADIO, LISTBOX, TREE, TRACKBAR_HORIZONTAL, EDIT, BUTTON, TRACKBAR_VERTICAL,
  EDIT_PULLDOWN, TABFOCUS, CONTROL, RADIOCONTROL, CHECKCONTROL, LISTVIEW, LIST_PULLDOWN, LINK,
  LIST_SPIN,
};

// The rules of edit with pull-down; listbox or control with spin takes them too.
#define EDIT_PULLDOWN_RULES(kind)                          \
  {kind, 0, 1, 7, 0xB, 0, 3, 0, 1, 5, 5, 150, 20},          \
  {kind, 1, 5, 11, 0xB, 0, 5, 0, 0, 0, 20, 400, 0},         \
  {kind, 2, 11, 5, 0x12, 0, 0, 0, 1, 40, 0, 1, 0},          \
  {kind, 3, 0, 0, 0x4, 0, 0, 0, 0, 0, 0, 0, 475}
#define LISTBOX_RULES(kind)                                \
  {kind, 0, 4, 3, 0xB, 0, 1, 0, 1, 6, 10, 300, 0},          \
  {kind, 1, 1, 7, 0xB, 0, 5, 0, 5, 15, 10, 200, 0},         \
  {kind, 2, 0, 0, 0x5, 0, 0, 0, 0, 0, 0, 0, 325}

const LABEL_RULE_ROW label_rule_defaults[] = {
    {CHECKBOX, 0, 11, 5, 0x3, 5, 5, 0, 5, 0, 10, 85, 0},
    {CHECKBOX, 1, 0, 0, 0x5, 0, 0, 0, 0, 0, 0, 0, 75},
    {RADIO, 0, 11, 5, 0x3, 5, 5, 0, 0, 0, 10, 50, 0},
    {RADIO, 1, 0, 0, 0x4, 0, 0, 0, 0, 0, 0, 0, 75},
    LISTBOX_RULES(LISTBOX),
    {TREE, 0, 1, 7, 0x1, 0, 10, 0, 5, 10, 5, 300, 0},
    {TREE, 1, 0, 0, 0x5, 0, 0, 0, 0, 0, 0, 0, 325},
    {TRACKBAR_HORIZONTAL, 0, 5, 11, 0xB, 0, 1, 0, 10, 5, 0, 150, 0},
    {TRACKBAR_HORIZONTAL, 1, 11, 5, 0x12, 0, 1, 0, 0, 0, 0, 150, 0},
    {TRACKBAR_HORIZONTAL, 2, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 175},
    {EDIT, 0, 1, 7, 0xB, 0, 3, 0, 1, 5, 5, 150, 0},
    {EDIT, 1, 5, 11, 0xB, 0, 3, 0, 1, 0, 20, 400, 0},
    {EDIT, 2, 11, 5, 0x1A, 0, 5, 0, 0, 0, 20, 400, 0},
    {BUTTON, 0, 0, 5, 0x21, 10, 5, 0, 5, 5, 10, 0, 10},
    {BUTTON, 1, 0, 0, 0x5, 0, 0, 0, 0, 0, 0, 0, 20},
    {TRACKBAR_VERTICAL, 0, 1, 7, 0xB, 0, 5, 0, 10, 6, 0, 150, 0},
    {TRACKBAR_VERTICAL, 1, 0, 0, 0x4, 0, 0, 0, 0, 0, 0, 0, 200},
    EDIT_PULLDOWN_RULES(EDIT_PULLDOWN),
    {TABFOCUS, 0, 2, 8, 0x2, 5, 10, 0, 0, 0, 10, 100, 0},
    {CONTROL, 0, 1, 7, 0xB, 0, 5, 0, 5, 15, 10, 200, 0},
    {CONTROL, 1, 11, 5, 0x12, 0, 0, 0, 1, 40, 0, 1, 0},
    {CONTROL, 2, 0, 3, 0xB, 0, 1, 0, 1, 6, 10, 300, 0},
    {RADIOCONTROL, 0, 0, 5, 0x21, 10, 5, 0, 5, 5, 10, 0, 10},
    {RADIOCONTROL, 1, 0, 0, 0x5, 0, 0, 0, 0, 0, 0, 0, 15},
    {RADIOCONTROL, 2, 0, 1, 0x0, 0, 0, 0, 0, 0, 0, 0, 0},
    {CHECKCONTROL, 0, 0, 5, 0x21, 10, 5, 0, 5, 5, 10, 0, 10},
    {CHECKCONTROL, 1, 0, 0, 0x5, 0, 0, 0, 0, 0, 0, 0, 15},
    LISTBOX_RULES(LISTVIEW),
    {LIST_PULLDOWN, 0, 1, 7, 0xB, 4, 3, 5, 3, 10, 8, 150, 20},
    {LIST_PULLDOWN, 1, 5, 11, 0xB, 0, 5, 0, 3, 0, 20, 400, 0},
    {LIST_PULLDOWN, 2, 11, 5, 0x12, 0, 0, 0, 1, 40, 0, 1, 0},
    {LIST_PULLDOWN, 3, 0, 0, 0x4, 0, 0, 0, 0, 0, 0, 0, 475},
    {LINK, 0, 0, 7, 0x2B, 0, 5, 0, 10, 6, 0, 150, 10},
    {LINK, 1, 0, 0, 0x5, 0, 0, 0, 0, 0, 0, 0, 20},
    EDIT_PULLDOWN_RULES(LIST_SPIN),
};

label_info label_rule_of(const LABEL_RULE_ROW& row) {
  label_info rule = {};
  rule.control_point = row.control_point;
  rule.label_point = row.label_point;
  rule.flags = row.flags;
  rule.gap_offset = row.gap_offset;
  rule.gap_weight = row.gap_weight;
  rule.alignment_offset = row.alignment_offset;
  rule.alignment_weight = row.alignment_weight;
  rule.alignment_tolerance = row.alignment_tolerance;
  rule.gap_tolerance = row.gap_tolerance;
  rule.maximum = row.maximum;
  rule.minimum = row.minimum;
  return rule;
}

// Every rule, the empty ones too, carries its control point (1 for none) in the first word
// of the part the library does not read.
void mark_unread_parts(label_info* rules) {
  for (int i = 0; i < LABEL_SCAN_RECORDS; ++i) {
    DWORD mark = rules[i].control_point != 0 ? rules[i].control_point : 1;
    memcpy(rules[i].unread, &mark, sizeof mark);
  }
}

void fill_label_scan_defaults(label_info* rules) {
  for (const LABEL_RULE_ROW& row : label_rule_defaults)
    rules[row.kind * LABEL_RULES_PER_KIND + row.rule] = label_rule_of(row);
  mark_unread_parts(rules);
}

DAC make_dac_defaults() {
  DAC dac = {};
  dac.detect_old_menubar = 1;
  dac.DOS_cursor = 0;
  dac.flags = 1;
  dac.min_height = 5;
  dac.max_height = 0;
  dac.min_width = 5;
  dac.max_width = 0;
  dac.sheet = 0;
  fill_label_scan_defaults(dac.label_scan);
  for (DWORD& word : dac.vgroup_scan) word = VGROUP_SCAN_DEFAULT;
  dac.vgroup_scan[VGROUP_SCAN_BUTTON] = VGROUP_SCAN_BUTTON_DEFAULT;
  dac.base_flags = 0xF;
  dac.graphic_language = 0;
  dac.java_event_off_filter = 0;
  return dac;
}

}  // namespace

const DAC DAC_defaults = make_dac_defaults();

namespace {

// The four rule lists in their order in map files: window, shape, graphic, situation rules.
struct RULE_FAMILY {
  DWORD kind;
  int graphic;
};
constexpr RULE_FAMILY rule_families[] = {
    {RULE_TYPE_WINDOW, 0}, {RULE_TYPE_SHAPE, 0}, {RULE_TYPE_SHAPE, 1}, {RULE_TYPE_SITUATION, 0}};

void delete_detection_rules(Detect_Atlas* map) {
  for (const RULE_FAMILY& family : rule_families) {
    LIST3* list = map->get_rule_head(family.kind, family.graphic);
    while (list->first != nullptr) delete static_cast<DetRule*>(list->first);
  }
}

// Each rule copies itself into the map's list of its family.
void copy_detection_rules(Detect_Atlas* map, Detect_Atlas* other) {
  for (const RULE_FAMILY& family : rule_families) {
    LIST3* list = other->get_rule_head(family.kind, family.graphic);
    for (List3* rule = list->first; rule != nullptr; rule = rule->next)
      static_cast<DetRule*>(rule)->copy(map, 0);
  }
}

void delete_own_texts(Detect_Atlas* map) {
  DeleteString(&map->base_map_name);
  DeleteString(&map->script_path);
  for (WCHAR*& name_of_context : map->context_names) DeleteString(&name_of_context);
}

void delete_contents(Detect_Atlas* map) {
  delete_detection_rules(map);
  delete_action_list(&map->actions_head, &map->actions_tail);
  for (Action*& entry : map->action_table) entry = nullptr;
  while (map->filters.first != nullptr) delete_filter(map->first_filter());
}

bool is_listed(const List2* element) { return element->head_address != nullptr; }

}  // namespace

Detect_Atlas::Detect_Atlas() : settings(DAC_defaults) {
  flags |= ATLAS_DETECTION;
  settings.all_types = all_area_types;
}

Detect_Atlas::~Detect_Atlas() {
  DetectLockHold hold(is_listed(this));
  delete_contents(this);
  delete_own_texts(this);
  if (is_listed(this)) {
    for (List2* element = *head_address; element != nullptr; element = element->next) {
      auto* other = static_cast<Detect_Atlas*>(element);
      if (other->base_map == this) other->base_map = nullptr;
    }
    disconnect();
  }
}

Atlas* Detect_Atlas::copy() {
  auto* duplicate = new (std::nothrow) Detect_Atlas();
  if (duplicate != nullptr) duplicate->Overwrite(this);
  return duplicate;
}

void Detect_Atlas::Overwrite(Atlas* other_map) {
  if (other_map == nullptr || other_map == this || (other_map->flags & ATLAS_DETECTION) == 0) return;
  const auto* other = static_cast<const Detect_Atlas*>(other_map);
  {
    DetectLockHold hold(is_listed(this));
    assign(other);
    settings = other->settings;
    base_map = nullptr;
    SetString(&base_map_name, other->base_map_name);
    SetString(&script_path, other->script_path);
    delete_contents(this);
    copy_action_list(other->first_action(), &actions_head, &actions_tail);
    SetupActionPointers(action_table, first_action());
    next_filter_index = other->next_filter_index;
    for (DetectFilter* filter = other->first_filter(); filter != nullptr; filter = filter->next_filter())
      filter->copy(this);
    copy_detection_rules(this, const_cast<Detect_Atlas*>(other));
    for (int i = 0; i < CONTEXT_NAMES; ++i) SetString(&context_names[i], other->context_names[i]);
  }
  update();
}

DetectFilter* Detect_Atlas::FirstType(AREA_TYPE type) const {
  for (DetectFilter* filter = first_filter(); filter != nullptr; filter = filter->next_filter())
    if (filter->record.type == static_cast<DWORD>(type)) return filter;
  return nullptr;
}

DetectFilter* Detect_Atlas::get_default_filter(AREA_TYPE type) {
  if (type < 0 || type >= NUM_TYPES) return nullptr;
  if (default_filters[type] != nullptr) return default_filters[type];
  DetectFilter* filter = FirstType(type);
  if (filter == nullptr) {
    filter = new DetectFilter(type, u"Default Filter", this);
    if (filter == nullptr) return nullptr;
    if (type == ROOT) filter->record.detector = ROOT_DETECTORS;
    filter->index = next_filter_index++;
  }
  default_filters[type] = filter;
  return filter;
}

DetectFilter* Detect_Atlas::find_DetectFilter(const DetectFilter* filter) const {
  for (DetectFilter* own = first_filter(); own != nullptr; own = own->next_filter())
    if (own->compare(filter)) return own;
  return nullptr;
}

void Detect_Atlas::forget_default_filter(const DetectFilter* filter) {
  for (DetectFilter*& cached : default_filters)
    if (cached == filter) cached = nullptr;
}
