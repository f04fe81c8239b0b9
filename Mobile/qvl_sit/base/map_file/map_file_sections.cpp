// The sections of a map file: which are accepted in the current state and what each makes,
// and what is checked and converted when each closes.
#include <new>
#include <type_traits>

#include <wchar.h>

#include "action.h"
#include "atlas_rule.h"
#include "detect_atlas.h"
#include "focus_rule_families.h"
#include "map_file_reader.h"
#include "map_files.h"
#include "shape_detrule.h"
#include "sit_detrule.h"

namespace {

constexpr DWORD CONTOUR_RULE_DROPPED = 1;
constexpr DWORD BEAM_RULE_DROPPED = 8;
constexpr DWORD OWN_APPLICATION_RULE = 0x80000000;
constexpr DWORD OPERATION_DROPPED_PARAM = 32;


// ---- Opening ----

bool open_map(MAP_READER* reader, DWORD kind, WORD id) {
  if ((reader->kinds & kind) == 0 || reader->map != nullptr ||
      reader->compatibility >= MAP_COMPATIBILITY_TOO_NEW)
    return false;
  reader->map = new (std::nothrow) Detect_Atlas();
  if (reader->map == nullptr) return false;
  reader->map->file_version = 0;
  wcscpy(reader->map->file_name, reader->file_name);
  reader->map_section = id;
  return true;
}

// Pooled rule classes give null from their own operator new; the others are asked for null.
template <class Rule>
Rule* allocate_rule(Detect_Atlas* map, LIST3* list, DWORD flags) {
  if constexpr (std::is_same_v<Rule, SitDetRule>)
    return new (std::nothrow) Rule(map, list, flags);
  else
    return new Rule(map, list, flags);
}

template <class Rule>
Rule* open_rule(MAP_READER* reader, DWORD kind, int graphic, DWORD flags) {
  if (reader->map == nullptr) return nullptr;
  Rule* rule = allocate_rule<Rule>(reader->map, reader->map->get_rule_head(kind, graphic), flags);
  if (rule != nullptr) reader->rule = rule;
  return rule;
}



bool open_target(MAP_READER* reader) {
  if (reader->rule == nullptr) return false;
  reader->target = new DetRuleTarget(&reader->rule->targets);
  return reader->target != nullptr;
}

bool open_virtual_object(MAP_READER* reader) {
  if (reader->target == nullptr) return false;
  reader->virtual_object = new (std::nothrow) VirtualObject(&reader->target->record);
  return reader->virtual_object != nullptr;
}

bool open_obj_rule(MAP_READER* reader) {
  if (reader->sit_rule == nullptr) return false;
  reader->obj_rule = new (std::nothrow) ObjRule(reader->sit_rule, RULE_DEFAULTS_ONLY);
  return reader->obj_rule != nullptr;
}

bool open_action(MAP_READER* reader) {
  if (reader->filter != nullptr)
    reader->action = new (std::nothrow) Action(&reader->filter->actions_head, &reader->filter->actions_tail);
  else if (reader->map != nullptr)
    reader->action = new (std::nothrow) Action(&reader->map->actions_head, &reader->map->actions_tail);
  else
    return false;
  return reader->action != nullptr;
}

bool open_operation(MAP_READER* reader) {
  if (reader->action == nullptr) return false;
  reader->operation = new Operation(&reader->action->operations_head, &reader->action->operations_tail);
  if (reader->operation == nullptr) return false;
  reader->operation->marker.type = TYPE_NOT_READ;
  return true;
}

bool open_keytest(MAP_READER* reader) {
  if (reader->action == nullptr) return false;
  reader->keytest = new (std::nothrow) Action_keytest(&reader->action->keytests_head, &reader->action->keytests_tail);
  return reader->keytest != nullptr;
}

template <class Family>
void take_focus_rule(MAP_READER* reader, Family* rule) {
  reader->focus_rule = rule;
  if (rule == nullptr) return;
  reader->focus_record = &rule->record;
  reader->focus_lines = Family::lines;
  reader->focus_line_count = Family::line_count;
}

bool open_focus_rule(MAP_READER* reader, WORD id) {
  DetectFilter* filter = reader->filter;
  if (filter == nullptr) return false;
  switch (id) {
    case OSMCONTOURRULE_SECTION: take_focus_rule(reader, new (std::nothrow) OSMContourRule(filter)); break;
    case OSMBEAMRULE_SECTION: take_focus_rule(reader, new (std::nothrow) OSMBeamRule(1, filter)); break;
    case OSMCOLOURRULE_SECTION: take_focus_rule(reader, new (std::nothrow) OSMColourRule(3, filter)); break;
    case OSMINVERTRULE_SECTION: take_focus_rule(reader, new (std::nothrow) OSMInvertRule(5, filter)); break;
    case AREASTATUSRULE_SECTION: take_focus_rule(reader, new (std::nothrow) AREAStatusRule(7, filter)); break;
    case OSMFLOATRULE_SECTION: take_focus_rule(reader, new (std::nothrow) OSMFloatRule(9, filter)); break;
    default: return false;
  }
  return reader->focus_rule != nullptr;
}

bool open_log_entry(MAP_READER* reader) {
  if (reader->map == nullptr) return false;
  reader->log_entry = new (std::nothrow) AtlasLog(&reader->map->log_head, &reader->map->log_tail);
  return reader->log_entry != nullptr;
}

bool open_atlas_rule(MAP_READER* reader) {
  if (reader->map == nullptr) return false;
  reader->atlas_rule = new (std::nothrow) AtlasRule(reader->map);
  return reader->atlas_rule != nullptr;
}

bool open_filter(MAP_READER* reader) {
  if (reader->map == nullptr) return false;
  reader->filter = new DetectFilter(reader->map);
  reader->colour_words = 0;
  return reader->filter != nullptr;
}

// ---- Closing ----

void mark_changed(MAP_READER* reader) {
  if (reader->map != nullptr) reader->map->set_changed();
}

}  // namespace

