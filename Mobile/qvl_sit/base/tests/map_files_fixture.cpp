#include "map_files_fixture.h"

#include <string.h>

#include "action.h"
#include "area_types.h"
#include "atlas_files.h"
#include "atlas_lists.h"
#include "atlas_rule.h"
#include "det_rule.h"
#include "detect_atlas.h"
#include "focus_rule_families.h"
#include "heap_strings.h"
#include "patterns.h"
#include "shape_detrule.h"
#include "sit_detrule.h"
#include "test_mstring.h"

namespace {

constexpr FILETIME time_written = {0x11223344, 0x01D00000};
constexpr FILETIME time_delivered = {0x55667788, 0x01C00000};

void fill_target(DetRuleTarget* target, DetectFilter* filter, DWORD seed) {
  target->filter = filter->Open();
  DETRULETARGET& r = target->record;
  r.context_mask = 0xF0 + seed;
  r.context_value = 0x30;
  r.context2_mask = 3;
  r.context2_value = 1;
  r.confidence = 77 + seed;
  for (int i = 0; i < 6; ++i) r.value_struct[i] = 100 + i + seed;
  r.copy_detinfo = 1;
  SetString(&r.label, u"First label");
  for (int i = 0; i < AREA_STATES; ++i) r.states[i] = static_cast<BYTE>(i + 1);
  r.context = 9;
  SetString(&r.text_label, u"Second label");
  SetString(&r.tag, u"tag");
  r.prompt_id = 412;
  r.flags = TARGET_MERGEABLE | TEXT_SOURCE_LABEL;
  r.monitor_action = 21;
  r.braille_hook_action = 22;
  SetString(&r.help, u"Help text");
  r.help_prompt_offset = 3;
  SetString(&r.function, u"speak_field");
  SetString(&r.verbose_scripts, u"verbose");
}

void set_colours(DetectFilter* filter, std::initializer_list<DWORD> words) {
  auto* array = new DWORD[words.size()];
  int i = 0;
  for (DWORD word : words) array[i++] = word;
  filter->record.colour_rule.count = static_cast<DWORD>(words.size());
  memcpy(&filter->record.colour_rule.colours, &array, sizeof array);
}

Action* add_action(List2** head, List2** tail, DWORD id, const WCHAR* name) {
  auto* action = new Action(head, tail);
  action->record.id = id;
  action->record.restore = 0x123;
  SetString(&action->name, name);
  auto* multiple = new Operation(&action->operations_head, &action->operations_tail);
  multiple->op.id = OPERATION_MULTIPLE_KIND;
  multiple->op.param = 4;
  SetString(&multiple->op.text, u"step");
  multiple->mult.multcount = 2;
  multiple->mult.multops[0] = 7;
  multiple->mult.multops[1] = 9;
  auto* key = new Operation(&action->operations_head, &action->operations_tail);
  key->op.id = OPERATION_KEYTEST_KIND;
  key->keytest.test = 2;
  key->keytest.id = 5;
  key->keytest.condition = 2;
  key->keytest.value = 6;
  SetString(&key->keytest.text, u"key");
  auto* keytest = new Action_keytest(&action->keytests_head, &action->keytests_tail);
  keytest->record.flags = 0x41;
  keytest->record.compare = 2;
  return action;
}

DetectFilter* add_filter(Detect_Atlas* map) {
  auto* filter = new DetectFilter(EDIT, u"Edits of the form", map);
  filter->record.flags = 0x20;
  filter->record.dom = 3;
  filter->record.normal_colours_use_parent = 0;
  set_colours(filter, {0x00FF0000, 0x0000FF00, 0x83000000});
  auto* contour = new OSMContourRule(filter);
  contour->record.colour = 0x123456;
  contour->record.min_height = 4;
  auto* beam = new OSMBeamRule(1, filter);
  beam->record.xoffset = -2;
  beam->record.focus_min_height = 12;
  new OSMColourRule(3, filter);
  auto* invert = new OSMInvertRule(5, filter);
  invert->record.rop = 0x55;
  auto* status = new AREAStatusRule(7, filter);
  status->record.detector = 5;
  status->status.confidence = 33;
  auto* floating = new OSMFloatRule(9, filter);
  floating->record.rtl = 1;
  add_action(&filter->actions_head, &filter->actions_tail, 5, u"filter action");
  return filter;
}

void add_application_rule(Detect_Atlas* map) {
  auto* rule = new AtlasRule(map);
  NewString(&rule->record.path, "calc.exe");
  rule->record.flags = RULE_IDENTITY | RULE_COMMAND_LINE_PATTERN;
  rule->record.language_id = 9;
  rule->record.Exact = {1, 2};
  rule->record.Min = {3, 4};
  rule->record.Max = {5, 6};
  SetString(&rule->record.CompanyName, u"Acme");
  SetString(&rule->record.CompanyNamePattern, u"Ac*");
  SetString(&rule->record.FileDescription, u"Reckoner");
  SetString(&rule->record.ProductName, u"Suite");
  SetString(&rule->record.CommandLinePattern, u"*-x*");
  rule->record.console = 1;
  NewString(&rule->rule_path, "\\windows\\calc.exe");
}

void add_log_entry(Detect_Atlas* map) {
  auto* entry = new AtlasLog(&map->log_head, &map->log_tail);
  SetString(&entry->record.name, u"Calculator");
  SetString(&entry->record.filename, u"Calculator.dtp");
  SetString(&entry->record.user, u"Ann");
  SetString(&entry->record.company, u"Quorvel");
  SetString(&entry->record.ver, u"V7");
  entry->record.first.wYear = 2026;
  entry->record.last.wYear = 2027;
  entry->record.build = 2007;
}

TEST_MSTRING* make_pattern(const char* text) {
  auto* pattern = new TEST_MSTRING();
  pattern->flags = 3;
  for (const char* c = text; *c != 0; ++c) {
    TEST_MCHAR* character = pattern->append_new();
    character->uc = static_cast<BYTE>(*c);
    character->weight = 2;
    character->colour = 0x00102030;
  }
  return pattern;
}

void add_rules(Detect_Atlas* map, DetectFilter* filter) {
  DetectFilter* application = map->get_default_filter(APPLICATION);
  DetRule* window = add_test_window_rule(map, application, 1);
  fill_target(new DetRuleTarget(&window->targets), application, 0);
  auto* shape = new ShapeDetRule(map, map->get_rule_head(RULE_TYPE_SHAPE, 0), RULE_NO_TARGET | RULE_DEFAULTS_ONLY);
  SetString(&shape->desc, u"Buttons");
  shape->shape_type = 4;
  shape->button = 1;
  shape->symbol = 2;
  fill_target(new DetRuleTarget(&shape->targets), filter, 1);
  auto* graphic = new GraphicDetRule(map, map->get_rule_head(RULE_TYPE_SHAPE, 1), RULE_NO_TARGET);
  graphic->record.checksum = 0xABCDEF;
  graphic->record.x1 = 3;
  graphic->record.y1 = 4;
  graphic->record.thumbnail[0] = 0x7F;
  graphic->record.thumbnail[127] = 0x80;
  graphic->record.checksum2 = 0x1234;
  fill_target(new DetRuleTarget(&graphic->targets), filter, 2);
  auto* situation = new (std::nothrow) SitDetRule(map, map->get_rule_head(RULE_TYPE_SITUATION, 0),
                                                  RULE_NO_TARGET | RULE_DEFAULTS_ONLY);
  situation->record.type = LISTBOX;
  SetString(&situation->record.rule_desc, u"List*");
  situation->record.text_test = make_pattern("OK");
  situation->record.ignore_flags = SIT_IGNORE_DESCRIPTION;
  auto* target = new DetRuleTarget(&situation->targets);
  fill_target(target, filter, 3);
  auto* object = new VirtualObject(&target->record);
  object->rectangle.left = -5;
  object->repeat = 2;
  auto* part = new (std::nothrow) ObjRule(situation, RULE_DEFAULTS_ONLY);
  part->record.type = BUTTON;
  part->record.text_test = make_pattern("Go");
  part->min = {1, 2, 3, 4, 800, 600, 4, 0};
  part->max = {-1, -2, 30, 40, 640, 480, 2, 1};
}

void fill_settings(Detect_Atlas* map) {
  DAC& s = map->settings;
  s.detect_old_menubar = 0;
  s.DOS_cursor = 1;
  s.flags = 0x55;
  s.min_height = 7;
  s.max_height = 700;
  s.sheet = 3;
  s.label_scan[5].gap_offset = -9;
  s.label_scan[LABEL_SCAN_RECORDS - 1].maximum = 999;
  s.vgroup_scan[21] = 44;
  s.base_flags = 0x3;
  s.graphic_language = 9;
  s.guid = {0xDEADBEEF, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  s.base_guid = {0xFEEDF00D, 1, 2, {3, 4, 5, 6, 7, 8, 9, 11}};
  s.java_event_off_filter = 6;
}

// The read map's filter with the index; null when none.
DetectFilter* filter_with_index(Detect_Atlas* map, DWORD index) {
  for (DetectFilter* filter = map->first_filter(); filter != nullptr; filter = filter->next_filter())
    if (filter->index == index) return filter;
  return nullptr;
}

void expect_same_rule_lists(LIST3* a, LIST3* b, const char* family) {
  List3* x = a->first;
  List3* y = b->first;
  for (; x != nullptr && y != nullptr; x = x->next, y = y->next)
    EXPECT_TRUE(static_cast<DetRule*>(x)->compare(static_cast<DetRule*>(y))) << family;
  EXPECT_TRUE(x == nullptr && y == nullptr) << family << ": the lists differ in length";
}

}  // namespace

Detect_Atlas* make_full_map() {
  auto* map = new Detect_Atlas();
  SetString(&map->name, u"Calculator");
  wcscpy(map->file_name, u"Calculator.dtp");
  SetString(&map->version_text, u"V7");
  NewString(&map->app_notes, "app notes");
  NewString(&map->tech_notes, "tech notes");
  SetString(&map->base_map_name, u"Base map");
  map->flags = ATLAS_DETECTION | ATLAS_WRITTEN_TO_MAKER;
  map->time_changed = time_written;
  map->time_of_default = time_delivered;
  add_application_rule(map);
  add_log_entry(map);
  DetectFilter* filter = add_filter(map);
  add_rules(map, filter);
  add_action(&map->actions_head, &map->actions_tail, 7, u"map action");
  SetupActionPointers(map->action_table, map->first_action());
  SetString(&map->context_names[0], u"first context");
  SetString(&map->context_names[31], u"last context");
  fill_settings(map);
  map->settings.all_types = all_area_types;
  return map;
}

void expect_same_maps(Detect_Atlas* a, Detect_Atlas* b) {
  EXPECT_TRUE(compare_string(a->name, b->name));
  EXPECT_TRUE(compare_string(a->version_text, b->version_text));
  EXPECT_TRUE(compare_string(a->app_notes, b->app_notes));
  EXPECT_TRUE(compare_string(a->tech_notes, b->tech_notes));
  EXPECT_TRUE(compare_string(a->base_map_name, b->base_map_name));
  EXPECT_EQ(a->flags, b->flags);
  EXPECT_EQ(0, CompareFileTime(&a->time_changed, &b->time_changed));
  EXPECT_EQ(0, CompareFileTime(&a->time_of_default, &b->time_of_default));
  EXPECT_EQ(0, memcmp(&a->settings, &b->settings, sizeof a->settings)) << "the settings record";
  AtlasRule* rule_a = a->first_atlas_rule();
  AtlasRule* rule_b = b->first_atlas_rule();
  for (; rule_a != nullptr && rule_b != nullptr; rule_a = rule_a->next_rule(), rule_b = rule_b->next_rule())
    EXPECT_TRUE(rule_a->compare(rule_b));
  EXPECT_TRUE(rule_a == nullptr && rule_b == nullptr) << "application rules";
  AtlasLog* log_a = a->first_log();
  AtlasLog* log_b = b->first_log();
  ASSERT_TRUE(log_a != nullptr && log_b != nullptr);
  EXPECT_TRUE(compare_string(log_a->record.user, log_b->record.user));
  EXPECT_EQ(0, memcmp(&log_a->record.last, &log_b->record.last, sizeof(SYSTEMTIME)));
  EXPECT_EQ(log_a->record.build, log_b->record.build);
  for (DetectFilter* filter = a->first_filter(); filter != nullptr; filter = filter->next_filter()) {
    if (filter->record.type == ROOT || filter->record.type == SCREEN) continue;
    DetectFilter* twin = filter_with_index(b, filter->index);
    ASSERT_NE(twin, nullptr) << "filter " << filter->index;
    EXPECT_TRUE(filter->compare(twin)) << "filter " << filter->index;
  }
  for (const auto& family : {std::pair{RULE_TYPE_WINDOW, 0}, std::pair{RULE_TYPE_SHAPE, 0},
                             std::pair{RULE_TYPE_SHAPE, 1}, std::pair{RULE_TYPE_SITUATION, 0}})
    expect_same_rule_lists(a->get_rule_head(family.first, family.second),
                           b->get_rule_head(family.first, family.second), "rules");
  EXPECT_TRUE(compare_action_lists(a->first_action(), b->first_action())) << "map actions";
  for (int i = 0; i < CONTEXT_NAMES; ++i)
    EXPECT_TRUE(compare_string(a->context_names[i], b->context_names[i])) << "context " << i;
}

void MapFileTest::SetUpTestSuite() { init_area_type_filters(); }

void MapFileTest::SetUp() {
  root_.write_file("Settings/keep.txt", "");
  root_.write_file("Defaults/keep.txt", "");
  wcscpy(settingspath, u"\\Settings");
  wcscpy(defaultspath, u"\\Defaults");
  custom_settingspath = 1;
  atlas_first_save_done = 0;
}

void MapFileTest::TearDown() {
  delete_atlas_list();
  settingspath[0] = 0;
  defaultspath[0] = 0;
  custom_settingspath = 0;
  special_access = nullptr;
  wcscpy(detectext, u"dtl");
  wcscpy(graphicext, u"gdb");
}

bool MapFileTest::write_map(Detect_Atlas* map, const WCHAR* folder) { return write_atlas_file(map, folder) == 1; }

// The dump is UTF-16 text; every unit below 128 is kept, others become '?'.
std::string MapFileTest::dump_text(const std::string& relative_path) const {
  Bytes bytes = read_bytes(relative_path);
  std::string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    unsigned unit = bytes[i] | (bytes[i + 1] << 8);
    text += unit < 128 ? static_cast<char>(unit) : '?';
  }
  return text;
}
