// The focus announcement over small situations: what is said when the focus moves within a list,
// into another list, out of a dialog, stays put, or the display is off; application tracking
// with its fallbacks; the attribute mask and the word-ending lists. Prompts are read from a
// prompt file in which each prompt says its own number ("p1805").
#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "area_reading.h"
#include "area_reading_links.h"
#include "announcement_fixture.h"
#include "announcement_links.h"
#include "focus_announcement.h"
#include "focus_stage_links.h"
#include "heap_strings.h"
#include "kernel/internal/clock.h"
#include "language_prompts.h"
#include "link_orders.h"
#include "qvl_pro_s.h"
#include "reader_windows.h"
#include "reader_links.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "reader_state.h"
#include "reader_tables_fixture.h"
#include "settings_schema.h"
#include "test_situations.h"
#include "typed_words.h"
#include "utterance.h"
#include "verbosity.h"

namespace {

// The key echo as the test sees it: the key words spoken, in order.
std::vector<DWORD> echoed_keys;
DWORD echo_class = 0;
DWORD key_class(DWORD) { return echo_class; }
void speak_key(UString*, DWORD key_word, DWORD) { echoed_keys.push_back(key_word); }
// The control reader's own sameness as the test sets it.
int same_control_answer = 1;
// The foci asked, each time: the new situation's and the previous one's.
std::vector<std::pair<Focus*, Focus*>> sameness_asked;
int same_control(Focus* focus, Focus* previous, Area*) {
  sameness_asked.push_back({focus, previous});
  return same_control_answer;
}

std::string type_name(AREA_TYPE type) { return "p" + std::to_string(3768 + area_type_name_index(type)); }

class FocusAnnouncement : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    wire_area_reading();
    wire_focus_announcement();
    FOCUS_CHANGE_LINKS links = {};
    links.key_echo_class = key_class;
    links.speak_key = speak_key;
    links.same_control = same_control;
    set_focus_change_links(&links);
    same_control_answer = 1;
    sameness_asked.clear();
    echoed_keys.clear();
    echo_class = 0;
    display_on = 1;
  }
  void TearDown() override {
    release_reader_situations();
    EXPECT_EQ(open_situation_count(), 0);
    destroy_all_test_situations();
    set_focus_change_links(nullptr);
    set_focus_announcement_links(nullptr);
    set_focus_stage_links(nullptr);
    display_on = 1;
    host::clock::use_virtual(false);
  }

  VerbosityScheme& scheme() { return reader_settings->speech_schemes[current_scheme()]; }
  AreaVerbosity& entry_of(AREA_TYPE type) {
    return scheme().entries[verbosity_entry_index_of_type(type)];
  }

  BuiltSituation arrive(TestSituationSpec spec) {
    tick += 10000;  // far enough apart that no situation replaces the one before
    spec.creation_tick = tick;
    BuiltSituation built = build_test_situation(spec);
    link_texts_to_parents(built);
    place_characters(built);
    take_new_situation(built.situation);
    // As the focus analysis finds on a screen without highlights: the focus's place, no
    // selection.
    FocusInfo& info = current_situation->current_info;
    if (current_situation->chosen_focus != nullptr)
      copy_loc(&info.loc, &current_situation->chosen_focus->loc);
    info.selection_state = SELECTION_NOTHING;
    return built;
  }

  // What speak_focus_change says for the current situation, as plain text.
  std::string announce(int* result = nullptr) {
    UString u;
    int r = speak_focus_change(current_situation, &u, 0);
    if (result != nullptr) *result = r;
    return spoken_text(u);
  }

  host::testing::TemporaryDeviceRoot root{"focus_announcement"};
  AnnouncementSettings settings{root};
  InstalledReaderTables installed;
  DWORD tick = 1000;
};

// A list window with the focus on item `focused` (2 or 3) of the list row 1.
TestSituationSpec list_window(int focused, const WCHAR* second_text = u"Bert") {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {LISTBOX, 0, {0, 20, 240, 300}},
                {ITEM, 1, {0, 20, 240, 40}},
                {ITEM, 1, {0, 40, 240, 60}},
                {TEXT, 2, {0, 20, 240, 40}, u"Anna"},
                {TEXT, 3, {0, 40, 240, 60}, second_text}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  RECT where = spec.areas[focused].where;
  spec.foci = {{3, where, focused, focused}};
  return spec;
}

// A window with two lists side by side; the focus on the first item of list `list` (1 or 2).
TestSituationSpec two_lists(int list) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {LISTBOX, 0, {0, 20, 120, 300}},
                {ITEM, 1, {0, 20, 120, 40}},
                {LISTBOX, 0, {120, 20, 240, 300}},
                {ITEM, 3, {120, 20, 240, 40}},
                {TEXT, 2, {0, 20, 120, 40}, u"Anna"},
                {TEXT, 4, {120, 20, 240, 40}, u"Paris"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  int item = list == 1 ? 2 : 4;
  spec.foci = {{3, spec.areas[item].where, item, item}};
  return spec;
}

