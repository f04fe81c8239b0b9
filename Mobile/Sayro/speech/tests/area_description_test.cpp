// Describing an area: state values and their items, the remembered flags and dry runs, groups
// and positions, percentages, numbers, colour, type help, shortcut, table positions and the
// type name; spoken through a prompt file in which each prompt names its own number.
#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <map>
#include <string>
#include <vector>

#include "area.h"
#include "area_description.h"
#include "area_facts.h"
#include "colour_names.h"
#include "description_links.h"
#include "heap_strings.h"
#include "language_prompts.h"
#include "link_orders.h"
#include "mstring.h"
#include "prompt_elements.h"
#include "prompt_variables.h"
#include "qvl_pro_s.h"
#include "reader_pools.h"
#include "reader_tables_fixture.h"
#include "situation.h"
#include "utterance.h"

namespace {

// ---- the areas' facts, as the test sets them ----

struct Facts {
  DWORD list_kind = 0, item_kind = 0, tab_value = 0, row = 0;
  const MSTRING* description = nullptr;
  const MSTRING* link = nullptr;
};
std::map<const Area*, Facts> facts;
DWORD list_kind_of(const Area* a) { return facts[a].list_kind; }
DWORD item_kind_of(const Area* a) { return facts[a].item_kind; }
DWORD tab_value_of(const Area* a) { return facts[a].tab_value; }
DWORD row_of(const Area* a) { return facts[a].row; }
const MSTRING* description_of(const Area* a) { return facts[a].description; }
const MSTRING* link_of(const Area* a) { return facts[a].link; }
constexpr AREA_FACT_READERS test_facts = {list_kind_of, item_kind_of,   tab_value_of,
                                          row_of,       description_of, link_of};

// ---- a reader situation with a focus record ----

}  // namespace

class FocusInfo {
 public:
  Area* area = nullptr;
  DWORD mode = 0;  // the mode of its situation
  int claim = 0;
  const char16_t* handler_says = nullptr;
};
class ReaderSituation {
 public:
  FocusInfo focus;
  const char16_t* shortcut = nullptr;
  const char16_t* column_label = nullptr;
  const ReaderSituation* previous = nullptr;
};

