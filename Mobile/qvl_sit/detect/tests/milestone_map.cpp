// The detection milestone's own map for the settings page: milestone_map <out folder> writes
// "Default Application.dtp" into <out folder>, the default map with the built-in window rules,
// the delivered map's rules for list boxes and the texts drawn in windows, and the settings
// page's controls: check boxes and radio buttons by their button styles and the drop-down
// combo box (an EDIT area, its window kind's own type), each read as its window kind. A test puts it in the phone's settings folder, where it takes the delivered map's
// place. Written through the library's own map writer.
#include <host/device_root.h>

#include <cstdio>
#include <filesystem>
#include <new>

#include "area_types.h"
#include "atlas_files.h"
#include "det_rule.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "heap_strings.h"
#include "shape_detrule.h"
#include "shape_info.h"

void add_milestone_window_rule(Detect_Atlas* map, LIST3* rules, const WCHAR* class_pattern, DWORD style_mask,
                               DWORD style_value, const char* kind, DetectFilter* opened_filter);

namespace {

constexpr DWORD VISIBLE = 0x10000000;
constexpr DWORD BUTTON_KIND_BITS = 0xF;
constexpr DWORD AUTO_CHECK_BOX = 3;
constexpr DWORD AUTO_RADIO_BUTTON = 9;

struct WindowRule {
  const WCHAR* class_pattern;
  DWORD style_mask;
  DWORD style_value;
  const char* kind;  // the window kind whose control state is read
  AREA_TYPE type;
};

constexpr WindowRule window_rules[] = {
    {u"listbox", VISIBLE, VISIBLE, "ListBox", LISTBOX},
    {u"button", VISIBLE | BUTTON_KIND_BITS, VISIBLE | AUTO_CHECK_BOX, "Button", CHECKBOX},
    {u"button", VISIBLE | BUTTON_KIND_BITS, VISIBLE | AUTO_RADIO_BUTTON, "Button", RADIO},
    {u"combobox", VISIBLE, VISIBLE, "ComboBox", EDIT},
};

DetectFilter* opened_default_filter(Detect_Atlas* map, AREA_TYPE type) {
  DetectFilter* filter = map->get_default_filter(type);
  return filter != nullptr ? filter->Open() : nullptr;
}

// A text shape found by the shape detector becomes a TEXT area.
void add_text_rule(Detect_Atlas* map) {
  auto* rule = new ShapeDetRule(map, map->get_rule_head(RULE_TYPE_SHAPE, 0), RULE_DEFAULTS_ONLY);
  if (rule == nullptr) return;
  rule->shape_type = SHAPE_TEXT;
  DetRuleTarget* target = rule->first_target();
  if (target == nullptr) return;
  close_filter(&target->filter);
  target->filter = opened_default_filter(map, TEXT);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: milestone_map <out folder>\n");
    return 2;
  }
  std::error_code error;
  std::filesystem::path out = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(out, error);
  if (error) return 1;
  host::set_device_root(out.string());
  init_area_type_filters();
  auto* map = new (std::nothrow) Detect_Atlas();
  if (map == nullptr) return 1;
  map->flags |= ATLAS_DEFAULT;
  SetString(&map->name, u"Default Application");
  wcscpy(map->file_name, u"Default Application.dtp");
  builtin_map_guid(map->name, nullptr, &map->settings.guid);
  get_default_windetrules(map);
  for (const WindowRule& rule : window_rules)
    add_milestone_window_rule(map, map->get_rule_head(RULE_TYPE_WINDOW, 0), rule.class_pattern, rule.style_mask,
                              rule.style_value, rule.kind, opened_default_filter(map, rule.type));
  add_text_rule(map);
  int written = write_atlas_file(map, u"");
  delete map;
  if (!written) std::fprintf(stderr, "milestone_map: the map was not written\n");
  return written ? 0 : 1;
}
