// The delivered default detection map: its readable source of window, shape and focus rules,
// and the map file, written by the library's own map writer.
#include "install_data.h"

#include <new>

#include "area_types.h"
#include "atlas_files.h"
#include "default_map_windows.h"
#include "det_rule.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "focus_rule_families.h"
#include "heap_strings.h"
#include "shape_detrule.h"
#include "shape_info.h"

namespace {

constexpr WCHAR DEFAULT_MAP_NAME[] = u"Default Application";
constexpr DWORD LAST_RELATION = 5;
// The reader kinds the detection library reads from a control: 0 edit field, 9 page view.
constexpr DWORD EDIT_READER_KIND = 0;
constexpr DWORD PAGE_READER_KIND = 9;

// The largest raster-operation class: every operand bit and the XOR bit (rop_classes.h).
constexpr DWORD LAST_ROP_CLASS = 0x0F;

// A focus rule family: its name in the source, the methods it makes, how a rule is made and,
// for the families that test blits, how a rule is narrowed to one raster-operation class.
struct RuleFamily {
  const char* name;
  DWORD methods[2];
  FocusRule* (*make)(DWORD method, DetectFilter* filter);
  void (*narrow_to_rop_class)(FocusRule* rule, BYTE rop_class);
};

template <class Rule>
FocusRule* make_rule(DWORD method, DetectFilter* filter) {
  return new (std::nothrow) Rule(method, filter);
}

FocusRule* make_outline_rule(DWORD, DetectFilter* filter) {
  return new (std::nothrow) OSMContourRule(filter);
}

template <class Rule>
void narrow_rule(FocusRule* rule, BYTE rop_class) {
  static_cast<Rule*>(rule)->record.rop_type = rop_class;
}

constexpr RuleFamily families[] = {
    {"status", {6, 7}, make_rule<AREAStatusRule>, nullptr},
    {"outline", {0, 0}, make_outline_rule, narrow_rule<OSMContourRule>},
    {"invert", {4, 5}, make_rule<OSMInvertRule>, narrow_rule<OSMInvertRule>},
    {"float", {8, 9}, make_rule<OSMFloatRule>, nullptr},
    {"bar", {1, 10}, make_rule<OSMBeamRule>, narrow_rule<OSMBeamRule>},
    {"colour", {2, 3}, make_rule<OSMColourRule>, nullptr},
};

const RuleFamily* family_named(const std::string& name) {
  for (const RuleFamily& family : families)
    if (name == family.name) return &family;
  return nullptr;
}

}  // namespace

bool area_type_named(const std::string& name, DWORD& type) {
  for (int row = ROOT; row < NUM_TYPES; ++row) {
    if (area_data[row].name != nullptr && name == area_data[row].name) {
      type = static_cast<DWORD>(row);
      return true;
    }
  }
  return false;
}

