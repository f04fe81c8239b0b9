// The rule part of a detection map: its four rule lists, finding and adding rules, new empty
// rules, and the window, shape and graphic rule search over the base chain.
#include <new>

#include "det_rule.h"
#include "detect_atlas.h"
#include "shape_detrule.h"
#include "shape_info.h"
#include "sit_detrule.h"
#include "window_rule_search.h"
#include "wininfo.h"

namespace {

// The two list pointers of a family in the map, read as the head of a list.
LIST3* as_list(void* head) { return static_cast<LIST3*>(head); }
static_assert(sizeof(LIST3) == 2 * sizeof(DetRule*), "a family's head and tail pointers form a list head");

DetRule* first_rule(const LIST3* list) { return static_cast<DetRule*>(list->first); }
DetRule* next_rule(const DetRule* rule) { return static_cast<DetRule*>(rule->next); }

// The first rule of the list equal to `rule` by the families' comparison.
DetRule* find_equal(const LIST3* list, const DetRule* rule) {
  for (DetRule* listed = first_rule(list); listed != nullptr; listed = next_rule(listed))
    if (listed->compare(rule)) return listed;
  return nullptr;
}

// The equal rule in the map (added null), else a copy appended to its list (added = the copy).
DetRule* add_rule(Detect_Atlas* owner, const LIST3* list, const DetRule* rule, DetRule** added) {
  *added = nullptr;
  DetRule* equal = find_equal(list, rule);
  if (equal != nullptr) return equal;
  *added = rule->copy(owner, 0);
  return *added;
}

}  // namespace

LIST3* Detect_Atlas::get_rule_head(DWORD kind, int graphic) {
  if (kind == RULE_TYPE_WINDOW) return as_list(&win_rules_head);
  if (kind == RULE_TYPE_SHAPE) return graphic ? as_list(&graphic_rules_head) : as_list(&shape_rules_head);
  if (kind == RULE_TYPE_SITUATION) return as_list(&sit_rules_head);
  return nullptr;
}

LIST3* map_rule_list(Detect_Atlas* owner, DWORD kind, int graphic) {
  return owner != nullptr ? owner->get_rule_head(kind, graphic) : nullptr;
}

WinDetRule* Detect_Atlas::find_WinDetRule(const WinDetRule* rule) {
  return window_rule_of(find_equal(get_rule_head(RULE_TYPE_WINDOW, 0), base_of(rule)));
}

WinDetRule* Detect_Atlas::add_WinDetRule(const WinDetRule* rule, WinDetRule** added) {
  DetRule* copy = nullptr;
  DetRule* result = add_rule(this, get_rule_head(RULE_TYPE_WINDOW, 0), base_of(rule), &copy);
  *added = window_rule_of(copy);
  return window_rule_of(result);
}

ShapeDetRule* Detect_Atlas::find_ShapeDetRule(const ShapeDetRule* rule) {
  return static_cast<ShapeDetRule*>(find_equal(get_rule_head(RULE_TYPE_SHAPE, 0), rule));
}

GraphicDetRule* Detect_Atlas::find_GraphicDetRule(const GraphicDetRule* rule) {
  return static_cast<GraphicDetRule*>(find_equal(get_rule_head(RULE_TYPE_SHAPE, 1), rule));
}

SitDetRule* Detect_Atlas::find_SitDetRule(const SitDetRule* rule) {
  return static_cast<SitDetRule*>(find_equal(get_rule_head(RULE_TYPE_SITUATION, 0), rule));
}

SitDetRule* Detect_Atlas::find_SitDetRule(Area* area) {
  for (Detect_Atlas* map = this; map != nullptr; map = map->base_map)
    for (DetRule* rule = first_rule(map->get_rule_head(RULE_TYPE_SITUATION, 0)); rule != nullptr;
         rule = next_rule(rule))
      if (static_cast<SitDetRule*>(rule)->match(area)) return static_cast<SitDetRule*>(rule);
  return nullptr;
}

