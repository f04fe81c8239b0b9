// The window part of window rules: defaults, records made from windows, matching and the
// child rules.
#include "win_detrule.h"

#include <new>

#include "heap_strings.h"
#include "patterns.h"
#include "wininfo.h"

namespace {

constexpr DWORD VISIBLE_STYLE = 0x10000000;

bool style_matches(const STYLE_MASK_VALUE& pair, DWORD style) {
  return (style & pair.mask) == pair.value;
}

// Records and maps read from files may hold null strings: both are read as empty.
bool text_matches(const WCHAR* text, const WCHAR* pattern) {
  return MatchPattern(text != nullptr ? text : u"", pattern != nullptr ? pattern : u"", nullptr) != 0;
}

WinDetChildRule* first_child_rule(const LIST3* children) {
  return static_cast<WinDetChildRule*>(children->first);
}

}  // namespace

void set_win_detrule_defaults(WIN_DETRULE* rule) {
  *rule = {};
  NewString(&rule->classname, u"*");
  NewString(&rule->windowtextW, u"*");
  rule->style[STYLE_NORMAL] = {VISIBLE_STYLE, VISIBLE_STYLE};
  rule->level = RELATION_CHILD;
  rule->style_set = 1;
}

void set_win_detrule_from_window(WIN_DETRULE* rule, const WININFO* window, int prepared) {
  rule->classname = ExactMatchPattern(window->class_name);
  rule->windowtextW = ExactMatchPattern(window->window_text);
  rule->level = window->relation;
  rule->style_set = window->window_kind;
  init_style_set_data(rule, window, prepared);
}

void copy_win_detrule(WIN_DETRULE* to, const WIN_DETRULE* from) {
  *to = *from;
  NewString_CopyNULL(&to->classname, from->classname);
  NewString_CopyNULL(&to->windowtextW, from->windowtextW);
}

void free_win_detrule_patterns(WIN_DETRULE* rule) {
  DeleteString(&rule->classname);
  DeleteString(&rule->windowtextW);
}

int same_win_detrule(const WIN_DETRULE* a, const WIN_DETRULE* b) {
  for (DWORD word = STYLE_NORMAL; word <= STYLE_EXTENDED; ++word)
    if (a->style[word].mask != b->style[word].mask || a->style[word].value != b->style[word].value)
      return 0;
  return compare_string(a->classname, b->classname) && compare_string(a->windowtextW, b->windowtextW) &&
         a->level == b->level && a->control_id == b->control_id && a->style_set == b->style_set;
}

// The word tests first: they settle most refusals before a pattern is walked.
int win_detrule_matches(const WIN_DETRULE* rule, const WININFO* window) {
  return window->relation == rule->level &&
         (rule->control_id == 0 || rule->control_id == window->control_id) &&
         style_matches(rule->style[STYLE_NORMAL], window->style) &&
         style_matches(rule->style[STYLE_EXTENDED], window->ex_style) &&
         text_matches(window->class_name, rule->classname) &&
         text_matches(window->window_text, rule->windowtextW);
}

WinDetChildRule::WinDetChildRule(LIST3* list) : List3(list) { set_win_detrule_defaults(&record); }

WinDetChildRule::WinDetChildRule(const WinDetChildRule* copy, LIST3* list) : List3(list) {
  CopySetFrom(&copy->record);
}

WinDetChildRule::WinDetChildRule(const WININFO* child, LIST3* list) : List3(list) {
  set_win_detrule_from_window(&record, child, 0);
}

WinDetChildRule::~WinDetChildRule() { free_win_detrule_patterns(&record); }

void WinDetChildRule::CopySetFrom(const WIN_DETRULE* from) {
  free_win_detrule_patterns(&record);
  copy_win_detrule(&record, from);
}

int WinDetChildRule::compare(const WinDetChildRule* other) const {
  return same_win_detrule(&record, &other->record);
}