namespace {

bool number_in(const std::string& text, int base, DWORD& value) {
  if (text.empty() || text.size() > 8 + (base == 10 ? 2 : 0)) return false;
  char* end = nullptr;
  unsigned long long parsed = strtoull(text.c_str(), &end, base);
  value = static_cast<DWORD>(parsed);
  return *end == 0 && parsed <= 0xFFFFFFFFull;
}

// "mask=value" in hexadecimal, the value within the mask.
bool parse_style_bits(const std::string& text, DefaultMapRule& rule) {
  size_t equals = text.find('=');
  if (equals == std::string::npos || text.rfind("0x", 0) != 0 || text.compare(equals + 1, 2, "0x") != 0) return false;
  return number_in(text.substr(2, equals - 2), 16, rule.style_mask) &&
         number_in(text.substr(equals + 3), 16, rule.style_value) && (rule.style_value & ~rule.style_mask) == 0;
}

// window | class pattern | relation | area type [| window kind (may be empty) [| style bits]]
bool parse_window_rule(const std::vector<std::string>& f, DefaultMapRule& rule) {
  rule.kind = MapRuleKind::window;
  rule.class_pattern = f[1];
  if (f.size() < 4 || f.size() > 7) return false;
  if (f.size() >= 5 && !f[4].empty()) {
    rule.window_kind = window_kind_named(f[4]);
    if (rule.window_kind == 0) return false;
  }
  if (f.size() >= 6 && !f[5].empty() && !parse_style_bits(f[5], rule)) return false;
  if (f.size() == 7 && f[6] != "untitled") return false;
  rule.untitled = f.size() == 7;
  return !f[1].empty() && number_in(f[2], 10, rule.relation) && rule.relation <= LAST_RELATION &&
         area_type_named(f[3], rule.area_type);
}

bool parse_shape_rule(const std::vector<std::string>& f, DefaultMapRule& rule) {
  rule.kind = MapRuleKind::shape;
  return f.size() == 3 && number_in(f[1], 10, rule.shape_kind) && rule.shape_kind >= SHAPE_GROUP &&
         rule.shape_kind <= SHAPE_KINDS && rule.shape_kind != SHAPE_GRAPHIC &&
         area_type_named(f[2], rule.area_type);
}

bool hexadecimal_in(const std::string& text, DWORD& value) {
  return text.rfind("0x", 0) == 0 && number_in(text.substr(2), 16, value);
}

// A raster-operation class, 1 to 0x0F, for a family whose rules test blits.
bool parse_rop_class(const std::string& text, const RuleFamily& family, DefaultMapRule& rule) {
  return family.narrow_to_rop_class != nullptr && hexadecimal_in(text, rule.rop_class) &&
         rule.rop_class != 0 && rule.rop_class <= LAST_ROP_CLASS;
}

// focus | area type | family | method | colour [| raster-operation class]
bool parse_focus_rule(const std::vector<std::string>& f, DefaultMapRule& rule) {
  rule.kind = MapRuleKind::focus;
  if ((f.size() != 5 && f.size() != 6) || !area_type_named(f[1], rule.area_type)) return false;
  const RuleFamily* family = family_named(f[2]);
  if (family == nullptr || !number_in(f[3], 10, rule.method)) return false;
  if (rule.method != family->methods[0] && rule.method != family->methods[1]) return false;
  rule.family = family->name;
  if (f.size() == 6 && !parse_rop_class(f[5], *family, rule)) return false;
  rule.has_colour = !f[4].empty();
  return !rule.has_colour || (rule.family == "colour" && hexadecimal_in(f[4], rule.colour));
}

bool parse_dom_filter(const std::vector<std::string>& f, DefaultMapRule& rule) {
  rule.kind = MapRuleKind::dom;
  return f.size() == 3 && area_type_named(f[1], rule.area_type) && number_in(f[2], 10, rule.dom_kind) &&
         (rule.dom_kind == EDIT_READER_KIND || rule.dom_kind == PAGE_READER_KIND);
}

bool parse_rule(const std::vector<std::string>& fields, DefaultMapRule& rule) {
  if (fields[0] == "window") return parse_window_rule(fields, rule);
  if (fields[0] == "shape") return parse_shape_rule(fields, rule);
  if (fields[0] == "focus") return parse_focus_rule(fields, rule);
  if (fields[0] == "dom") return parse_dom_filter(fields, rule);
  return false;
}

DetectFilter* opened_default_filter(Detect_Atlas* map, DWORD type) {
  DetectFilter* filter = map->get_default_filter(static_cast<AREA_TYPE>(type));
  return filter != nullptr ? filter->Open() : nullptr;
}

void add_shape_rule(Detect_Atlas* map, const DefaultMapRule& source) {
  auto* rule = new ShapeDetRule(map, map->get_rule_head(RULE_TYPE_SHAPE, 0), RULE_DEFAULTS_ONLY);
  if (rule == nullptr) return;
  rule->shape_type = source.shape_kind;
  DetRuleTarget* target = rule->first_target();
  if (target == nullptr) return;
  close_filter(&target->filter);
  target->filter = opened_default_filter(map, source.area_type);
}

void add_focus_rule(Detect_Atlas* map, const DefaultMapRule& source) {
  DetectFilter* filter = map->get_default_filter(static_cast<AREA_TYPE>(source.area_type));
  if (filter == nullptr) return;
  const RuleFamily* family = family_named(source.family);
  FocusRule* rule = family->make(source.method, filter);
  if (rule == nullptr) return;
  if (source.has_colour) static_cast<OSMColourRule*>(rule)->record.colour = source.colour;
  if (source.rop_class != 0) family->narrow_to_rop_class(rule, static_cast<BYTE>(source.rop_class));
}

void name_dom_detector(Detect_Atlas* map, const DefaultMapRule& source) {
  DetectFilter* filter = map->get_default_filter(static_cast<AREA_TYPE>(source.area_type));
  if (filter == nullptr) return;
  filter->record.detector |= DETECTOR_DOM_BIT;
  filter->record.flags |= FILTER_FLAG_DOM;
  filter->record.dom = source.dom_kind;
}

void add_rule(Detect_Atlas* map, const DefaultMapRule& source) {
  switch (source.kind) {
    case MapRuleKind::window: {
      std::u16string pattern = utf8_to_utf16(source.class_pattern);
      add_window_rule(map, map->get_rule_head(RULE_TYPE_WINDOW, 0), {pattern.c_str(), source.relation,
                      source.window_kind, source.style_mask, source.style_value, source.untitled},
                      opened_default_filter(map, source.area_type));
      break;
    }
    case MapRuleKind::shape: add_shape_rule(map, source); break;
    case MapRuleKind::focus: add_focus_rule(map, source); break;
    case MapRuleKind::dom: name_dom_detector(map, source); break;
  }
}

}  // namespace

std::vector<DefaultMapRule> read_default_map(const std::string& path,
                                             std::vector<std::string>& problems) {
  std::vector<DefaultMapRule> rules;
  for (const auto& [number, line] : content_lines(path, problems)) {
    DefaultMapRule rule{number, MapRuleKind::focus, 0, {}, 0, 0, {}, 0, false, 0, 0, 0, 0, 0, 0, false};
    if (parse_rule(fields_of(line, '|'), rule))
      rules.push_back(rule);
    else
      problems.push_back(path + " line " + std::to_string(number) + ": not a map rule");
  }
  return rules;
}

std::string write_default_map(const std::vector<DefaultMapRule>& rules, const WCHAR* folder) {
  init_area_type_filters();
  auto* map = new (std::nothrow) Detect_Atlas();
  if (map == nullptr) return "no memory for the default map";
  map->flags |= ATLAS_DEFAULT;
  SetString(&map->name, DEFAULT_MAP_NAME);
  wcscpy(map->file_name, DEFAULT_MAP_FILE_NAME);
  builtin_map_guid(map->name, nullptr, &map->settings.guid);
  get_default_windetrules(map);
  for (const DefaultMapRule& rule : rules) add_rule(map, rule);
  int written = write_atlas_file(map, folder);
  delete map;
  return written ? std::string() : "the default map not written";
}