void forget_rule(MAP_READER* reader, const DetRule* rule) {
  if (reader->rule == rule) reader->rule = nullptr;
}

namespace {

void close_filter_section(MAP_READER* reader) {
  DetectFilter* filter = reader->filter;
  reader->filter = nullptr;
  if (filter == nullptr) return;
  filter->record.colour_rule.count = reader->colour_words;
  if (remove_duplicate_actions(filter->first_action())) mark_changed(reader);
  filter->restrict_types();
}



void map_sit_type(SIT_DETRULE* record) { record->type = area_type_of_index(record->type); }

void close_sit_rule(MAP_READER* reader) {
  if (reader->sit_rule != nullptr) {
    map_sit_type(&reader->sit_rule->record);
    forget_rule(reader, reader->sit_rule);
  }
  reader->sit_rule = nullptr;
  reader->obj_rule = nullptr;
}

void close_obj_rule(MAP_READER* reader) {
  if (reader->obj_rule != nullptr) map_sit_type(&reader->obj_rule->record);
  reader->obj_rule = nullptr;
}

// A situation rule's target always has a virtual object; no other rule's target has one.
void close_target(MAP_READER* reader) {
  DetRuleTarget* target = reader->target;
  reader->target = nullptr;
  reader->virtual_object = nullptr;
  if (target == nullptr) return;
  bool situation = reader->rule != nullptr && reader->rule->rule_type() == RULE_TYPE_SITUATION;
  if (situation && target->record.virtual_object == nullptr) {
    new (std::nothrow) VirtualObject(&target->record);
  } else if (!situation) {
    delete target->record.virtual_object;
    target->record.virtual_object = nullptr;
  }
}

bool dropped_focus_rule(WORD id, const FocusRule* rule) {
  if (id == OSMCONTOURRULE_SECTION)
    return (static_cast<const OSMContourRule*>(rule)->record.flags & CONTOUR_RULE_DROPPED) != 0;
  if (id == OSMBEAMRULE_SECTION)
    return (static_cast<const OSMBeamRule*>(rule)->record.flags & BEAM_RULE_DROPPED) != 0;
  return false;
}

void close_focus_rule(MAP_READER* reader, WORD id) {
  FocusRule* rule = reader->focus_rule;
  reader->focus_rule = nullptr;
  reader->focus_record = nullptr;
  reader->focus_lines = nullptr;
  reader->focus_line_count = 0;
  if (rule == nullptr) return;
  dump_focus_rule_read(rule);
  if (dropped_focus_rule(id, rule)) delete rule;
}

void close_atlas_rule(MAP_READER* reader) {
  AtlasRule* rule = reader->atlas_rule;
  reader->atlas_rule = nullptr;
  if (rule == nullptr || rule->record.flags != OWN_APPLICATION_RULE) return;
  rule->record.flags = RULE_IDENTITY;
  mark_changed(reader);
}

void close_operation(MAP_READER* reader) {
  Operation* operation = reader->operation;
  reader->operation = nullptr;
  if (operation == nullptr) return;
  DWORD kind = operation->op.id;
  if ((kind == 1 || kind == 2) && operation->op.param == OPERATION_DROPPED_PARAM)
    delete operation;
  else
    fix_old_operation(operation, reader->map);
}

void close_action(MAP_READER* reader) {
  Action* action = reader->action;
  reader->action = nullptr;
  reader->operation = nullptr;
  reader->keytest = nullptr;
  if (action == nullptr) return;
  fix_old_action(action, reader->map);
  dump_action_read(action);
}

void close_map(MAP_READER* reader, WORD id) {
  if (reader->map == nullptr || id != reader->map_section) return;
  if (id != MAP_SECTION_GRAPHICATLAS) complete_detect_atlas(reader);
  reader->map_closed = true;
}

}  // namespace