namespace {

FocusInfo* focus_of(const ReaderSituation* s) { return const_cast<FocusInfo*>(&s->focus); }
const ReaderSituation* previous_of(const ReaderSituation* s) { return s->previous; }
DWORD mode_of(const ReaderSituation* s) { return s->focus.mode; }
levels mode_one_levels;
const levels* attributes_of_mode(const FocusInfo* f) {
  return f->mode == 1 ? &mode_one_levels : nullptr;
}
Area* focus_area(const FocusInfo* f) { return f->area; }
int claim(const FocusInfo* f, DWORD, const Area*) { return f->claim; }
int handler_say(const FocusInfo* f, DWORD, const Area*, UString* out) {
  out->add_text(f->handler_says, 0);
  return 7;
}
int say_shortcut(const ReaderSituation* s, UString* out) {
  if (s->shortcut == nullptr) return 0;
  out->add_text(s->shortcut, 0);
  return 1;
}
void say_x_label(const ReaderSituation* s, UString* out) {
  if (s->column_label != nullptr) out->add_text(s->column_label, 0);
}
void say_y_label(const ReaderSituation*, UString* out) { out->add_text(u"row", 0); }
constexpr DESCRIPTION_LINKS test_links = {
    focus_of, previous_of, mode_of,      focus_area,  attributes_of_mode,
    claim,    handler_say, say_shortcut, say_x_label, say_y_label};

// The prompt fields speak the prompt variables.
void say_number(UString* u, const char* name, DWORD number) {
  std::string text = name + std::to_string(number);
  u->add_text(std::u16string(text.begin(), text.end()).c_str(), 0);
}
void say_a(UString* u, int) { say_number(u, "A=", prompt_number_a); }
void say_b(UString* u, int) { say_number(u, "B=", prompt_number_b); }
const levels* string_a_record = nullptr;
void say_s(UString* u, int) {
  string_a_record = prompt_string_a.record;
  if (prompt_string_a.text != nullptr)
    u->add_text((std::u16string(u"S=") + prompt_string_a.text).c_str(), 0);
}

constexpr DWORD BASE = 100;  // base prompt of the test states

class Describing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pool_startup();
    init_area_type_filters();
  }

  void SetUp() override {
    std::string file;
    for (int number = 0; number < 4000; ++number) {
      const WCHAR* label = qvlpro_GetPromptLabelW(number);
      if (label == nullptr || *label == 0) continue;
      std::string text = "p" + std::to_string(number);
      if (number == 9 || (number >= 20 && number <= 27))
        text += " [number_a] [number_b] [string_a]";
      file += std::string(label, label + std::char_traits<char16_t>::length(label)) + " = " + text +
              "\r\n";
    }
    root.write_file("Lang/PRO00044.INI", file);
    ASSERT_GT(load_prompts_for_language(44, u"\\Lang"), 0);
    // The fields number_a, number_b and string_a.
    register_item_kind(10, say_a);
    register_item_kind(11, say_b);
    register_item_kind(12, say_s);
    set_area_fact_readers(&test_facts);
    set_description_links(&test_links);
    reset_state_flags();
    prompt_number_a = prompt_number_b = 0;
    entry = AreaVerbosity{};
    entry.index = 34;
  }
  void TearDown() override {
    while (entry.states.first != nullptr) delete entry.first_state();
    for (auto area = made.rbegin(); area != made.rend(); ++area) delete *area;
    for (MSTRING* text : texts) delete text;
    facts.clear();
    set_area_fact_readers(nullptr);
    set_description_links(nullptr);
    for (ItemKindFunction& slot : item_kind_table) slot = nullptr;
    qvlpro_DeletePrompts();
  }

  Area* make(AREA_TYPE type, Area* parent = nullptr) {
    Area* area = new Area(&model, parent);
    area->SetType(type);
    made.push_back(area);
    return area;
  }
  MSTRING* text(const WCHAR* plain) {
    MSTRING* made_text = new MSTRING(0);
    made_text->Append(plain);
    texts.push_back(made_text);
    return made_text;
  }
  // A state of the entry with `len` items, each speaking its prompt.
  StateVerb* add_state(DWORD code, BYTE order, BYTE flags = 0, DWORD len = 4) {
    StateVerb* state = new StateVerb(&entry);
    state->state = static_cast<WORD>(code);
    state->order = order;
    state->flags = flags;
    state->base_prompt = BASE;
    if (len != 0) {
      EXPECT_TRUE(state->make_items(len));
      for (DWORD i = 0; i < len; ++i) state->items[i].opt = 0;
    }
    return state;
  }
  static std::string spoken(UString& u) {
    u.flush();
    WCHAR* plain = u.plain_text(2);
    std::string out;
    for (const WCHAR* c = plain; c != nullptr && *c != 0; ++c) {
      char ch = *c < 128 ? static_cast<char>(*c) : '?';
      if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
      out += ch;
    }
    DeleteString(&plain);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  std::string describe(const Area* area, DWORD flags = 0, const Area* previous = nullptr,
                       const Area* reference = nullptr, DWORD group = ANY_GROUP,
                       DWORD filter = EVERY_STATE, const ReaderSituation* situation = nullptr,
                       int* result = nullptr) {
    UString u;
    int r = describe_area_by_verbosity(situation, &u, &entry, area, flags, previous, reference,
                                       group, ANY_POSITION, filter);
    if (result != nullptr) *result = r;
    return spoken(u);
  }

  host::testing::TemporaryDeviceRoot root{"area_description"};
  InstalledReaderTables installed;
  Area model{0ul};
  std::vector<Area*> made;
  std::vector<MSTRING*> texts;
  AreaVerbosity entry{};
};

constexpr int CHECKED = 0;
constexpr int GREYED = 1;  // the first state with a slot of its own

TEST(StateFlagSlots, EveryCodeHasItsSlot) {
  const struct {
    DWORD code;
    int slot;
  } cases[] = {{0, 0},    {1, 1},    {30, 30},  {31, 43},   {239, 43},  {243, 43},
               {244, 42}, {254, 32}, {255, 31}, {4096, 43}, {4097, 43}, {0xFFFF, 43}};
  for (const auto& c : cases) EXPECT_EQ(state_flag_slot(c.code), c.slot) << c.code;
}

TEST_F(Describing, AStateValueSpeaksWhatItsItemSays) {
  StateVerb* state = add_state(CHECKED, 1);
  state->items[2].opt = 1;
  state->items[3].opt = 2;
  SetString(&state->items[3].user, u"ticked");
  state->items[3].includes_type = 1;
  Area* box = make(CHECKBOX);
  const struct {
    BYTE value;
    const char* said;
    int names_type;
  } cases[] = {{0, "p1406", 0},  {1, "p100", 0},  {2, "", 0},
               {3, "ticked", 1}, {4, "p1406", 0}, {200, "p1406", 0}};
  for (const auto& c : cases) {
    box->states[CHECKED] = c.value;
    int result = -1;
    EXPECT_EQ(describe(box, 0, nullptr, nullptr, ANY_GROUP, EVERY_STATE, nullptr, &result), c.said)
        << int(c.value);
    EXPECT_EQ(result, c.names_type) << int(c.value);
  }
  // Value 0 says nothing when its item says nothing; a prompt may name the type.
  state->items[0].opt = 1;
  state->items[1].prompt_includes_type = 1;
  box->states[CHECKED] = 0;
  EXPECT_EQ(describe(box), "");
  box->states[CHECKED] = 1;
  int result = 0;
  EXPECT_EQ(describe(box, 0, nullptr, nullptr, ANY_GROUP, EVERY_STATE, nullptr, &result), "p100");
  EXPECT_EQ(result, 1);
}

