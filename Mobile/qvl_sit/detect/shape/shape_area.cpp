// What a shape record does with rules: matching the shape and graphic rules of its map chain,
// the rule for an area, and making its area from the target that was taken.
#include "applications.h"
#include "area.h"
#include "atlas_lists.h"
#include "area_tree.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "detection_lock.h"
#include "mstring.h"
#include "shape_detector.h"
#include "shape_detrule.h"
#include "shape_info.h"

namespace {

constexpr DWORD INHERITED_HYPERTEXT = 1;

// The shape's text as the area's text when the target asks for text source 1.
void take_shape_text(Area* area, const MSTRING* text, const DETRULETARGET& t) {
  if ((t.flags & TARGET_TEXT_SOURCE) != TEXT_SOURCE_TITLE || text == nullptr) return;
  auto* copy = MSTRING::copy_of(*text);
  if (copy == nullptr) return;
  delete area->text;
  area->text = copy;
}

// The language of the application whose process made the record (or its nearest ancestor
// that names a process); 0 when none does.
DWORD application_language(const DETINFO* record) {
  for (; record != nullptr; record = record->parent_record()) {
    if (record->process == nullptr) continue;
    Applic* application = application_of_entry(record->process);
    return application != nullptr ? application->language : 0;
  }
  return 0;
}

// The first loaded graphic map of the language; null when none is.
Detect_Atlas* graphic_map_of_language(DWORD language) {
  for (List2* element = gfx_atlas_head; element != nullptr; element = element->next) {
    auto* graphic_map = static_cast<Detect_Atlas*>(element);
    if (graphic_map->settings.graphic_language == language) return graphic_map;
  }
  return nullptr;
}

bool blank_text(const MSTRING* text) { return text == nullptr || text->is_blank(); }

// Marks the characters outside the target's scripts verbose (all of them without scripts).
void mark_verbose(Area* area, const DETRULETARGET& t) {
  if ((t.flags & TARGET_VERBOSE) == 0 || area->text == nullptr) return;
  const WCHAR* scripts = t.verbose_scripts != nullptr && t.verbose_scripts[0] != 0 ? t.verbose_scripts : nullptr;
  area->text->make_verbose(scripts);
}

}  // namespace

void SHAPEINFO::make_area(Area* parent, DetRuleTarget* taken) {
  if (is_graphic()) graphic_target = taken;
  else shape_target = taken;
  Area* area = new Area(parent);
  pending_area = area;
  if (area == nullptr) return;
  area->detector = 2;
  area->shape_record = this;
  area->detection_info = this;
  area_from_detection(area, rule_in_force(), this);
  if (has_point() && train_sit == nullptr) {
    delete_loc_region(&loc);
    RECT dot = {point.x, point.y, point.x + 1, point.y + 1};
    copy_loc(&loc, &dot);
  }
  if (area->type == HYPERTEXT) inherited |= INHERITED_HYPERTEXT;
  if (taken == nullptr) return;
  const DETRULETARGET& t = taken->record;
  take_shape_text(area, text, t);
  if (area->type == TEXT && blank_text(area->text)) area->confidence /= 2;
  mark_verbose(area, t);
}

DetRule* SHAPEINFO::rule_for_area(Area* area) {
  DetectFilter* filter = area->filter;
  bool per_map = (filter != nullptr && (filter->record.flags & FILTER_FLAG_PER_MAP_RULES) != 0) ||
                 (area->flags & AREA_FLAG_INHERITED) != 0;
  if (!per_map) return matched_rule();
  if (filter == nullptr || filter->map == nullptr) return matched_rule();
  Detect_Atlas* filter_map = filter->map;
  area_rule_map = filter_map;
  DWORD index = filter_map->depth;
  if (index >= map_count) return nullptr;
  if (is_graphic()) return graphic_rules != nullptr ? graphic_rules[index] : nullptr;
  return shape_rules != nullptr ? shape_rules[index] : nullptr;
}

// A graphic is matched against the graphic rules of its map chain; when none matched, against
// the first graphic map of its application's language; and when still none matched while the
// graphics are being learnt, against the map of untrained graphics, which marks the shape.
void SHAPEINFO::match_graphic_rules() {
  if (map != nullptr) map->match_GraphicDetRule(this);
  if (matched_graphic_rule == nullptr) {
    Detect_Atlas* language_map = graphic_map_of_language(application_language(this));
    if (language_map != nullptr) language_map->match_GraphicDetRule(this);
  }
  if (matched_graphic_rule != nullptr || shape_graphics_learning == 0) return;
  Detect_Atlas* untrained = first_untrained_gfx_atlas();
  if (untrained == nullptr) return;
  untrained->match_GraphicDetRule(this);
  flags |= DETINFO_UNTRAINED_GRAPHIC;
}

void SHAPEINFO::match_rules() {
  if (parent_record() != nullptr) inherited = parent_record()->inherited;
  if (is_graphic()) match_graphic_rules();
  else if (map != nullptr) map->match_ShapeDetRule(this);
  match_state = (matched_shape_rule != nullptr || matched_graphic_rule != nullptr) ? MATCH_RULE_FOUND : 1;
}