int open_map_section(MAP_READER* reader, WORD id) {
  switch (id) {
    case MAP_SECTION_DETECTATLAS:
    case MAP_SECTION_DETECTATLAS_V501: return open_map(reader, MAP_KIND_DETECTION, id);
    case MAP_SECTION_GRAPHICATLAS: return open_map(reader, MAP_KIND_GRAPHIC, id);
    case MAP_SECTION_DETECTFILTER: return open_filter(reader);
    case MAP_SECTION_WINDETRULE: return open_window_rule(reader);
    case SHAPE_RULE_SECTION:
      reader->shape_rule = open_rule<ShapeDetRule>(reader, RULE_TYPE_SHAPE, 0, RULE_NO_TARGET | RULE_DEFAULTS_ONLY);
      return reader->shape_rule != nullptr;
    case GRAPHIC_RULE_SECTION:
      reader->graphic_rule = open_rule<GraphicDetRule>(reader, RULE_TYPE_SHAPE, 1, RULE_NO_TARGET);
      return reader->graphic_rule != nullptr;
    case SIT_RULE_SECTION:
      reader->sit_rule = open_rule<SitDetRule>(reader, RULE_TYPE_SITUATION, 0, RULE_NO_TARGET | RULE_DEFAULTS_ONLY);
      return reader->sit_rule != nullptr;
    case MAP_SECTION_WINDETCHILDRULE: return open_child_rule(reader);
    case RULE_TARGET_SECTION: return open_target(reader);
    case VIRTUAL_OBJECT_SECTION: return open_virtual_object(reader);
    case OBJ_RULE_SECTION: return open_obj_rule(reader);
    case MAP_SECTION_TEST_MSTRING: return open_pattern(reader);
    case MAP_SECTION_TEST_MCHAR: return open_pattern_char(reader);
    case ATLASLOG_SECTION: return open_log_entry(reader);
    case ATLASRULE_SECTION: return open_atlas_rule(reader);
    case MAP_SECTION_ACTION: return open_action(reader);
    case MAP_SECTION_ACTION_OPERATION: return open_operation(reader);
    case MAP_SECTION_ACTION_KEYTEST: return open_keytest(reader);
    default: return open_focus_rule(reader, id);
  }
}

void close_map_section(MAP_READER* reader, WORD id) {
  switch (id) {
    case MAP_SECTION_DETECTATLAS:
    case MAP_SECTION_DETECTATLAS_V501:
    case MAP_SECTION_GRAPHICATLAS: close_map(reader, id); break;
    case MAP_SECTION_DETECTFILTER: close_filter_section(reader); break;
    case MAP_SECTION_WINDETRULE: close_window_rule(reader); break;
    case MAP_SECTION_WINDETCHILDRULE: close_child_rule(reader); break;
    case SHAPE_RULE_SECTION:
      forget_rule(reader, reader->shape_rule);
      reader->shape_rule = nullptr;
      break;
    case GRAPHIC_RULE_SECTION:
      forget_rule(reader, reader->graphic_rule);
      reader->graphic_rule = nullptr;
      break;
    case SIT_RULE_SECTION: close_sit_rule(reader); break;
    case OBJ_RULE_SECTION: close_obj_rule(reader); break;
    case RULE_TARGET_SECTION: close_target(reader); break;
    case VIRTUAL_OBJECT_SECTION: reader->virtual_object = nullptr; break;
    case MAP_SECTION_TEST_MSTRING:
      reader->pattern = nullptr;
      reader->pattern_char = nullptr;
      break;
    case MAP_SECTION_TEST_MCHAR: reader->pattern_char = nullptr; break;
    case ATLASLOG_SECTION: reader->log_entry = nullptr; break;
    case ATLASRULE_SECTION: close_atlas_rule(reader); break;
    case MAP_SECTION_ACTION: close_action(reader); break;
    case MAP_SECTION_ACTION_OPERATION: close_operation(reader); break;
    case MAP_SECTION_ACTION_KEYTEST: reader->keytest = nullptr; break;
    default: close_focus_rule(reader, id); break;
  }
}