TEST_F(Describing, ADryRunAppendsNothingAndKeepsTheRememberedFlags) {
  StateVerb* state = add_state(GREYED, 1, 1);
  state->items[1].prompt_includes_type = 1;
  Area* box = make(CHECKBOX);
  box->states[GREYED] = 1;
  remembered_state_flags[0] = 0;
  EXPECT_EQ(describe_area_by_verbosity(nullptr, nullptr, &entry, box, DESCRIBE_REMEMBER_FLAGS,
                                       nullptr, nullptr, ANY_GROUP, ANY_POSITION, EVERY_STATE),
            1);
  EXPECT_EQ(remembered_state_flags[0], 0);
  int result = 0;
  EXPECT_EQ(describe(box, DESCRIBE_REMEMBER_FLAGS, nullptr, nullptr, ANY_GROUP, EVERY_STATE,
                     nullptr, &result),
            "p100");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(remembered_state_flags[0], 1);
  EXPECT_EQ(describe_area_by_verbosity(nullptr, nullptr, nullptr, box, 0, nullptr, nullptr,
                                       ANY_GROUP, ANY_POSITION, EVERY_STATE),
            0);
}

TEST_F(Describing, PreviousAndReferenceAreasSilenceUnchangedStates) {
  add_state(GREYED, 1, 1);
  Area* box = make(CHECKBOX);
  Area* previous = make(CHECKBOX);
  Area* reference = make(CHECKBOX);
  box->states[GREYED] = previous->states[GREYED] = 1;
  reference->states[GREYED] = 2;
  EXPECT_EQ(describe(box, 0, previous), "");
  // Before its slot was remembered with bit 0 the reference is not used.
  EXPECT_EQ(describe(box, DESCRIBE_REMEMBER_FLAGS, previous, reference), "");
  // Now the slot holds bit 0: the reference, which differs, is compared with.
  EXPECT_EQ(describe(box, DESCRIBE_REMEMBER_FLAGS, previous, reference), "p100");
  reference->states[GREYED] = 1;
  previous->states[GREYED] = 2;
  EXPECT_EQ(describe(box, DESCRIBE_REMEMBER_FLAGS, previous, reference), "");
  // Without flags bit 1 the previous area decides.
  EXPECT_EQ(describe(box, 0, previous, reference), "p100");
  reset_state_flags();
  EXPECT_EQ(describe(box, DESCRIBE_REMEMBER_FLAGS, previous, reference), "p100");
}

TEST_F(Describing, GroupsAndStateFilters) {
  add_state(CHECKED, 0);
  StateVerb* greyed = add_state(1, 2);
  greyed->base_prompt = 200;
  Area* box = make(CHECKBOX);
  box->states[CHECKED] = 1;
  box->states[1] = 1;
  EXPECT_EQ(describe(box), "p200");
  EXPECT_EQ(describe(box, 0, nullptr, nullptr, 3, EVERY_STATE_UNORDERED_LAST), "p100");
  EXPECT_EQ(describe(box, 0, nullptr, nullptr, 1, EVERY_STATE_UNORDERED_LAST), "");
  EXPECT_EQ(describe(box, 0, nullptr, nullptr, ANY_GROUP, EVERY_STATE_UNORDERED_LAST), "p100 p200");
  EXPECT_EQ(describe(box, 0, nullptr, nullptr, ANY_GROUP, 1), "p200");
  EXPECT_EQ(describe(box, 0, nullptr, nullptr, ANY_GROUP, CHECKED), "");  // order 0
}

TEST_F(Describing, TheCompleteDescriptionSpeaksTheMiddleGroupOnceAtItsPosition) {
  entry.order = 1;
  StateVerb* first = add_state(1, 1);
  first->base_prompt = 200;
  add_state(CHECKED, 2);
  StateVerb* last = add_state(2, 3);
  last->base_prompt = 300;
  Area* box = make(CHECKBOX);
  box->states[CHECKED] = box->states[1] = box->states[2] = 1;
  UString u;
  describe_area_complete(nullptr, &u, &entry, box, nullptr, nullptr, 0);
  EXPECT_EQ(u.pending_run, nullptr);
  EXPECT_EQ(spoken(u), "p200 p100 p300");
}

struct PercentCase {
  AREA_TYPE type;
  DWORD state;
  long value, minimum, maximum;
  BYTE orientation;
  const char* said;
};

