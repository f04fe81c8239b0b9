// What the window record answers about rules: matching the window rules of its map chain, the
// rule for an area (per map where its filter asks for it) and the window title made ready to be
// an area's text.
#include "area.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "mstring.h"
#include "wininfo.h"

void WININFO::match_rules() {
  if (parent_record() != nullptr) inherited = parent_record()->inherited;
  if (map != nullptr) map->match_WinDetRule(this);
  if (rule != nullptr)
    match_state = MATCH_RULE_FOUND;
  else if (relation <= RELATION_OWNED_TOP)
    match_state = MATCH_WITHOUT_RULES | MATCH_RULE_FOUND;
  else if (match_state == 0)
    match_state = 1;
  window_flags |= WIN_RULES_MATCHED;
}

DetRule* WININFO::rule_for_area(Area* area) {
  DetectFilter* filter = area->filter;
  bool per_map = (filter != nullptr && (filter->record.flags & FILTER_FLAG_PER_MAP_RULES) != 0) ||
                 (area->flags & AREA_FLAG_INHERITED) != 0;
  if (!per_map || filter == nullptr || filter->map == nullptr) return rule;
  area_rule_map = filter->map;
  if (rules_by_map == nullptr || area_rule_map->depth >= map_count) return nullptr;
  return rules_by_map[area_rule_map->depth];
}

void title_without_ampersands(WCHAR* text) {
  if (text == nullptr) return;
  WCHAR* out = text;
  for (const WCHAR* in = text; *in != 0; ++in) {
    if (*in == '&') {
      if (in[1] != '&') continue;
      ++in;
    }
    *out++ = *in;
  }
  *out = 0;
}

void make_area_text_verbose(Area* area, const WCHAR* scripts) {
  if (area->text != nullptr) area->text->make_verbose(scripts);
}
