#include "detect_filter.h"

#include <new>

#include <string.h>

#include "action.h"
#include "detect_atlas.h"
#include "focus_rule.h"
#include "heap_strings.h"
#include "patterns.h"

namespace {

constexpr TYPE_FILTER every_type = {{0xFFFFFFFF, 0xFFFFFFFF}};
constexpr DWORD LABEL_KEEPS_LOW_BITS = 0x800;

LIST3* filter_list_of(Detect_Atlas* map) { return map != nullptr ? &map->filters : nullptr; }

// The type's row; an out-of-range type (from a damaged file) reads as INVALID.
const AREA_INFO& row_of(DWORD type) {
  return area_data[type < NUM_TYPES ? type : static_cast<DWORD>(INVALID)];
}

bool same_colour_words(const COLOUR_RULE& a, const COLOUR_RULE& b) {
  DWORD count;
  memcpy(&count, &a.count, sizeof count);
  DWORD* x;
  DWORD* y;
  memcpy(&x, &a.colours, sizeof x);
  memcpy(&y, &b.colours, sizeof y);
  if (count == 0) return true;
  if (x == nullptr || y == nullptr) return x == y;
  return memcmp(x, y, count * sizeof(DWORD)) == 0;
}

}  // namespace

#define FILTER_FIELD(id, type, member, key) \
  {id, 0, type, offsetof(DETECTFILTERCP, member), 0, -1, 0, 0, key}
#define UNSTORED(type, member) {0, 0, type, offsetof(DETECTFILTERCP, member), 0, -1, 0, 0, nullptr}

ATLAS_LINE detectfiltercp_lines[19] = {
    FILTER_FIELD(1276, 4, type, "type"),
    FILTER_FIELD(1277, 4, detector, "detector"),
    FILTER_FIELD(1290, 4, filt[DETECTOR_WIN].x[0], "filt[DETECTOR_WIN].x[0]"),
    FILTER_FIELD(1291, 4, filt[DETECTOR_WIN].x[1], "filt[DETECTOR_WIN].x[1]"),
    UNSTORED(4, filt[DETECTOR_MSAA].x[0]),
    UNSTORED(4, filt[DETECTOR_MSAA].x[1]),
    FILTER_FIELD(1294, 4, filt[DETECTOR_SHAPE].x[0], "filt[DETECTOR_SHAPE].x[0]"),
    FILTER_FIELD(1295, 4, filt[DETECTOR_SHAPE].x[1], "filt[DETECTOR_SHAPE].x[1]"),
    UNSTORED(4, filt[DETECTOR_DOM].x[0]),
    UNSTORED(4, filt[DETECTOR_DOM].x[1]),
    UNSTORED(4, filt[DETECTOR_AREA].x[0]),
    UNSTORED(4, filt[DETECTOR_AREA].x[1]),
    FILTER_FIELD(1458, 4, label, "label"),
    FILTER_FIELD(1529, 4, flags, "flags"),
    {1693, 0, 1, offsetof(DETECTFILTERCP, normal_colours_use_parent), 0, 255, 0, 0,
     "normal_colours_use_parent"},
    UNSTORED(3, padding),
    FILTER_FIELD(1694, 4, colour_rule.count, "colour_rule len"),
    UNSTORED(4, colour_rule.colours),
    FILTER_FIELD(1297, 4, dom, "dom"),
};

const DETECTFILTERCP DETECTFILTERCP_defaults = {
    INVALID, 0x17, {every_type, every_type, every_type, every_type, every_type},
    0xFFFF, 0, 1, {}, {0, nullptr}, 0};

int compare_filter_records(const DETECTFILTERCP* a, const DETECTFILTERCP* b) {
  DETECTFILTERCP x = *a, y = *b;
  DWORD* no_words = nullptr;
  memcpy(&x.colour_rule.colours, &no_words, sizeof no_words);
  memcpy(&y.colour_rule.colours, &no_words, sizeof no_words);
  memset(x.padding, 0, sizeof x.padding);
  memset(y.padding, 0, sizeof y.padding);
  if (memcmp(&x, &y, sizeof x) != 0) return 0;
  return same_colour_words(a->colour_rule, b->colour_rule);
}

DetectFilter::DetectFilter(Detect_Atlas* owner)
    : List3(filter_list_of(owner)), map(owner), record(DETECTFILTERCP_defaults) {}

DetectFilter::DetectFilter(AREA_TYPE type, const WCHAR* filter_name, Detect_Atlas* owner)
    : DetectFilter(owner) {
  record.type = type;
  record.label = row_of(type).filter_label;
  restrict_types();
  NewString_CopyNULL(&name, filter_name);
}

DetectFilter::DetectFilter(const DetectFilter* other, Detect_Atlas* owner) : DetectFilter(owner) {
  Overwrite(other);
}

DetectFilter::~DetectFilter() {
  free_colours();
  DeleteString(&name);
  delete_contents();
}

DetectFilter* DetectFilter::copy(Detect_Atlas* owner) const {
  return new DetectFilter(this, owner);
}