TEST_F(Describing, PercentagesOfRanges) {
  const PercentCase cases[] = {
      {PROGRESS, STATE_PROGRESS_POSITION, 5, 5, 5, 0, "p1065"},
      {PROGRESS, STATE_PROGRESS_POSITION, 30, 10, 90, 0, "p9 A=25 B=0"},
      {TRACKBAR, STATE_TRACKBAR_POSITION, 90, 10, 90, 2, "p9 A=0 B=0"},
      {TRACKBAR, STATE_TRACKBAR_POSITION, 30, 10, 90, 2, "p9 A=75 B=0"},
      {SCROLL, STATE_SCROLL_POSITION, 30, 10, 90, 2, "p9 A=25 B=0"},
      // A span of 0x100000 or more: difference / (span / 100), 100 here where the other
      // formula gives 99.
      {PROGRESS, STATE_PROGRESS_POSITION, 1048698, 0, 1048699, 0, "p9 A=100 B=0"},
      {PROGRESS, STATE_PROGRESS_POSITION, 0, -0x7FFFFFFF - 1, 0x7FFFFFFF, 0, "p9 A=50 B=0"},
      {PROGRESS, STATE_PROGRESS_POSITION, 120, 0, 100, 0, "p9 A=100 B=0"},
      {PROGRESS, STATE_PROGRESS_POSITION, 0, 10, 20, 0, "p9 A=0 B=0"},
  };
  for (const auto& c : cases) {
    while (entry.states.first != nullptr) delete entry.first_state();
    add_state(c.state, 1, 0, 0);
    Area* bar = make(c.type);
    bar->value_struct[1] = static_cast<DWORD>(c.value);
    bar->value_struct[2] = static_cast<DWORD>(c.minimum);
    bar->value_struct[3] = static_cast<DWORD>(c.maximum);
    bar->states[static_cast<int>(AREA_STATE::orientation)] = c.orientation;
    prompt_number_b = 0;
    EXPECT_EQ(describe(bar), c.said) << c.value << " " << c.minimum << " " << c.maximum;
    Area* same = make(c.type);
    memcpy(same->value_struct, bar->value_struct, sizeof bar->value_struct);
    EXPECT_EQ(describe(bar, 0, same), "");
  }
}

TEST_F(Describing, TheColourIsNamedWhenSetAndChanged) {
  add_state(STATE_COLOUR, 1, 0, 0);
  Area* cell = make(CELL);
  Area* other = make(CELL);
  EXPECT_EQ(describe(cell), "");  // 0xFE000000: no colour
  cell->value_struct[0] = 0x0000FF;
  EXPECT_EQ(describe(cell), "p" + std::to_string(prompt_from_colour(0x0000FF)));
  other->value_struct[0] = 0x0000FF;
  EXPECT_EQ(describe(cell, 0, other), "");
}

struct NumberCase {
  const char* name;
  AREA_TYPE parent_type, type;
  DWORD entry, value, parent_value, list_kind, kind;
  const WCHAR* text;
  bool list_child;
  const char* said;
};

TEST_F(Describing, NumbersByTheKindOfArea) {
  const NumberCase cases[] = {
      {"list of 1", INVALID, LISTBOX, 28, 1, 0, 0, 0, nullptr, false, "p22 A=1 B=0"},
      {"list of 5", INVALID, TREE, 29, 5, 0, 0, 0, nullptr, false, "p23 A=5 B=0"},
      {"empty list", INVALID, MENU, 4, 0, 0, 0, 0, nullptr, false, ""},
      {"small list of kind 2", INVALID, LISTVIEW, 31, 1, 0, 2, 0, nullptr, false, ""},
      {"list of kind 2", INVALID, LISTVIEW, 31, 2, 0, 2, 0, nullptr, false, "p23 A=2 B=0"},
      {"list holding a list", INVALID, LISTBOX, 28, 1, 0, 0, 0, nullptr, true, ""},
      {"tree item", TREE, ITEM, 54, 3, 9, 0, 0, u"Oak", false, "p26 A=3 B=0 S=Oak"},
      {"menu item", MENU, ITEM, 0, 2, 7, 0, 0, u"Open", false, "p27 A=2 B=7 S=Open"},
      {"menu item 0", MENU, ITEM, 0, 0, 7, 0, 0, u"Open", false, ""},
      {"hypertext item kind 1", HYPERTEXT, ITEM, 60, 4, 9, 0, 1, nullptr, false, "p26 A=4 B=0"},
      {"hypertext item kind 2", HYPERTEXT, ITEM, 60, 4, 9, 0, 2, nullptr, false, "p27 A=4 B=9"},
      {"hypertext item of 0", HYPERTEXT, ITEM, 60, 4, 0, 0, 2, nullptr, false, ""},
      {"hypertext item 0", HYPERTEXT, ITEM, 60, 0, 9, 0, 1, nullptr, false, ""},
      {"item kind 1", GROUP, ITEM, 34, 2, 0, 0, 1, nullptr, false, "p26 A=2 B=0"},
      {"item kind 2", GROUP, ITEM, 34, 3, 0, 0, 2, nullptr, false, "p24 A=3 B=0"},
      {"item string", GROUP, ITEM, 34, 0, 0, 0, 2, u"Apples", false, "p25 A=0 B=0 S=Apples"},
      {"item 0 without text", GROUP, ITEM, 34, 0, 0, 0, 2, nullptr, false, ""},
      {"check control in a tree", TREE, CHECKCONTROL, 63, 2, 0, 0, 0, nullptr, false,
       "p26 A=2 B=0"},
  };
  for (const auto& c : cases) {
    while (entry.states.first != nullptr) delete entry.first_state();
    add_state(STATE_NUMBER, 1, 0, 0);
    entry.index = c.entry;
    Area* parent = c.parent_type != INVALID ? make(c.parent_type) : nullptr;
    if (parent != nullptr) parent->value_struct[1] = c.parent_value;
    Area* area = make(c.type, parent);
    area->value_struct[1] = c.value;
    if (c.text != nullptr) area->text = new MSTRING(*text(c.text));
    if (c.list_child) make(TREE, area);
    facts[area].list_kind = c.list_kind;
    facts[area].item_kind = c.kind;
    prompt_number_a = prompt_number_b = 0;
    EXPECT_EQ(describe(area), c.said) << c.name;
    EXPECT_EQ(prompt_string_a.text, nullptr) << c.name;
  }
}

