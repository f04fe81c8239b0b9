// Situation rules and their object rules: records, construction, matching over the area tree
// and comparison.
#include "sit_detrule.h"

#include <new>

#include "area.h"
#include "heap_strings.h"
#include "mstring.h"
#include "patterns.h"
#include "test_mstring.h"

namespace {

// Rules read from files may hold null patterns: both sides are read as empty.
bool text_matches(const WCHAR* text, const WCHAR* pattern) {
  return MatchPattern(text != nullptr ? text : u"", pattern != nullptr ? pattern : u"", nullptr) != 0;
}

const WCHAR* rule_description(const Area* area) {
  return area->rule != nullptr ? area->rule->desc : nullptr;
}

TEST_MSTRING* copy_text_test(const TEST_MSTRING* test) {
  return test != nullptr ? new TEST_MSTRING(*test) : nullptr;
}

// A text test of one "*": any text.
TEST_MSTRING* any_text_test() {
  auto* test = new TEST_MSTRING();
  if (test != nullptr && test->insert(0, 1, u"*", &default_test_mchar) == 0) {
    delete test;
    return nullptr;
  }
  return test;
}

long width(const RECT& r) { return r.right - r.left; }
long height(const RECT& r) { return r.bottom - r.top; }

bool minimum_passes(const RECT& min, BYTE flag, const location& where) {
  if (flag & RULE_RECT_NO_TEST) return true;
  const RECT& c = where.rectangle;
  if (flag & RULE_RECT_SIZES_ONLY) return width(min) <= width(c) && height(min) <= height(c);
  int relation = rect_compare_loc(&min, &where, 0);
  return relation == 1 || relation == 2;
}

bool maximum_passes(const RECT& max, BYTE flag, const location& where) {
  if (flag & RULE_RECT_NO_TEST) return true;
  const RECT& c = where.rectangle;
  if (flag & RULE_RECT_SIZES_ONLY) return width(max) >= width(c) && height(max) >= height(c);
  int relation = rect_compare_loc(&max, &where, 0);
  return relation == 1 || relation == 3;
}

void convert_against_anchor(const ObjRule* rule, OBJRULE_SEARCH* search) {
  DIALOG_DATA dialog = {};
  search->anchor->get_dialog_data(&dialog);
  const RECT& parent = search->anchor->loc.rectangle;
  search->min_failed = OBJRULE_convert(&search->rects.min, &rule->min, &parent, &dialog, -1);
  search->max_failed = OBJRULE_convert(&search->rects.max, &rule->max, &parent, &dialog, +1);
  search->rects.min_flag = rule->min.size_flag;
  search->rects.max_flag = rule->max.size_flag;
  search->converted = 1;
}

}  // namespace

void init_sit_detrule(SIT_DETRULE* record) { *record = {CONTAINER, nullptr, nullptr, 0}; }

void free_sit_detrule(SIT_DETRULE* record) {
  DeleteString(&record->rule_desc);
  delete record->text_test;
  init_sit_detrule(record);
}

void copy_sit_detrule(SIT_DETRULE* to, const SIT_DETRULE* from) {
  free_sit_detrule(to);
  to->type = from->type;
  NewString_CopyNULL(&to->rule_desc, from->rule_desc);
  to->text_test = copy_text_test(from->text_test);
  to->ignore_flags = from->ignore_flags;
}

void SIT_DETRULE_copy(SIT_DETRULE* record, const Area* area) {
  free_sit_detrule(record);
  record->rule_desc = ExactMatchPattern(rule_description(area));  // "*" without a description
  if (area->text != nullptr && area->text->length > 0)
    record->text_test = new TEST_MSTRING(*area->text);
  record->type = area->type;
}

int sit_detrule_matches(const SIT_DETRULE* record, const Area* area) {
  if (!(record->ignore_flags & SIT_IGNORE_DESCRIPTION) && !text_matches(rule_description(area), record->rule_desc))
    return 0;
  if (!(record->ignore_flags & SIT_IGNORE_TEXT) && !TEST_MSTRING::match(record->text_test, area->text))
    return 0;
  return static_cast<DWORD>(area->type) == record->type;
}

int same_sit_detrule(const SIT_DETRULE* a, const SIT_DETRULE* b) {
  return a->type == b->type && a->ignore_flags == b->ignore_flags &&
         compare_string(a->rule_desc, b->rule_desc) && TEST_MSTRING::compare(a->text_test, b->text_test);
}