// A dialog over the window: its button in focus.
TestSituationSpec dialog_over_list() {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {POPUP_DIALOG, 0, {20, 100, 220, 200}},
                {BUTTON, 1, {40, 150, 200, 180}},
                {TEXT, 2, {40, 150, 200, 180}, u"OK"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  spec.foci = {{3, spec.areas[2].where, 2, 2}};
  return spec;
}

// A box over the window: its text above a row of two buttons, the focus on button `focused`
// (2 or 4).
TestSituationSpec box_over_list(int focused) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {POPUP_DIALOG, 0, {20, 100, 220, 200}},
                {BUTTON, 1, {30, 160, 110, 190}},
                {TEXT, 2, {30, 160, 110, 190}, u"Yes"},
                {BUTTON, 1, {130, 160, 210, 190}},
                {TEXT, 4, {130, 160, 210, 190}, u"No"},
                {TEXT, 1, {30, 110, 210, 130}, u"Close it?"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  spec.foci = {{3, spec.areas[focused].where, focused, focused}};
  return spec;
}

// An edit in focus whose location grew between two situations; the focus itself stays put.
struct GrownEdit {
  const char* name;
  BYTE edit_kind;
  DWORD detector;      // 3: made by a control reader
  DWORD compare_type;  // 100 and more: a control reader
  bool own_sameness;
  bool same_window;
  int same_control;  // the control reader's answer
  bool alike;
};

TestSituationSpec grown_edit(const GrownEdit& c, long bottom) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {EDIT, 0, {0, 20, 240, bottom}, nullptr, 0,
                 {{int(AREA_STATE::edit), c.edit_kind}}},
                {TEXT, 1, {0, 20, 240, 40}, u"Hello"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  DWORD state = FOCUS_SHOWN | (c.own_sameness ? FOCUS_STATUS_OWN_SAMENESS : 0);
  spec.foci = {{3, {0, 20, 240, 40}, 1, 1, c.compare_type, state}};
  return spec;
}

TEST_F(FocusAnnouncement, AnAreaThatGrewStaysTheSameOnlyWhereItMayChangeInPlace) {
  const GrownEdit cases[] = {
      {"a single-line edit", 5, 4, 0, false, false, 1, true},
      {"a multi-line edit", 6, 4, 0, false, false, 1, false},
      {"a control reader's focus area in the same window", 0, 4, 101, false, true, 1, true},
      {"a control reader's focus area in another window", 0, 4, 101, false, false, 1, false},
      {"an area a control reader made, the same control", 0, 3, 101, true, false, 1, true},
      {"an area a control reader made, another control", 0, 3, 101, true, false, 0, false},
      {"an area detection made under a control reader", 0, 4, 101, true, false, 1, false},
  };
  entry_of(EDIT).enable = 1;
  for (const GrownEdit& c : cases) {
    SCOPED_TRACE(c.name);
    same_control_answer = c.same_control;
    Area* before = arrive(grown_edit(c, 40)).area(1);
    Area* now = arrive(grown_edit(c, 60)).area(1);
    before->detector = now->detector = c.detector;
    before->window = reinterpret_cast<HWND>(0x1234);
    now->window = reinterpret_cast<HWND>(c.same_window ? 0x1234 : 0x5678);
    EXPECT_EQ(announce(), c.alike ? "" : type_name(EDIT) + " Hello");
  }
}

// In the reading-cursor mode the chain ends in the areas the reading cursor made: the cursor
// decides their sameness against the previous situation's cursor, not the foci that detection
// offered (a page reader made only as a candidate has read nothing of its page).
TEST_F(FocusAnnouncement, InTheReadingCursorModeTheCursorsDecideTheSamenessOfTheirAreas) {
  const GrownEdit reader_made = {"", 0, 3, 101, true, false, 1, true};
  TableFocus cursor_before(11, nullptr, 6);
  TableFocus cursor_now(11, nullptr, 6);
  cursor_before.state |= FOCUS_STATUS_OWN_SAMENESS;
  cursor_now.state |= FOCUS_STATUS_OWN_SAMENESS;
  auto read_by = [&](TableFocus* cursor) {
    current_situation->reading_mode = READ_READING_CURSOR;
    current_situation->current_info.focus = cursor;
  };
  Area* before = arrive(grown_edit(reader_made, 40)).area(1);
  read_by(&cursor_before);
  Area* now = arrive(grown_edit(reader_made, 40)).area(1);
  read_by(&cursor_now);
  before->detector = now->detector = 3;
  for (int answer : {1, 0}) {
    SCOPED_TRACE(answer);
    same_control_answer = answer;
    sameness_asked.clear();
    EXPECT_EQ(announce(), answer ? "" : "Hello");
    ASSERT_FALSE(sameness_asked.empty());
    for (const auto& asked : sameness_asked) {
      EXPECT_EQ(asked.first, &cursor_now);
      EXPECT_EQ(asked.second, &cursor_before);
    }
  }
}

TEST_F(FocusAnnouncement, MovingWithinAListSaysOnlyTheNewItem) {
  entry_of(LISTBOX).enable = 1;  // the list's type name would be said if it were entered again
  arrive(list_window(2));
  arrive(list_window(3));
  int said = 0;
  EXPECT_EQ(announce(&said), "Bert");
  EXPECT_EQ(said, 1);
}

TEST_F(FocusAnnouncement, MovingIntoAnotherListSaysTheListAndTheItem) {
  entry_of(LISTBOX).enable = 1;
  arrive(two_lists(1));
  arrive(two_lists(2));
  EXPECT_EQ(announce(), type_name(LISTBOX) + " Paris");
}

// A window with a list control (its own window) and a button below it; the focus on the list's
// first row or on the button, and the key pressed there (a scan code; 0 none).
const TestWindow first_list_control = {reinterpret_cast<HWND>(0x5100)};
const TestWindow second_list_control = {reinterpret_cast<HWND>(0x5200)};
constexpr DWORD UP_KEY = 0xC8;
constexpr DWORD DOWN_KEY = 0xD0;
TestSituationSpec list_and_button(bool on_button, DWORD key, const TestWindow* list_control = &first_list_control) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {LISTBOX, 0, {0, 20, 240, 200}, nullptr, 0, {}, list_control},
                {ITEM, 1, {0, 20, 240, 40}},
                {BUTTON, 0, {0, 220, 240, 250}},
                {TEXT, 2, {0, 20, 240, 40}, u"Anna"},
                {TEXT, 3, {0, 220, 240, 250}, u"Sort"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  int focused = on_button ? 3 : 2;
  spec.foci = {{3, spec.areas[focused].where, focused, focused}};
  spec.key_count = key != 0 ? 1 : 0;
  spec.key_word = key_word_of(key);
  return spec;
}

// Down from a list's row to the control below it and Up straight back says the row alone: the
// list, entered again in the same window by the opposite arrow, is not announced again; Down
// on round to it, or another list, is.
TEST_F(FocusAnnouncement, UpStraightBackIntoTheListJustLeftByDownSaysTheRowAlone) {
  entry_of(LISTBOX).enable = 1;  // the list's type name is said as it is entered
  const std::string list_and_row = type_name(LISTBOX) + " Anna";
  struct Step {
    bool on_button;
    DWORD key;  // pressed there, said with the next step
    const TestWindow* list_control;
    std::string said;  // empty: not checked
  } const steps[] = {
      {false, DOWN_KEY, &first_list_control, ""},
      {true, UP_KEY, &first_list_control, "Sort"},
      {false, DOWN_KEY, &first_list_control, "Anna"},  // Up, the opposite of the Down that left
      {true, DOWN_KEY, &first_list_control, "Sort"},
      {false, DOWN_KEY, &first_list_control, list_and_row},  // Down on, round to the list
      {true, UP_KEY, &first_list_control, "Sort"},
      {false, 0, &second_list_control, list_and_row},  // another list control
  };
  for (size_t index = 0; index < std::size(steps); ++index) {
    SCOPED_TRACE("step " + std::to_string(index + 1));
    const Step& step = steps[index];
    arrive(list_and_button(step.on_button, step.key, step.list_control));
    std::string said = announce();
    if (!step.said.empty()) EXPECT_EQ(said, step.said);
  }
}

// The labels are said as the focus being read asks: in the reading-cursor mode that is the
// reading cursor (its label word), not the focus detection chose. Label mode 2 says neither
// labels nor the entered areas.
Focus* quiet_focus = nullptr;
DWORD quiet_for_one(Focus* focus) { return focus == quiet_focus ? 2 : 0; }

TEST_F(FocusAnnouncement, TheLabelModeIsTheOneOfTheFocusBeingRead) {
  FOCUS_CHANGE_LINKS links = {};
  links.same_control = same_control;
  links.label_mode = quiet_for_one;
  set_focus_change_links(&links);
  entry_of(LISTBOX).enable = 1;
  TableFocus cursor(11, nullptr, 6);  // stands for the document cursor
  quiet_focus = &cursor;
  arrive(two_lists(1));
  arrive(two_lists(2));
  current_situation->current_info.focus = &cursor;
  EXPECT_EQ(announce(), "Paris");
  // With the detected focus read, the cursor's label word is not asked.
  arrive(two_lists(1));
  arrive(two_lists(2));
  EXPECT_EQ(announce(), type_name(LISTBOX) + " Paris");
  quiet_focus = nullptr;
}

// A list above a group of the window: the focus on the list's item, or (`in_group`) on the
// group's item. The group's caption line lies above it, another line below it.
TestSituationSpec list_and_group(bool in_group, AREA_TYPE group_type) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {LISTBOX, 0, {0, 20, 240, 100}},
                {ITEM, 1, {0, 20, 240, 40}},
                {group_type, 0, {0, 140, 240, 200}},
                {ITEM, 3, {0, 140, 240, 160}},
                {TEXT, 2, {0, 20, 240, 40}, u"Anna"},
                {TEXT, 4, {0, 140, 240, 160}, u"Quiet"},
                {TEXT, 0, {0, 120, 240, 140}, u"Ring volume"},
                {TEXT, 0, {0, 200, 240, 220}, u"Pick one"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  int item = in_group ? 4 : 2;
  spec.foci = {{3, spec.areas[item].where, item, item}};
  return spec;
}

// Entering a group says its own label (the line before it) once, before the focus; nothing of
// the group is said again after the focus, whatever lines lie after it.
TEST_F(FocusAnnouncement, EnteringAGroupSaysItsOwnLabelOnceBeforeTheFocus) {
  struct Case {
    const char* name;
    AREA_TYPE group_type;
    bool own_label;
    bool after_label;
    const char* said;
  } cases[] = {
      {"a caption before", CONTAINER, true, false, "Ring volume Quiet"},
      {"a caption before and a line after", CONTAINER, true, true, "Ring volume Quiet"},
      {"a line after alone", CONTAINER, false, true, "Quiet"},
      {"a group area with a line after alone", GROUP, false, true, "Quiet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arrive(list_and_group(false, c.group_type));
    BuiltSituation now = arrive(list_and_group(true, c.group_type));
    Area* group = now.area(3);
    if (c.own_label) group->labels_before = now.area(7);
    if (c.after_label) group->labels_after = now.area(8);
    EXPECT_EQ(announce(), c.said);
  }
}

// Two check rows as detection leaves drawn check boxes: each check control turned into a
// container flagged 0x20 (its type record kept) that labels itself with its contents, its drawn
// box and then its text; the box is labelled by the text. The focus on the box of row `row` (0
// or 1).
TestSituationSpec check_rows(int row) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {CHECKCONTROL, 0, {0, 40, 240, 60}},
                {CHECKBOX, 1, {0, 42, 14, 56}},
                {TEXT, 1, {20, 40, 240, 60}, u"Vibrate"},
                {CHECKCONTROL, 0, {0, 60, 240, 80}},
                {CHECKBOX, 4, {0, 62, 14, 76}},
                {TEXT, 4, {20, 60, 240, 80}, u"Key clicks"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  int box = 2 + 3 * row;
  spec.foci = {{3, spec.areas[box].where, box, box}};
  return spec;
}

// Detection's work on the rows: both boxes in the checked state `checked` (3 checked, 1 not).
void make_checkable(const BuiltSituation& built, BYTE checked) {
  for (int control : {1, 4}) {
    Area* container = built.area(control);
    Area* box = built.area(control + 1);
    Area* text = built.area(control + 2);
    container->type = CONTAINER;
    container->flags |= 0x20;
    container->labels_before = container;
    container->label_work[1] = 1;  // labelled by its contents
    for (int order = 0; order < 4; ++order) {
      container->links[order].first_child = box;
      box->links[order].next = text;
      text->links[order].prev = box;
    }
    box->labels_before = text;
    box->states[static_cast<int>(AREA_STATE::checked)] = checked;
  }
}

// Moving onto a drawn check box says its label and state once, not its container's label and
// contents besides; ticking it says its new state alone.
TEST_F(FocusAnnouncement, ADrawnCheckBoxIsSaidOnceNotAgainAsItsContainer) {
  AreaVerbosity& box_entry = entry_of(CHECKBOX);
  StateVerb* state = new StateVerb(&box_entry);
  state->state = static_cast<WORD>(AREA_STATE::checked);
  state->order = 1;
  ASSERT_TRUE(state->make_items(4));
  for (int value = 0; value < 4; ++value) state->items[value].opt = 0;
  state->items[1].opt = state->items[3].opt = 2;
  SetString(&state->items[1].user, u"unticked");
  SetString(&state->items[3].user, u"ticked");
  const struct {
    const char* name;
    int row_before;
    BYTE checked_before;
    BYTE checked_now;
    const char* said;
  } cases[] = {
      {"moving onto the box", 0, 1, 1, "unticked Key clicks"},
      {"ticking it", 1, 1, 3, "ticked"},
      {"nothing changed", 1, 3, 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    make_checkable(arrive(check_rows(c.row_before)), c.checked_before);
    make_checkable(arrive(check_rows(1)), c.checked_now);
    EXPECT_EQ(announce(), c.said);
  }
}

TEST_F(FocusAnnouncement, LeavingADialogIsSaidOnlyWhenItsEntryAsksOnExit) {
  struct Case {
    BYTE on_exit;
    BYTE tree_order;
    bool said;
  } cases[] = {{1, 0, true}, {0, 0, false}, {1, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "on_exit " << int(c.on_exit) << " tree_order "
                                    << int(c.tree_order));
    entry_of(POPUP_DIALOG).on_exit = c.on_exit;
    entry_of(POPUP_DIALOG).tree_order = c.tree_order;
    arrive(dialog_over_list());
    arrive(list_window(3));
    std::string left = "p1805 " + type_name(POPUP_DIALOG) + " ";
    std::string entered = type_name(LISTBOX) + " Bert";
    EXPECT_EQ(announce(), (c.said ? left : std::string()) + entered);
  }
}

// A field in focus as a control, in a window; with a caption drawn in it when one is given.
TestSituationSpec field_window(const WCHAR* field_text, const WCHAR* caption) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}}, {EDIT, 0, {0, 20, 240, 40}, field_text}};
  if (caption != nullptr) spec.areas.push_back({TEXT, 1, {0, 20, 240, 40}, caption});
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  spec.foci = {{3, spec.areas[1].where, 1, 1}};
  return spec;
}