// A list's count whose words the utterance already holds (a title line said before the list)
// is not said again; other words, or the same words inside a longer word, do not silence it.
TEST_F(Describing, AListsCountAlreadyInTheUtteranceIsNotSaidAgain) {
  add_state(STATE_NUMBER, 1, 0, 0);
  entry.index = 29;
  Area* list = make(TREE);
  list->value_struct[1] = 5;
  const struct {
    const WCHAR* before;
    const char* said;
  } cases[] = {
      {u"", "p23 A=5 B=0"},
      {u"Title p23 A=5 B=0 in News", "Title p23 A=5 B=0 in News"},
      {u"p23 A=5 B=0", "p23 A=5 B=0"},
      {u"Title p23 A=4 B=0 in News", "Title p23 A=4 B=0 in News p23 A=5 B=0"},
      {u"xp23 A=5 B=0", "xp23 A=5 B=0 p23 A=5 B=0"},
      {u"p23 A=5 B=00", "p23 A=5 B=00 p23 A=5 B=0"},
  };
  for (const auto& c : cases) {
    UString u;
    if (*c.before != 0) u.add_text(c.before, 0);
    describe_area_by_verbosity(nullptr, &u, &entry, list, 0, nullptr, nullptr, ANY_GROUP, ANY_POSITION, EVERY_STATE);
    EXPECT_EQ(spoken(u), c.said) << testing::PrintToString(std::u16string(c.before));
  }
}

TEST_F(Describing, ItemsOfASmallListOfKind2SayNoNumber) {
  add_state(STATE_NUMBER, 1, 0, 0);
  entry.index = 0;
  Area* menu = make(MENU);
  menu->value_struct[1] = 1;
  facts[menu].list_kind = 2;
  Area* item = make(ITEM, menu);
  item->value_struct[1] = 1;
  EXPECT_EQ(describe(item), "");
  menu->value_struct[1] = 2;
  EXPECT_EQ(describe(item), "p27 A=1 B=2");
  // Unchanged value and text against the comparison area: silent.
  Area* before = make(ITEM, menu);
  before->value_struct[1] = 1;
  EXPECT_EQ(describe(item, 0, before), "");
  // A comparison area whose value equals the parent's count: silent.
  before->value_struct[1] = 2;
  EXPECT_EQ(describe(item, 0, before), "");
  before->value_struct[1] = 3;
  EXPECT_EQ(describe(item, 0, before), "p27 A=1 B=2");
}

TEST_F(Describing, StringAIsSpokenWithTheTextAttributesOfTheSituationsMode) {
  add_state(STATE_NUMBER, 1, 0, 0);
  Area* item = make(ITEM, make(GROUP));
  item->text = new MSTRING(*text(u"Pears"));
  facts[item].item_kind = 2;
  ReaderSituation situation;
  for (DWORD mode : {0ul, 1ul}) {
    situation.focus.mode = mode;
    string_a_record = nullptr;
    EXPECT_EQ(describe(item, 0, nullptr, nullptr, ANY_GROUP, EVERY_STATE, &situation),
              "p25 A=0 B=0 S=Pears");
    EXPECT_EQ(string_a_record == &mode_one_levels, mode == 1) << mode;
  }
}