ShapeDetRule* Detect_Atlas::add_ShapeDetRule(const ShapeDetRule* rule, ShapeDetRule** added) {
  DetRule* copy = nullptr;
  DetRule* result = add_rule(this, get_rule_head(RULE_TYPE_SHAPE, 0), rule, &copy);
  *added = static_cast<ShapeDetRule*>(copy);
  return static_cast<ShapeDetRule*>(result);
}

GraphicDetRule* Detect_Atlas::add_GraphicDetRule(const GraphicDetRule* rule, GraphicDetRule** added) {
  DetRule* copy = nullptr;
  DetRule* result = add_rule(this, get_rule_head(RULE_TYPE_SHAPE, 1), rule, &copy);
  *added = static_cast<GraphicDetRule*>(copy);
  return static_cast<GraphicDetRule*>(result);
}

SitDetRule* Detect_Atlas::add_SitDetRule(const SitDetRule* rule, SitDetRule** added) {
  DetRule* copy = nullptr;
  DetRule* result = add_rule(this, get_rule_head(RULE_TYPE_SITUATION, 0), rule, &copy);
  *added = static_cast<SitDetRule*>(copy);
  return static_cast<SitDetRule*>(result);
}

DetRule* Detect_Atlas::new_empty_rule(DWORD kind, int graphic) {
  if (kind == RULE_TYPE_WINDOW) return new_unlisted_window_rule(this);
  if (kind == RULE_TYPE_SHAPE && !graphic) return new ShapeDetRule(this, nullptr, RULE_NOT_LISTED);
  if (kind == RULE_TYPE_SHAPE) {
    auto* rule = new GraphicDetRule(this, nullptr, RULE_NOT_LISTED);
    if (rule != nullptr) rule->record.flags = GRAPHIC_RULE_ANY_GRAPHIC;
    return rule;
  }
  if (kind == RULE_TYPE_SITUATION) return new (std::nothrow) SitDetRule(this, nullptr, RULE_NOT_LISTED);
  return nullptr;
}

void Detect_Atlas::match_WinDetRule(WININFO* window) {
  int reread = 0;
  for (Detect_Atlas* map = this; map != nullptr; map = map->base_map) {
    DetRule* found = nullptr;
    for (DetRule* rule = first_rule(map->get_rule_head(RULE_TYPE_WINDOW, 0)); rule != nullptr && found == nullptr;
         rule = next_rule(rule))
      if (window_rule_matches(rule, window)) found = rule;
    if (found == nullptr) continue;
    if (settle_window_rule_kind(found, window, &reread)) map->set_changed();
    if (window->rules_by_map != nullptr && map->depth < window->map_count) window->rules_by_map[map->depth] = found;
    if (window->rule == nullptr) window->rule = found;
  }
}

namespace {

// Over the chain from `map`: each map's first rule of the list (`kind`, `graphic`) that
// matches goes into `per_map` at the map's depth, and the first found into `first`.
template <class Rule, class Record>
void match_over_chain(Detect_Atlas* map, int graphic, Record* record, Rule** per_map, Rule** first) {
  for (; map != nullptr; map = map->base_map) {
    Rule* found = nullptr;
    for (DetRule* rule = first_rule(map->get_rule_head(RULE_TYPE_SHAPE, graphic)); rule != nullptr && found == nullptr;
         rule = next_rule(rule))
      if (static_cast<Rule*>(rule)->match(record)) found = static_cast<Rule*>(rule);
    if (found == nullptr) continue;
    if (per_map != nullptr && map->depth < record->map_count) per_map[map->depth] = found;
    if (*first == nullptr) *first = found;
  }
}

}  // namespace

void Detect_Atlas::match_ShapeDetRule(SHAPEINFO* shape) {
  match_over_chain(this, 0, shape, shape->shape_rules, &shape->matched_shape_rule);
}

void Detect_Atlas::match_GraphicDetRule(SHAPEINFO* shape) {
  match_over_chain(this, 1, shape, shape->graphic_rules, &shape->matched_graphic_rule);
}