// Say focus on a field reads what is in it. A field with nothing under it that holds its label
// as its own text (linked to itself through its second link, said as text, as a web page's
// field is) says that label, once; a text of the field's own that is no label (no such link)
// says nothing; a caption drawn in the field is what it says, the label not again after it.
TEST_F(FocusAnnouncement, SayFocusOnAFieldThatHoldsItsLabelSaysTheLabelOnce) {
  const struct {
    const char* name;
    bool labels_itself;
    const WCHAR* caption;
    const char* said;
  } cases[] = {
      {"the label held as the field's text", true, nullptr, "Name"},
      {"a text of the field's own, no label", false, nullptr, ""},
      {"a caption drawn in the field", true, u"Your name", "Your name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BuiltSituation built = arrive(field_window(u"Name", c.caption));
    Area* field = built.area(1);
    if (c.labels_itself) {
      field->labels_before = field;
      field->label_work[1] = 2;  // said as text
    }
    FocusInfo& info = current_situation->current_info;
    info.focus_kind = FOCUS_KIND_CONTROL;
    info.control_area = field;
    UString u;
    speak_focus_text(&u, current_situation);
    EXPECT_EQ(spoken_text(u), c.said);
  }
}

// A box that opens with its focus on a button says its own text before the button, not the
// captions of its other buttons; moving between its buttons says the button reached alone.
TEST_F(FocusAnnouncement, ABoxOpeningOnAButtonSaysItsTextBeforeTheButton) {
  arrive(list_window(3));
  arrive(box_over_list(2));
  EXPECT_EQ(announce(), type_name(POPUP_DIALOG) + " Close it? Yes");
  arrive(box_over_list(4));
  EXPECT_EQ(announce(), "No");
}

// A window whose focus is a button that holds its caption as its own text and labels itself
// after its item, as a web page's button is modelled.
TestSituationSpec captioned_button_window() {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}}, {BUTTON, 0, {0, 20, 120, 40}, u"Menu"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  spec.foci = {{3, spec.areas[1].where, 1, 1}};
  return spec;
}