// A 3 by 2 table: rows 1, 1, 2, 2, 3, 3.
TEST_F(Describing, CountingInATable) {
  Area* table = make(TABLE);
  std::vector<Area*> cells;
  for (DWORD i = 0; i < 6; ++i) {
    cells.push_back(make(CELL, table));
    facts[cells.back()].row = 10 + i / 2;
  }
  const struct {
    int cell;
    DWORD row, column;
  } cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 2, 1}, {3, 2, 2}, {4, 3, 1}, {5, 3, 2}};
  for (const auto& c : cases) {
    TABLE_POSITION place = count_table_position(table, cells[c.cell]);
    EXPECT_EQ(place.row, c.row) << c.cell;
    EXPECT_EQ(place.column, c.column) << c.cell;
    EXPECT_EQ(place.columns, 2u) << c.cell;
  }
  EXPECT_EQ(count_table_position(nullptr, cells[0]).columns, 0u);
  TABLE_POSITION none = count_table_position(table, nullptr);
  EXPECT_EQ(none.row, 0u);
  EXPECT_EQ(none.columns, 2u);
  // The table size and the position of the focus cell.
  table->text = new MSTRING(*text(u"6 cells"));
  ReaderSituation situation;
  situation.focus.area = cells[3];
  UString u;
  EXPECT_EQ(say_area_state_value(&situation.focus, STATE_TABLE_SIZE, table, &u), 1);
  EXPECT_EQ(say_area_state_value(&situation.focus, STATE_CELL_POSITION, cells[3], &u), 1);
  EXPECT_EQ(spoken(u), "p20 A=6 B=2 p21 A=2 B=2");
  // The cell position through a description needs flags bit 0.
  EXPECT_EQ(describe(cells[4], 0, nullptr, nullptr, ANY_GROUP, STATE_CELL_POSITION, &situation),
            "");
  EXPECT_EQ(describe(cells[4], DESCRIBE_COSTLY_FACTS, nullptr, nullptr, ANY_GROUP,
                     STATE_CELL_POSITION, &situation),
            "p21 A=3 B=1");
}

TEST_F(Describing, StateValuesOfTheControlHandlerPanesAndLinks) {
  Area* pane = make(PANE);
  Area* link = make(LINK);
  facts[pane].description = text(u"About");
  facts[pane].link = text(u"home");
  ReaderSituation situation;
  situation.focus.area = pane;
  situation.focus.handler_says = u"handled";
  UString u;
  EXPECT_EQ(say_area_state_value(&situation.focus, STATE_DESCRIPTION, pane, &u), 1);
  EXPECT_EQ(say_area_state_value(&situation.focus, STATE_URL, link, &u), 1);
  EXPECT_EQ(say_area_state_value(&situation.focus, STATE_URL, pane, &u), 0);
  situation.focus.claim = 99;
  EXPECT_EQ(say_area_state_value(&situation.focus, STATE_URL, pane, &u), 0);
  situation.focus.claim = 100;
  EXPECT_EQ(say_area_state_value(&situation.focus, STATE_URL, pane, &u), 7);
  EXPECT_EQ(say_area_state_value(&situation.focus, STATE_URL, link, &u), 1);  // not the focus
  link->flags |= 0x20000;
  EXPECT_EQ(say_area_state_value(&situation.focus, STATE_URL, link, &u), 7);
  // The two model texts join in one run.
  EXPECT_EQ(spoken(u), "Abouthome handled home handled");
}

TEST_F(Describing, TheHelpTest) {
  Area* menu = make(MENU);
  Area* in_menu = make(ITEM, menu);
  Area* also_in_menu = make(BUTTON, menu);
  Area* plain = make(ITEM);
  Area* with_text = make(EDIT);
  Area* other_text = make(EDIT);
  Area* same_text = make(EDIT);
  Area* indexed = make(EDIT);
  SetString(&with_text->help, u"Type a name");
  SetString(&other_text->help, u"Type a number");
  SetString(&same_text->help, u"Type a name");
  indexed->help_prompt_offset = 3;
  const struct {
    const Area *a, *b;
    bool differs;
  } cases[] = {
      {in_menu, also_in_menu, false},  // both take the menu's help entry
      {in_menu, plain, true},         {with_text, indexed, true},     {with_text, plain, true},
      {with_text, same_text, true},   {with_text, other_text, false},
  };
  for (const auto& c : cases) EXPECT_EQ(area_text_differs(c.a, c.b), c.differs);
}

