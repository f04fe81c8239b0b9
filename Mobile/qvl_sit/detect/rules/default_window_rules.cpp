// The built-in window rules of a map that has neither window rules of its own nor a base map:
// top windows, owned top windows and captioned child windows.
#include "det_rule.h"
#include "detect_atlas.h"
#include "detection_lock.h"
#include "detection_stages.h"
#include "heap_strings.h"
#include "window_rule_search.h"

namespace {

constexpr DWORD DEFAULT_RULE_PROMPT = 3829;
constexpr int PROMPT_ROOM = 256;

struct BUILT_IN_WINDOW_RULE {
  DWORD style_mask;
  DWORD style_value;
  DWORD level;
};

constexpr BUILT_IN_WINDOW_RULE built_in_rules[] = {
    {0x50000000, 0x10000000, 1},
    {0x50000000, 0x10000000, 2},
    {0x50C00000, 0x50C00000, 4},
};

AREA_TYPE type_of_level(DWORD level) {
  switch (level) {
    case 0: return SCREEN;
    case 1: return APPLICATION;
    case 2: return POPUP_DIALOG;
    case 4: return DOCUMENT;
    case 5: return EMBEDDED;
    default: return CONTAINER;
  }
}

// The reader's prompt text when it gives one, else the library's own words.
void describe(DetRule* rule) {
  const DETECTION_STAGES& stages = detection_stages();
  WCHAR text[PROMPT_ROOM] = {};
  if (stages.prompt_text != nullptr && stages.prompt_text(DEFAULT_RULE_PROMPT, text, PROMPT_ROOM) != 0) {
    text[PROMPT_ROOM - 1] = 0;
    if (text[0] != 0) {
      NewString(&rule->desc, text);
      return;
    }
  }
  NewString(&rule->desc, u"Default Rule");
}

void add_default_target(DetRule* rule, Detect_Atlas* map, DWORD level) {
  auto* target = new DetRuleTarget(&rule->targets);
  if (target == nullptr) return;
  DetectFilter* filter = map->get_default_filter(type_of_level(level));
  if (filter != nullptr) target->filter = filter->Open();
}

}  // namespace

void get_default_windetrules(Detect_Atlas* map) {
  detect_lock();
  LIST3* list = map->get_rule_head(RULE_TYPE_WINDOW, 0);
  if (list->first == nullptr && map->base_map == nullptr) {
    for (const BUILT_IN_WINDOW_RULE& built_in : built_in_rules) {
      DetRule* rule = new_plain_window_rule(map, list, built_in.style_mask, built_in.style_value,
                                            built_in.level, general_window_kind());
      if (rule == nullptr) break;
      describe(rule);
      add_default_target(rule, map, built_in.level);
    }
  }
  detect_unlock();
}