DWORD reader_kind_of_button(Focus*, bool) { return 3781; }

// A button that labels itself after its item (a web page's) says its caption before its kind,
// once, whether the scheme names the button's type after the item (as the installed schemes
// do) or its reader names the kind.
TEST_F(FocusAnnouncement, AButtonThatLabelsItselfAfterSaysItsCaptionBeforeItsKind) {
  struct Case {
    const char* name;
    bool scheme_names_buttons;
    bool reader_names_kind;
    const char* said;
  } const cases[] = {
      {"the scheme names the type", true, false, "Menu "},
      {"the reader names the kind", false, true, "Menu p3781"},
  };
  AreaVerbosity& button_entry = entry_of(BUTTON);
  BYTE enabled = button_entry.enable, order = button_entry.order;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FOCUS_CHANGE_LINKS links = {};
    links.key_echo_class = key_class;
    links.speak_key = speak_key;
    links.same_control = same_control;
    if (c.reader_names_kind) links.element_kind_prompt = reader_kind_of_button;
    set_focus_change_links(&links);
    button_entry.enable = c.scheme_names_buttons ? 1 : 0;
    button_entry.order = 1;  // the type's name after the item
    arrive(list_window(3));
    BuiltSituation built = arrive(captioned_button_window());
    Area* button = built.area(1);
    button->labels_after = button;
    FocusInfo& info = current_situation->current_info;
    info.focus_kind = FOCUS_KIND_CONTROL;
    info.control_area = button;
    std::string expected = c.said;
    if (c.scheme_names_buttons) expected += type_name(BUTTON);
    EXPECT_EQ(announce(), expected);
  }
  button_entry.enable = enabled;
  button_entry.order = order;
}