TEST_F(Describing, TypeHelp) {
  add_state(STATE_TYPE_HELP, 1, 0, 0);
  entry.index = 35;
  Area* edit = make(EDIT);
  EXPECT_EQ(describe(edit), "");  // a costly fact
  EXPECT_EQ(describe(edit, DESCRIBE_COSTLY_FACTS), "p3644");
  ReaderSituation vf;
  vf.focus.mode = 1;
  EXPECT_EQ(describe(edit, DESCRIBE_COSTLY_FACTS, nullptr, nullptr, ANY_GROUP, EVERY_STATE, &vf),
            "p3709");
  facts[edit].tab_value = 2;
  EXPECT_EQ(describe(edit, DESCRIBE_COSTLY_FACTS), "");
  SetString(&edit->help, u"Type a name");
  EXPECT_EQ(describe(edit, DESCRIBE_COSTLY_FACTS), "Type a name");
  edit->help_prompt_offset = 16;
  EXPECT_EQ(describe(edit, DESCRIBE_COSTLY_FACTS), "p3755");
  edit->help_prompt_offset = 17;
  EXPECT_EQ(describe(edit, DESCRIBE_COSTLY_FACTS), "");
  // An item of a menu speaks the menu's help, or none when the menu's tab value is 2.
  Area* menu = make(MENU);
  Area* item = make(ITEM, menu);
  entry.index = 0;
  EXPECT_EQ(describe(item, DESCRIBE_COSTLY_FACTS), "p3613");
  facts[menu].tab_value = 2;
  EXPECT_EQ(describe(item, DESCRIBE_COSTLY_FACTS), "");
  // Against a comparison area only with the reference chosen and the help test true.
  Area* other = make(EDIT);
  EXPECT_EQ(describe(other, DESCRIBE_COSTLY_FACTS, edit), "");
}

TEST_F(Describing, TheShortcutIsFramedAndSaidAgainOnlyWhenItChanged) {
  add_state(STATE_SHORTCUT, 1, 0, 0);
  Area* button = make(BUTTON);
  Area* before = make(BUTTON);
  ReaderSituation previous;
  previous.shortcut = u"Ctrl+S";
  ReaderSituation situation;
  situation.previous = &previous;
  EXPECT_EQ(
      describe(button, DESCRIBE_COSTLY_FACTS, nullptr, nullptr, ANY_GROUP, EVERY_STATE, &situation),
      "");
  situation.shortcut = u"Ctrl+S";
  EXPECT_EQ(describe(button, 0, nullptr, nullptr, ANY_GROUP, EVERY_STATE, &situation), "");
  EXPECT_EQ(
      describe(button, DESCRIBE_COSTLY_FACTS, nullptr, nullptr, ANY_GROUP, EVERY_STATE, &situation),
      "p1425 Ctrl+S p1426");
  EXPECT_EQ(
      describe(button, DESCRIBE_COSTLY_FACTS, before, nullptr, ANY_GROUP, EVERY_STATE, &situation),
      "");
  previous.shortcut = u"Ctrl+O";
  EXPECT_EQ(
      describe(button, DESCRIBE_COSTLY_FACTS, before, nullptr, ANY_GROUP, EVERY_STATE, &situation),
      "p1425 Ctrl+S p1426");
}

TEST_F(Describing, ColumnAndRowLabels) {
  add_state(STATE_COLUMN_LABEL, 1, 0, 0);
  add_state(STATE_ROW_LABEL, 1, 0, 0);
  Area* cell = make(CELL);
  Area* before = make(CELL);
  ReaderSituation previous;
  previous.column_label = u"Price";
  ReaderSituation situation;
  situation.column_label = u"Price";
  situation.previous = &previous;
  const DWORD costly = DESCRIBE_COSTLY_FACTS;
  EXPECT_EQ(describe(cell, costly, nullptr, nullptr, ANY_GROUP, EVERY_STATE, &situation),
            "Price row");
  EXPECT_EQ(describe(cell, 0, nullptr, nullptr, ANY_GROUP, EVERY_STATE, &situation), "");
  EXPECT_EQ(describe(cell, costly | DESCRIBE_NO_LABELS, nullptr, nullptr, ANY_GROUP, EVERY_STATE,
                     &situation),
            "");
  // Against a comparison area a label is said only when the previous situation's differs.
  EXPECT_EQ(describe(cell, costly, before, nullptr, ANY_GROUP, EVERY_STATE, &situation), "");
  previous.column_label = u"Cost";
  EXPECT_EQ(describe(cell, costly, before, nullptr, ANY_GROUP, EVERY_STATE, &situation), "Price");
}

TEST_F(Describing, TheTypeName) {
  Area* edit = make(EDIT);
  const struct {
    BYTE control;
    const WCHAR* user;
    DWORD position;
    std::string said;
  } cases[] = {
      {0, nullptr, ANY_POSITION, "p" + std::to_string(3768 + area_type_name_index(EDIT))},
      {0, nullptr, 1, ""},
      {1, u"my field", 0, "my field"},
      {1, nullptr, 0, ""},
      {2, u"my field", ANY_POSITION, ""},
  };
  for (const auto& c : cases) {
    entry.control = c.control;
    SetString(&entry.user, c.user);
    UString u;
    say_area_type_name(&u, &entry, edit, c.position);
    EXPECT_EQ(u.pending_run, nullptr);
    EXPECT_EQ(spoken(u), c.said) << int(c.control);
  }
  DeleteString(&entry.user);
}

// ---- the facts as the area record gives them ----

class DescribingFromTheAreaRecord : public Describing {
 protected:
  void SetUp() override {
    Describing::SetUp();
    set_area_fact_readers(nullptr);
  }
  Area* make_at(AREA_TYPE type, Area* parent, RECT where) {
    Area* area = make(type, parent);
    init_loc(&area->loc, &where);
    return area;
  }
};