int WinDetChildRule::match(const WININFO* child, DWORD flags) const {
  return text_matches(child->class_name, record.classname) &&
         ((flags & CHILD_RULES_ANY_TITLE) || text_matches(child->window_text, record.windowtextW)) &&
         ((flags & CHILD_RULES_ANY_STYLE) || style_matches(record.style[STYLE_NORMAL], child->style)) &&
         child->relation == record.level &&
         (record.control_id == 0 || (flags & CHILD_RULES_ANY_CONTROL_ID) ||
          record.control_id == child->control_id);
}

const WININFO* child_source(const WININFO* window) {
  return window->source_record != nullptr ? window->source_record : window;
}

void destroy_child_rules(LIST3* children) {
  while (children->first != nullptr) delete children->first;
}

void make_child_rules(LIST3* children, const WININFO* window) {
  destroy_child_rules(children);
  for (const WININFO* child = child_source(window)->first_child_window(); child != nullptr;
       child = child->next_window())
    new (std::nothrow) WinDetChildRule(child, children);
}

void copy_child_rules(LIST3* to, const LIST3* from) {
  destroy_child_rules(to);
  for (const WinDetChildRule* rule = first_child_rule(from); rule != nullptr; rule = rule->next_child_rule())
    new (std::nothrow) WinDetChildRule(rule, to);
}

int same_child_rules(const LIST3* a, const LIST3* b) {
  const WinDetChildRule* x = first_child_rule(a);
  const WinDetChildRule* y = first_child_rule(b);
  for (; x != nullptr && y != nullptr; x = x->next_child_rule(), y = y->next_child_rule())
    if (!x->compare(y)) return 0;
  return x == nullptr && y == nullptr;
}

int match_child_rules(const LIST3* children, const WININFO* window, DWORD flags) {
  if ((flags & CHILD_RULES_REQUIRED) == 0) return 1;
  const WinDetChildRule* rule = first_child_rule(children);
  const WININFO* child = child_source(window)->first_child_window();
  for (; rule != nullptr && child != nullptr; rule = rule->next_child_rule(), child = child->next_window())
    if (!rule->match(child, flags)) return 0;
  return rule == nullptr && child == nullptr;
}

static_assert(sizeof(WinDetRule) <= 88, "a window rule fits its pool's blocks");

WinDetRule::WinDetRule(Detect_Atlas* owner, LIST3* list, DWORD flags) : DetRule(owner, list, flags) {
  set_win_detrule_defaults(&record);
  if (flags & RULE_DEFAULTS_ONLY) free_win_detrule_patterns(&record);
}

WinDetRule::WinDetRule(const WinDetRule* copy, Detect_Atlas* owner, LIST3* list, DWORD flags)
    : DetRule(owner, list, flags | RULE_NO_TARGET) {
  Overwrite(copy, (flags & RULE_NOT_LISTED) ? nullptr : owner);
  CopyChildRules(copy);
}

WinDetRule::WinDetRule(const WININFO* window, Detect_Atlas* owner, LIST3* list, int prepared,
                       DWORD flags)
    : DetRule(owner, list, flags, const_cast<WININFO*>(window)) {
  set_win_detrule_from_window(&record, window, prepared);
  if (!prepared) makechildren(window);
}

WinDetRule::~WinDetRule() {
  free_win_detrule_patterns(&record);
  destroy_child_rules(&children);
}

void WinDetRule::Overwrite(const WinDetRule* other, Detect_Atlas* owner) {
  DetRule::Overwrite(other, owner);
  free_win_detrule_patterns(&record);
  copy_win_detrule(&record, &other->record);
  flags = other->flags;
}

int WinDetRule::match(const WININFO* window) const {
  return win_detrule_matches(&record, window) && matchchildren(window, record.flags);
}

int WinDetRule::compare(const WinDetRule* other) const {
  return compare_base(other) && same_win_detrule(&record, &other->record) &&
         record.flags == other->record.flags && flags == other->flags &&
         same_child_rules(&children, &other->children);
}

DetRule* WinDetRule::copy(Detect_Atlas* owner, DWORD construction) const {
  return new WinDetRule(this, owner, map_rule_list(owner, RULE_TYPE_WINDOW, 0), construction);
}