// The selection analysis finds no selection on a plain item (state 2): the item itself is then
// read only when the focus changed.
TEST_F(FocusAnnouncement, TheSameFocusWithUnchangedTextsSaysNothing) {
  arrive(list_window(3));
  arrive(list_window(3));
  int said = 1;
  EXPECT_EQ(announce(&said), "");
  EXPECT_EQ(said, 0);
  EXPECT_TRUE(echoed_keys.empty());
}

// A window titled "New message" that draws its title in a band at its top, a field labelled
// "To:" below it and a field whose label is the band: the focus on field `field` (2 or 4).
TestSituationSpec titled_fields(int field) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}, u"New message"},
                {TEXT, 0, {0, 0, 240, 20}, u"New message"},
                {EDIT, 0, {40, 24, 240, 44}},
                {TEXT, 2, {40, 24, 240, 44}, u"Anna"},
                {EDIT, 0, {0, 50, 240, 200}},
                {TEXT, 4, {0, 50, 240, 70}, u"See you"},
                {TEXT, 0, {0, 24, 40, 44}, u"To:"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  spec.foci = {{3, spec.areas[field + 1].where, field, field}};
  return spec;
}

BuiltSituation label_titled_fields(BuiltSituation built) {
  built.area(2)->labels_before = built.area(6);
  built.area(4)->labels_before = built.area(1);
  return built;
}

// The focus moving between two fields of one window says the field reached with its label, but
// not the window's title band as a label: the title was said when the window came to the front.
// A label of its own ("To:") is said.
TEST_F(FocusAnnouncement, TheWindowsTitleBandIsNoLabelAsTheFocusMovesWithinIt) {
  label_titled_fields(arrive(titled_fields(2)));
  label_titled_fields(arrive(titled_fields(4)));
  EXPECT_EQ(announce(), "See you");
  label_titled_fields(arrive(titled_fields(2)));
  EXPECT_EQ(announce(), "To: Anna");
}

