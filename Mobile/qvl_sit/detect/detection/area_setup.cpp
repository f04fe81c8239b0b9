#include <string.h>

#include "area.h"
#include "area_tree.h"
#include "det_rule.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "detection_stages.h"
#include "detinfo.h"
#include "heap_strings.h"
#include "mstring.h"

namespace {

constexpr int ORIGIN_PROMPT = 1;
constexpr int ORIGIN_RULE = 2;
constexpr DWORD BUILT_IN_PROMPTS = 362;
constexpr DWORD READER_PROMPT_BASE = 1743;
constexpr int PROMPT_ROOM = 256;
constexpr int FIT_TOLERANCE = 2;

// The library's own texts of the first rule prompts; the later entries are empty.
const WCHAR* const built_in_prompts[] = {u"volume", u"speed", u"language"};

int rule_text_attribute(Area* area) {
  const DETECTION_STAGES& stages = detection_stages();
  return stages.rule_text_attribute != nullptr ? stages.rule_text_attribute(area->application)
                                               : 0;
}


void add_context(Area* area, const DetRuleTarget* target) {
  if (target->filter == nullptr || target->filter->map == nullptr) return;
  DWORD index = target->filter->map->depth;
  if (area->context_words != nullptr && index < area->context_count)
    area->context_words[index] |= target->record.context;
}

// What both kinds of set-up take from a target: filter, confidence, actions, label, context.
void take_target_basics(Area* area, const DetRuleTarget* target) {
  const DETRULETARGET& t = target->record;
  if (target->filter != nullptr) area->filter = target->filter->Open();
  area->confidence = t.confidence;
  area->monitor_action = t.monitor_action;
  if (t.monitor_action != 0) area->flags2 |= AREA_FLAG2_MONITOR_ACTION;
  area->braille_hook_action = t.braille_hook_action;
  if (t.braille_hook_action != 0) area->flags2 |= AREA_FLAG2_BRAILLE_HOOK_ACTION;
  NewString_CopyNULL(&area->label, t.label);
  add_context(area, target);
}

// The rule text of source 2 or 4; 1 when a text was set.
bool take_rule_text(Area* area, const DETRULETARGET& t) {
  DWORD source = t.flags & TARGET_TEXT_SOURCE;
  if (source == TEXT_SOURCE_LABEL && t.text_label != nullptr) {
    make_text(area, &area->text, t.text_label, ORIGIN_RULE);
    return true;
  }
  if (source == TEXT_SOURCE_PROMPT && t.prompt_id < TARGET_PROMPTS) {
    WCHAR prompt[PROMPT_ROOM];
    make_text(area, &area->text, rule_prompt_text(t.prompt_id, prompt, PROMPT_ROOM),
              ORIGIN_PROMPT);
    return true;
  }
  return false;
}

void take_flags2_bits(Area* area, DWORD target_flags) {
  if (target_flags & TARGET_FLAGS2_400000) area->flags2 |= 0x400000;
  if (target_flags & TARGET_FLAGS2_80000000) area->flags2 |= 0x80000000;
  if (target_flags & TARGET_FLAGS2_800) area->flags2 |= 0x800;
}

void take_help(Area* area, const DETRULETARGET& t) {
  if (t.tag != nullptr) make_text(area, &area->tag, t.tag, ORIGIN_RULE);
  if (t.help_prompt_offset < 0) {
    if (t.help != nullptr) NewString_CopyNULL(&area->help, t.help);
  } else {
    area->help_prompt_offset = t.help_prompt_offset;
  }
  if (t.function != nullptr) NewString_CopyNULL(&area->function, t.function);
}

void set_type_from_filter(Area* area) {
  if (area->filter != nullptr) area->SetType(static_cast<AREA_TYPE>(area->filter->record.type));
}

void set_up_from_target(Area* area, const DetRuleTarget* target, const DETINFO* record) {
  const DETRULETARGET& t = target->record;
  take_target_basics(area, target);
  for (int i = 0; i < AREA_STATES; ++i)
    area->states[i] = t.states[i] == TARGET_KEEP_STATE ? record->values.states[i] : t.states[i];
  const DWORD* values = t.copy_detinfo != 0 ? record->values.value_struct : t.value_struct;
  memcpy(area->value_struct, values, sizeof area->value_struct);
  bool has_text = take_rule_text(area, t) && area->text != nullptr;
  if (has_text && (t.flags & TARGET_TEXT_IS_LABEL) != 0) area->flags |= 0x10000;
  if (t.flags & TARGET_MERGEABLE) area->flags2 |= 0x80000;
  take_flags2_bits(area, t.flags);
  take_help(area, t);
}

bool rectangle_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

void make_text(Area* area, MSTRING** holder, const WCHAR* text, int origin) {
  create_mstring(holder, text, &area->loc, origin, 0, rule_text_attribute(area));
}

DWORD area_context_word(const Area* area, const Detect_Atlas* map) {
  if (map == nullptr || area->context_words == nullptr || map->depth >= area->context_count)
    return 0;
  return area->context_words[map->depth];
}

int target_context_matches(const DetRuleTarget* target, const Area* area, const Detect_Atlas* map,
                           DWORD right_to_left) {
  const DETRULETARGET& t = target->record;
  return (area_context_word(area, map) & t.context_mask) == t.context_value &&
         (right_to_left & t.context2_mask) == t.context2_value;
}

const WCHAR* rule_prompt_text(DWORD prompt_id, WCHAR* text, int room) {
  text[0] = 0;
  const DETECTION_STAGES& stages = detection_stages();
  if (stages.prompt_text != nullptr) {
    if (stages.prompt_text(prompt_id + READER_PROMPT_BASE, text, room) == 0) text[0] = 0;
    text[room - 1] = 0;
    return text;
  }
  const DWORD known = sizeof built_in_prompts / sizeof built_in_prompts[0];
  if (prompt_id < BUILT_IN_PROMPTS && prompt_id < known) {
    wcsncpy(text, built_in_prompts[prompt_id], room - 1);
    text[room - 1] = 0;
  }
  return text;
}

void area_from_detection(Area* area, DetRule* rule, DETINFO* record) {
  close_filter(&area->filter);
  set_area_application(area, application_of_entry(record->process));
  area->rule = rule;
  // The location first, so that the texts made from the rule carry it.
  copy_loc(&area->loc, &record->loc);
  DetRuleTarget* target = record->target_in_force;
  if (rule != nullptr && target != nullptr) {
    set_up_from_target(area, target, record);
  } else if (record->map != nullptr) {
    DetectFilter* filter = record->map->get_default_filter(record->default_area_type());
    if (filter != nullptr) area->filter = filter->Open();
  }
  set_type_from_filter(area);
  area->flags |= record->flags;
  if (area->filter != nullptr && (area->filter->record.flags & FILTER_FLAG_PER_MAP_RULES) != 0)
    area->flags |= AREA_FLAG_INHERITED;
  area->visibility = record->visibility;
  if (area->visibility == AREA_PARTLY_VISIBLE) copy_loc(&area->visible_loc, &record->visible_loc);
}

void virtual_object_area(Area* area, DetRuleTarget* target, Area* parent, long dx, long dy,
                         RECT* out) {
  const DETRULETARGET& t = target->record;
  close_filter(&area->filter);
  set_area_application(area, parent->application);
  take_target_basics(area, target);
  for (int i = 0; i < AREA_STATES; ++i)
    area->states[i] = t.states[i] == TARGET_KEEP_STATE ? 0 : t.states[i];
  memcpy(area->value_struct, t.value_struct, sizeof area->value_struct);
  DIALOG_DATA data = {};
  parent->get_dialog_data(&data);
  RECT r = {};
  const DETECTION_STAGES& stages = detection_stages();
  if (t.virtual_object != nullptr && stages.object_rectangle != nullptr)
    stages.object_rectangle(t.virtual_object, parent, &data, &r);
  OffsetRect(&r, dx, dy);
  if (out != nullptr) *out = r;
  copy_loc(&area->loc, &r);
  if (!rectangle_empty(r)) location_combine_loc(&area->loc, &parent->loc, RGN_AND);
  else empty_loc(&area->loc);
  if (take_rule_text(area, t) && (t.flags & TARGET_TEXT_IS_LABEL) != 0) area->flags |= 0x10000;
  take_help(area, t);
  take_flags2_bits(area, t.flags);
  set_type_from_filter(area);
  area->visibility = AREA_FULLY_VISIBLE;
}

void fit_virtual_area(Area* parent, Area* area) {
  Area* c = parent->first_child_area();
  while (c != nullptr) {
    int code = loc_compare_loc(&area->loc, &c->loc, FIT_TOLERANCE);
    c->relation = code;
    switch (code) {
      case 1: case 5: case 8:
        return;
      case 2: case 9:
        c = c->first_child_area();
        break;
      case 6:
        location_combine_loc(&area->loc, &c->loc, RGN_AND);
        c = c->first_child_area();
        break;
      case 7: case 10:
        if (c->first_child == nullptr && c->type == GRAPHIC) {
          location_combine_loc(&c->loc, &area->loc, RGN_AND);
          return;
        }
        location_combine_loc(&area->loc, &c->loc, RGN_OR);
        c = c->next_area();
        break;
      case 4:
        loc_diff_loc(&area->loc, &c->loc);
        if (location_empty(&area->loc)) return;
        c = parent->first_child_area();
        break;
      default:
        c = c->next_area();
        break;
    }
  }
}