TEST_F(DescribingFromTheAreaRecord, AnItemsKindIsItsItemState) {
  add_state(STATE_NUMBER, 1, 0, 0);
  Area* group = make(GROUP);
  const struct {
    BYTE item_state;
    const char* said;
  } cases[] = {{0, ""}, {1, "p26 A=3 B=0"}, {2, "p24 A=3 B=0"}};
  for (const auto& c : cases) {
    Area* item = make(ITEM, group);
    item->value_struct[1] = 3;
    item->states[static_cast<int>(AREA_STATE::item)] = c.item_state;
    EXPECT_EQ(area_item_kind(item), c.item_state);
    EXPECT_EQ(describe(item), c.said) << int(c.item_state);
  }
  // In hypertext an ordered list's item is numbered against its list.
  Area* list = make(CONTAINER, make(HYPERTEXT));
  list->value_struct[1] = 9;
  Area* item = make(ITEM, list);
  item->value_struct[1] = 4;
  item->states[static_cast<int>(AREA_STATE::item)] = 2;
  EXPECT_EQ(verbosity_index_of_area(item), 60);
  entry.index = 60;
  EXPECT_EQ(describe(item), "p27 A=4 B=9");
}

// A 3 by 2 table whose cells the library's line order groups into rows.
TEST_F(DescribingFromTheAreaRecord, ACellsRowIsItsLineInTheTable) {
  Area* table = make_at(TABLE, nullptr, RECT{0, 0, 100, 60});
  std::vector<Area*> cells;
  for (long i = 0; i < 6; ++i) {
    const long left = (i % 2) * 50, top = (i / 2) * 20;
    cells.push_back(make_at(CELL, table, RECT{left, top, left + 50, top + 20}));
  }
  EXPECT_EQ(area_row_number(cells[0]), 0u);  // before the orders are built
  Situation situation(0);
  build_line_orders(&situation, table);
  const DWORD rows[] = {1, 1, 2, 2, 3, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(area_row_number(cells[i]), rows[i]) << i;
  EXPECT_EQ(area_row_number(table), 0u);  // no parent
  table->text = new MSTRING(*text(u"3 rows"));
  ReaderSituation reader;
  reader.focus.area = cells[3];
  UString u;
  EXPECT_EQ(say_area_state_value(&reader.focus, STATE_TABLE_SIZE, table, &u), 1);
  EXPECT_EQ(say_area_state_value(&reader.focus, STATE_CELL_POSITION, cells[3], &u), 1);
  EXPECT_EQ(spoken(u), "p20 A=3 B=2 p21 A=2 B=2");
}

TEST_F(DescribingFromTheAreaRecord, ALinksTextIsItsTarget) {
  Area* link = make(LINK);
  Area* segment = make(TEXTLINK);
  link->second_text = new MSTRING(*text(u"#Top"));
  segment->second_text = new MSTRING(*text(u"news"));
  ReaderSituation reader;
  const struct {
    Area* focus;
    const char* said;
  } cases[] = {{link, "#Top"}, {segment, "news"}};
  for (const auto& c : cases) {
    reader.focus.area = c.focus;
    UString u;
    EXPECT_EQ(say_area_state_value(&reader.focus, STATE_URL, c.focus, &u), 1);
    EXPECT_EQ(spoken(u), c.said);
  }
  reader.focus.area = make(LINK);  // a link without a target says nothing
  UString u;
  EXPECT_EQ(say_area_state_value(&reader.focus, STATE_URL, reader.focus.area, &u), 0);
}

// No detector gives an area a list kind, a tab value or a description.
TEST_F(DescribingFromTheAreaRecord, ListKindTabValueAndDescriptionAreNone) {
  add_state(STATE_NUMBER, 1, 0, 0);
  Area* list = make(LISTVIEW);
  list->value_struct[1] = 1;
  EXPECT_EQ(area_list_kind(list), 0u);
  entry.index = 31;
  EXPECT_EQ(describe(list), "p22 A=1 B=0");  // a count of 1 is spoken
  Area* pane = make(PANE);
  pane->second_text = new MSTRING(*text(u"page.htm"));
  EXPECT_EQ(area_description(pane), nullptr);
  ReaderSituation reader;
  reader.focus.area = pane;
  UString u;
  EXPECT_EQ(say_area_state_value(&reader.focus, STATE_DESCRIPTION, pane, &u), 0);
  Area* edit = make(EDIT);
  EXPECT_EQ(area_tab_value(edit), 0u);
  while (entry.states.first != nullptr) delete entry.first_state();
  add_state(STATE_TYPE_HELP, 1, 0, 0);
  entry.index = 35;
  EXPECT_EQ(describe(edit, DESCRIBE_COSTLY_FACTS), "p3644");  // type help is spoken
}

}  // namespace