// A page of two radio rows, "Text" and "Full", the focus on "Full" in the checked state
// `checked` (1 not checked, 3 checked); the rows are controls of the window `rows_window`.
TestSituationSpec radio_rows(BYTE checked, DWORD key) {
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {RADIOCONTROL, 0, {0, 20, 240, 40}, nullptr, 0, {{int(AREA_STATE::checked), BYTE(4 - checked)}}},
                {TEXT, 1, {0, 20, 240, 40}, u"Text"},
                {RADIOCONTROL, 0, {0, 40, 240, 60}, nullptr, 0, {{int(AREA_STATE::checked), checked}}},
                {TEXT, 3, {0, 40, 240, 60}, u"Full"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  spec.foci = {{3, spec.areas[3].where, 3, 3}};
  spec.key_count = key != 0 ? 1 : 0;
  spec.key_word = key;
  return spec;
}

// Enter that checks the radio row holding the focus in the reader's menu says the row again, as
// a digit that moves there says it: the state change alone says nothing under a scheme that says
// no states, as the test's scheme does. Elsewhere only the state change is said (here nothing,
// and the key is named); Enter that changes nothing is only named. Enter or the row's own digit
// (the digit its text shows first) on the row checked already, the choice in force, says it
// again; another digit there is only named.
TEST_F(FocusAnnouncement, EnterCheckingTheReaderMenusFocusedChoiceSaysTheRowAgain) {
  constexpr DWORD ENTER = key_word_of(0x1C);
  constexpr DWORD DIGIT_2 = key_word_of(0x03);
  constexpr DWORD DIGIT_5 = key_word_of(0x06);
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.lpszClassName = u"FocusAnnouncementMenu";
  RegisterClassW(&window_class);
  HWND menu = CreateWindowExW(0, u"FocusAnnouncementMenu", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(menu, nullptr);
  HWND row = CreateWindowExW(0, u"FocusAnnouncementMenu", u"&2 Full", WS_CHILD | WS_VISIBLE, 0, 40, 240, 20, menu,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(row, nullptr);
  const struct {
    const char* name;
    bool in_menu;
    BYTE checked_before;
    BYTE checked_after;
    DWORD key;
    bool row_said;
  } cases[] = {
      {"the reader menu's row checked", true, 1, 3, ENTER, true},
      {"another window's radio button checked", false, 1, 3, ENTER, false},
      {"the reader menu's row left as it was", true, 1, 1, ENTER, false},
      {"the reader menu's choice in force, Enter", true, 3, 3, ENTER, true},
      {"the reader menu's choice in force, its digit", true, 3, 3, DIGIT_2, true},
      {"the reader menu's choice in force, another digit", true, 3, 3, DIGIT_5, false},
      {"another window's checked radio button, Enter", false, 3, 3, ENTER, false},
  };
  announcement_output.key_echo = 0x1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reader_windows.menu_dialog = c.in_menu ? menu : nullptr;
    echoed_keys.clear();
    arrive(radio_rows(c.checked_before, 0)).area(3)->window = row;
    arrive(radio_rows(c.checked_after, c.key)).area(3)->window = row;
    ASSERT_TRUE(previous_situation->has_pending_key());
    std::string said = announce();
    EXPECT_EQ(said.find("Full") != std::string::npos, c.row_said) << said;
    if (c.checked_after == c.checked_before && !c.row_said) EXPECT_EQ(said, "");
    EXPECT_EQ(echoed_keys.size(), said.empty() ? 1u : 0u) << "the key is named only when nothing was said";
  }
  reader_windows.menu_dialog = nullptr;
  DestroyWindow(menu);
  UnregisterClassW(u"FocusAnnouncementMenu", nullptr);
}

// A selection found without a speak clip: only the characters marked as changed in selection
// (mark bit 0) are read, after the prompt that they are selected now.
TEST_F(FocusAnnouncement, ASelectionWithoutASpeakClipReadsOnlyTheMarkedCharacters) {
  arrive(list_window(2));
  BuiltSituation built = arrive(list_window(3, u"Bertram"));
  MSTRING* text = built.area(5)->text;
  for (int i = 0; i < 4; ++i) text->Get(i)->flags |= 1;
  current_situation->current_info.selection_state = SELECTION_SELECTED;
  EXPECT_EQ(announce(), "p1161 Bert");
  EXPECT_EQ(current_situation->current_info.selection_state, SELECTION_NOT_ANALYSED)
      << "the selection state is consumed";
  current_situation->current_info.selection_state = SELECTION_SELECTED;
  RECT clip = {40, 40, 70, 60};
  copy_loc(&current_situation->speak_clip, &clip);
  EXPECT_EQ(announce(), "p1161 ram") << "a speak clip decides alone, marks or none";
  empty_loc(&current_situation->speak_clip);
}

// A list box draws its rows cut at its width ("Bert"); the detection keeps each row's whole text
// as the box holds it as the row's second text. Row 3 of `list_window` in a list of the type,
// with that text (none: null).
constexpr WCHAR WHOLE_ROW[] = u"Bert Brecht from Augsburg";

TestSituationSpec list_of_type(AREA_TYPE list_type, int focused) {
  TestSituationSpec spec = list_window(focused);
  spec.areas[1].type = list_type;
  return spec;
}

void keep_row_text(const BuiltSituation& built, const WCHAR* kept) {
  Area* row = built.area(3);
  if (kept != nullptr) create_mstring(&row->second_text, kept, &row->loc, 0, 0, 0);
}

TEST_F(FocusAnnouncement, AListBoxRowIsSaidWholeWhereItsDrawingIsCut) {
  struct Case {
    const char* name;
    AREA_TYPE list_type;
    const WCHAR* kept;
    const char* said;
  } cases[] = {
      {"a list box's row", LISTBOX, WHOLE_ROW, "Bert Brecht from Augsburg"},
      {"a row the box keeps no text for (drawn by its owner)", LISTBOX, nullptr, "Bert"},
      {"a row the box keeps an empty text for", LISTBOX, u"", "Bert"},
      {"an item of another list: what is drawn", LISTVIEW, WHOLE_ROW, "Bert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arrive(list_of_type(c.list_type, 2));
    keep_row_text(arrive(list_of_type(c.list_type, 3)), c.kept);
    EXPECT_EQ(announce(), c.said);
  }
}

// A selection found on the row: the whole row where the drawn row would say anything through
// the speak clip or the marks of a changed selection, nothing where it would say nothing.
TEST_F(FocusAnnouncement, ASelectedListBoxRowIsSaidWholeWhereItsDrawnTextWouldBeSaid) {
  struct Case {
    const char* name;
    int marked;  // the first characters of the drawn "Bert" marked as changed in selection
    RECT clip;   // empty: no speak clip
    const char* said;
  } cases[] = {
      {"marked characters, no clip", 2, {}, "p1161 Bert Brecht from Augsburg"},
      {"no marked character, no clip", 0, {}, "p1161"},
      {"a clip over part of the row", 0, {10, 40, 30, 60}, "p1161 Bert Brecht from Augsburg"},
      {"a clip beside the row", 4, {0, 100, 240, 120}, "p1161"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arrive(list_window(2));
    BuiltSituation built = arrive(list_window(3));
    keep_row_text(built, WHOLE_ROW);
    for (int i = 0; i < c.marked; ++i) built.area(5)->text->Get(i)->flags |= 1;
    current_situation->current_info.selection_state = SELECTION_SELECTED;
    if (c.clip.right != 0) copy_loc(&current_situation->speak_clip, &c.clip);
    EXPECT_EQ(announce(), c.said);
    empty_loc(&current_situation->speak_clip);
  }
}

TEST_F(FocusAnnouncement, WithTheDisplayOffNothingIsSaidAndZeroReturned) {
  arrive(list_window(2));
  arrive(list_window(3));
  display_on = 0;
  int said = 1;
  EXPECT_EQ(announce(&said), "");
  EXPECT_EQ(said, 0);
}

// Left, which moves nothing in a list, leaves the same focus: only the key is named.
TEST_F(FocusAnnouncement, AKeyOfADeferredClassIsEchoedOnlyWhenNothingElseWasSaid) {
  constexpr DWORD LEFT = key_word_of(0xCB);
  announcement_output.key_echo = 0x1000;
  TestSituationSpec keyed = list_window(3);
  keyed.key_count = 1;
  keyed.key_word = LEFT;
  arrive(list_window(3));
  arrive(keyed);  // the key is gathered into the previous situation's key record
  ASSERT_TRUE(previous_situation->has_pending_key());
  EXPECT_EQ(announce(), "");
  EXPECT_EQ(echoed_keys, std::vector<DWORD>{previous_situation->key_record.key});
  echoed_keys.clear();
  announcement_output.key_echo = 0;
  announce();
  EXPECT_EQ(echoed_keys.size(), 1u) << "without the deferred bit the key is echoed at once";
}

// Keys the reader gave a program and said at once are said then, through the key echo, and
// left out of the echo of the situation they lead to: only the same key under the same
// modifiers (either side of one), once, and only while the note is fresh.
TEST_F(FocusAnnouncement, KeysSaidAsTheyWereGivenAreNotEchoedAgain) {
  constexpr DWORD CTRL_TAB = key_word_of(0x0F) | 0x01;
  constexpr DWORD CTRL_SHIFT_TAB = key_word_of(0x0F) | 0x01 | 0x04;
  const struct {
    const char* name;
    DWORD given;
    DWORD arrived;
    uint64_t after_ms;
    bool echoed;
  } cases[] = {
      {"the same keys", CTRL_TAB, CTRL_TAB, 400, false},
      {"the same keys, the right Ctrl", CTRL_TAB, key_word_of(0x0F) | 0x02, 400, false},
      {"Shift as well", CTRL_SHIFT_TAB, CTRL_SHIFT_TAB, 400, false},
      {"other modifiers", CTRL_SHIFT_TAB, CTRL_TAB, 400, true},
      {"another key", CTRL_TAB, key_word_of(0xCD) | 0x01, 400, true},
      {"a note gone stale", CTRL_TAB, CTRL_TAB, 5000, true},
  };
  announcement_output.key_echo = 0x1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    echoed_keys.clear();
    say_keys_given(c.given);
    EXPECT_EQ(echoed_keys, std::vector<DWORD>{c.given}) << "said as they are given";
    echoed_keys.clear();
    host::clock::advance(c.after_ms);
    arrive(list_window(3));
    TestSituationSpec keyed = list_window(3);
    keyed.key_count = 1;
    keyed.key_word = c.arrived;
    arrive(keyed);
    ASSERT_TRUE(previous_situation->has_pending_key());
    announce();
    EXPECT_EQ(echoed_keys.size(), c.echoed ? 1u : 0u);
    echoed_keys.clear();
    arrive(keyed);
    announce();
    EXPECT_EQ(echoed_keys.size(), 1u) << "the next situation with those keys echoes them again";
  }
}

// A row that a window draws itself, its highlight claimed by the window: the focus area is the
// window, the focus the highlighted row of `list_window`'s second row.
TestSituationSpec window_drawn_row() {
  TestSituationSpec spec = list_window(3);
  spec.foci = {{3, spec.areas[3].where, 0, 5}};
  return spec;
}

// Up or Down that leaves the focus where it was (the end of a list, a page of one row) says the
// focus again as when it was reached, and the key is not named; any other key, or a move key
// with a modifier, still only names the key.
TEST_F(FocusAnnouncement, AnUpOrDownThatLeavesTheFocusWhereItWasSaysTheFocusAgain) {
  constexpr DWORD SHIFT = 1;
  const struct {
    const char* name;
    TestSituationSpec (*place)();
    DWORD key;
    const char* said;
  } cases[] = {
      {"Down on a list's last row", [] { return list_window(3); }, key_word_of(0xD0), "Bert"},
      {"Up on it", [] { return list_window(3); }, key_word_of(0xC8), "Bert"},
      {"Down on a row the window draws", window_drawn_row, key_word_of(0xD0), "Bert"},
      {"Down with a modifier", [] { return list_window(3); }, key_word_of(0xD0) | SHIFT, ""},
      {"Left", [] { return list_window(3); }, key_word_of(0xCB), ""},
  };
  announcement_output.key_echo = 0x1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    echoed_keys.clear();
    arrive(c.place());
    TestSituationSpec keyed = c.place();
    keyed.key_count = 1;
    keyed.key_word = c.key;
    arrive(keyed);
    ASSERT_TRUE(previous_situation->has_pending_key());
    EXPECT_EQ(announce(), c.said);
    EXPECT_EQ(echoed_keys.size(), c.said[0] == 0 ? 1u : 0u) << "the key is named only when nothing was said";
  }
}

// The focus-mode prompt ("application" when the reading cursor ended with its window) and what
// follows it are said: the key that led there needs no deferred echo after them.
TEST_F(FocusAnnouncement, AfterTheModePromptAndTheFocusNoKeyIsEchoed) {
  constexpr DWORD BACK = key_word_of(0x01);
  announcement_output.key_echo = 0x1FFF;
  TestSituationSpec keyed = list_window(3);
  keyed.key_count = 1;
  keyed.key_word = BACK;
  arrive(list_window(2));
  arrive(keyed);
  ASSERT_TRUE(previous_situation->has_pending_key());
  UString u;
  EXPECT_EQ(speak_focus_change(current_situation, &u, 1), 1);
  EXPECT_NE(spoken_text(u).find("Bert"), std::string::npos) << spoken_text(u);
  EXPECT_TRUE(echoed_keys.empty());
}

TEST_F(FocusAnnouncement, TheAttributeMaskIsTheDocumentReadWordOrTheOthersTogether) {
  announcement_output.docread_attrs_low_word = 0x0001;
  announcement_output.docread_attrs_high_word = 0x0002;
  announcement_output.vf_attrs_low_word = 0x0010;
  announcement_output.menu_attrs_high_word = 0x0020;
  announcement_output.label_attrs_low_word = 0x0100;
  announcement_output.text_attrs_high_word = 0x0400;
  arrive(list_window(3));
  current_situation->mode_flags = 0;
  EXPECT_EQ(attribute_filter_mask(current_situation), 0x04200110u);
  current_situation->mode_flags = MODE_DOCUMENT_READ;
  EXPECT_EQ(attribute_filter_mask(current_situation), 0x00020001u);
}

TEST_F(FocusAnnouncement, WordEndsAreBlanksSeparatorsAndPunctuation) {
  struct Case {
    DWORD code;
    bool blank;
    bool punctuation;
  } cases[] = {{' ', true, false},     {0x09, true, false},  {0xA0, true, false},
               {0x2005, true, false},  {0x10003, true, false}, {0x1088B, true, false},
               {0x10014, false, false}, {',', false, true},   {'?', false, true},
               {'a', false, false},    {'-', false, false},  {0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(is_word_blank_code(c.code), c.blank);
    EXPECT_EQ(is_word_punctuation_code(c.code), c.punctuation);
  }
}

TEST_F(FocusAnnouncement, DroppingTheTypedWordFreesIt) {
  arrive(list_window(3));
  current_situation->typed_word = new MSTRING(0);
  current_situation->typed_word->Append(u"ab");
  drop_typed_word(current_situation);
  EXPECT_EQ(current_situation->typed_word, nullptr);
  drop_typed_word(current_situation);
}

TEST_F(FocusAnnouncement, WithoutAnyApplicationTheReadersDialogWindowIsMinimised) {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.lpszClassName = u"FocusAnnouncementDialog";
  RegisterClassW(&window_class);
  HWND dialog = CreateWindowExW(0, u"FocusAnnouncementDialog", u"", WS_VISIBLE, 0, 0, 240, 320,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  reader_windows.main_window = dialog;
  arrive(list_window(3));
  track_current_application(current_situation, nullptr);
  EXPECT_EQ(current_situation->application, nullptr);
  EXPECT_TRUE(IsIconic(dialog));
  reader_windows.main_window = nullptr;
  DestroyWindow(dialog);
  UnregisterClassW(u"FocusAnnouncementDialog", nullptr);
}

}  // namespace