ObjRule::ObjRule(SitDetRule* owner, DWORD flags) : List3(&owner->objrules) {
  init();
  min = default_rule_rect();
  max = default_rule_rect();
  if (flags & RULE_DEFAULTS_ONLY) return;
  NewString(&record.rule_desc, u"*");
  record.text_test = any_text_test();
}

ObjRule::ObjRule(const ObjRule* copy, SitDetRule* owner, DWORD) : List3(&owner->objrules) {
  init();
  copy_sit_detrule(&record, &copy->record);
  min = copy->min;
  max = copy->max;
}

ObjRule::~ObjRule() { free_sit_detrule(&record); }

void ObjRule::init() { free_sit_detrule(&record); }

int ObjRule::compare(const ObjRule* other) const { return same_sit_detrule(&record, &other->record); }

Area* ObjRule::match_children(Area* parent) const {
  OBJRULE_SEARCH search = {};
  search.anchor = parent;
  return match_children(parent, &search);
}

int ObjRule::passes_rectangles(const Area* child, OBJRULE_SEARCH* search) const {
  const CONVERTED_RULE_RECTS& r = search->rects;
  bool min_passes = (r.min_flag & RULE_RECT_NO_TEST) ||
                    (!search->min_failed && minimum_passes(r.min, r.min_flag, child->loc));
  bool max_passes = (r.max_flag & RULE_RECT_NO_TEST) ||
                    (!search->max_failed && maximum_passes(r.max, r.max_flag, child->loc));
  return min_passes && max_passes;
}

Area* ObjRule::match_children(Area* parent, OBJRULE_SEARCH* search) const {
  for (Area* child = parent->first_child_area(); child != nullptr; child = child->next_area()) {
    if (!sit_detrule_matches(&record, child)) continue;
    if (!search->converted) convert_against_anchor(this, search);
    if ((search->rects.min_flag & RULE_RECT_NO_TEST) && (search->rects.max_flag & RULE_RECT_NO_TEST))
      continue;
    if (passes_rectangles(child, search)) return child;
  }
  for (Area* child = parent->first_child_area(); child != nullptr; child = child->next_area()) {
    Area* found = match_children(child, search);
    if (found != nullptr) return found;
  }
  return nullptr;
}

SitDetRule::SitDetRule(Detect_Atlas* owner, LIST3* list, DWORD flags) : DetRule(owner, list, flags) {
  init_sit_detrule(&record);
  if (!(flags & RULE_DEFAULTS_ONLY)) NewString(&record.rule_desc, u"*");
}

SitDetRule::SitDetRule(const SitDetRule* copy, Detect_Atlas* owner, LIST3* list, DWORD flags)
    : DetRule(owner, list, flags | RULE_NO_TARGET) {
  init_sit_detrule(&record);
  Overwrite(copy, (flags & RULE_NOT_LISTED) ? nullptr : owner);
}

SitDetRule::~SitDetRule() {
  destroy_objrules();
  free_sit_detrule(&record);
}

void SitDetRule::init() { free_sit_detrule(&record); }

void SitDetRule::destroy_objrules() {
  while (objrules.first != nullptr) delete objrules.first;
}

void SitDetRule::Overwrite(const SitDetRule* other, Detect_Atlas* owner) {
  DetRule::Overwrite(other, owner);
  copy_sit_detrule(&record, &other->record);
  destroy_objrules();
  for (const ObjRule* rule = other->first_objrule(); rule != nullptr; rule = rule->next_objrule())
    new (std::nothrow) ObjRule(rule, this, 0);
}

int SitDetRule::match(Area* area) const {
  if (!sit_detrule_matches(&record, area)) return 0;
  for (const ObjRule* rule = first_objrule(); rule != nullptr; rule = rule->next_objrule())
    if (rule->match_children(area) == nullptr) return 0;
  return 1;
}

ObjRule* SitDetRule::find_objrule(Area* area, const Area* child) const {
  for (ObjRule* rule = first_objrule(); rule != nullptr; rule = rule->next_objrule())
    if (rule->match_children(area) == child) return rule;
  return nullptr;
}

int SitDetRule::compare(const SitDetRule* other) const {
  return compare_base(other) && same_sit_detrule(&record, &other->record);
}

DetRule* SitDetRule::copy(Detect_Atlas* owner, DWORD construction) const {
  return new (std::nothrow) SitDetRule(this, owner, map_rule_list(owner, RULE_TYPE_SITUATION, 0), construction);
}

int SitDetRule::compare(const DetRule* other) const {
  if (other == nullptr || other->rule_type() != RULE_TYPE_SITUATION) return 0;
  return compare(static_cast<const SitDetRule*>(other));
}