Action* DetectFilter::first_action() const { return static_cast<Action*>(actions_head); }

FocusRule* DetectFilter::first_focus_rule() const {
  return static_cast<FocusRule*>(focus_rules.first);
}

void DetectFilter::free_colours() {
  DWORD* words;
  memcpy(&words, &record.colour_rule.colours, sizeof words);
  delete[] words;
  words = nullptr;
  memcpy(&record.colour_rule.colours, &words, sizeof words);
  record.colour_rule.count = 0;
}

void DetectFilter::delete_contents() {
  delete_action_list(&actions_head, &actions_tail);
  while (focus_rules.first != nullptr) delete focus_rules.first;
}

void DetectFilter::Overwrite(const DetectFilter* other) {
  if (other == this) return;
  index = other->index;
  free_colours();
  record = other->record;
  DWORD count = other->record.colour_rule.count;
  DWORD* source;
  memcpy(&source, &other->record.colour_rule.colours, sizeof source);
  DWORD* words = count != 0 && source != nullptr ? new (std::nothrow) DWORD[count] : nullptr;
  if (words != nullptr) memcpy(words, source, count * sizeof(DWORD));
  memcpy(&record.colour_rule.colours, &words, sizeof words);
  record.colour_rule.count = words != nullptr ? count : 0;
  SetString(&name, other->name);
  delete_contents();
  copy_action_list(other->first_action(), &actions_head, &actions_tail);
  for (FocusRule* rule = other->first_focus_rule(); rule != nullptr; rule = rule->next_rule())
    rule->copy(this);
}

DetectFilter* DetectFilter::Open() {
  ++use_count;
  return this;
}

DetectFilter* DetectFilter::NextType() const {
  for (DetectFilter* other = next_filter(); other != nullptr; other = other->next_filter())
    if (other->record.type == record.type) return other;
  return nullptr;
}

DetectFilter* DetectFilter::PrevType() const {
  for (DetectFilter* other = static_cast<DetectFilter*>(prev); other != nullptr;
       other = static_cast<DetectFilter*>(other->prev))
    if (other->record.type == record.type) return other;
  return nullptr;
}

FocusRule* DetectFilter::find_FocusRule(FocusRule* rule) const {
  for (FocusRule* own = first_focus_rule(); own != nullptr; own = own->next_rule())
    if (rule->compare(own)) return own;
  return nullptr;
}

int DetectFilter::compare(const DetectFilter* other) const {
  if (other == nullptr) return 0;
  if (!compare_filter_records(&record, &other->record) || !compare_string(name, other->name))
    return 0;
  FocusRule* a = first_focus_rule();
  FocusRule* b = other->first_focus_rule();
  for (; a != nullptr && b != nullptr; a = a->next_rule(), b = b->next_rule())
    if (!a->compare(b)) return 0;
  if (a != nullptr || b != nullptr) return 0;
  return compare_action_lists(first_action(), other->first_action());
}

void DetectFilter::restrict_types() {
  if (record.detector & DETECTOR_DOM_BIT) record.flags |= FILTER_FLAG_DOM;
  const AREA_INFO& row = row_of(record.type);
  for (int detector = DETECTOR_WIN; detector <= DETECTOR_SHAPE; ++detector) {
    TYPE_FILTER* set = &record.filt[detector];
    and_type_filter(set, &row.allowed_children);
    if (record.type != ROOT) and_type_filter(set, &detector_data[detector].set);
    if (record.type == CONTAINER) or_type_filter(set, &row.allowed_children);
  }
  record.detector |= DETECTOR_AREA_BIT;
  if ((row.default_flags & LABEL_KEEPS_LOW_BITS) == 0) record.label &= ~7u;
}

namespace {

// The document kinds whose areas are wrapped, by kind 0..10.
constexpr bool dom_kinds[11] = {true, false, false, false, false, false,
                                false, false, false, true, false};

bool dom_kind_marked(DWORD kind) { return kind < 11 && dom_kinds[kind]; }

}  // namespace

int DetectFilter::is_dom() const {
  return (record.detector & DETECTOR_DOM_BIT) != 0 && dom_kind_marked(record.dom) ? 1 : 0;
}

int DetectFilter::invalid_dom() const {
  if ((record.detector & DETECTOR_DOM_BIT) == 0) return 0;
  return dom_kind_marked(record.dom) ? 0 : 1;
}

void close_filter(DetectFilter** filter) {
  DetectFilter* open = *filter;
  if (open == nullptr) return;
  *filter = nullptr;
  if (open->use_count > 0) --open->use_count;
  if (open->map == nullptr && open->use_count == 0) delete open;
}

void delete_filter(DetectFilter* filter) {
  if (filter == nullptr) return;
  Detect_Atlas* map = filter->map;
  if (map != nullptr) map->forget_default_filter(filter);
  if (filter->use_count != 0) {
    filter->disconnect();
    filter->map = nullptr;
    return;
  }
  delete filter;
}
