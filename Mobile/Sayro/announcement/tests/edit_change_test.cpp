// Edit changes over small situations with an edit field as a text focus: typed text by echo
// type, a password field's mask, deleted text, caret moves at the line's ends, the resolution
// of an unexplained change, and the end of a composition.
#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <memory>
#include <string>
#include <vector>

#include "area_extra.h"
#include "area_reading_links.h"
#include "announcement_fixture.h"
#include "announcement_links.h"
#include "focus_announcement.h"
#include "focus_stage_links.h"
#include "heap_strings.h"
#include <host/sound_log.h>
#include "kernel/internal/clock.h"
#include "language_prompts.h"
#include "qvl_mem.h"
#include "qvl_pro_s.h"
#include "reader_links.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "reader_state.h"
#include "reader_tables_fixture.h"
#include "settings_schema.h"
#include "test_situations.h"
#include "text_runs.h"
#include "utterance.h"
#include "verbosity.h"

namespace {

// What the control reader of the focus reports, as the test sets it.
DWORD reported_line_relation = 0;
DWORD line_relation(Focus*, Focus*) { return reported_line_relation; }
std::vector<DWORD> reported_composition;  // empty: none
const WCHAR* reported_composition_text = u"";
int composition_state(Focus*, Focus*, DWORD* words, WCHAR** text) {
  if (reported_composition.empty()) return 0;
  for (size_t i = 0; i < reported_composition.size(); ++i) words[i] = reported_composition[i];
  size_t length = std::char_traits<char16_t>::length(reported_composition_text);
  *text = static_cast<WCHAR*>(qvl_new((length + 1) * sizeof(WCHAR)));
  memcpy(*text, reported_composition_text, (length + 1) * sizeof(WCHAR));
  return 1;
}

constexpr DWORD SCAN_A = 0x1E;
constexpr DWORD SCAN_BACKSPACE = 0x0E;
constexpr DWORD SCAN_LEFT = 0xCB;
constexpr DWORD SCAN_RIGHT = 0xCD;

class EditChanges : public testing::Test {
 protected:
  void SetUp() override {
    host::clock::use_virtual(true);
    wire_area_reading();
    wire_focus_announcement();
    FOCUS_CHANGE_LINKS links = {};
    links.line_relation = line_relation;
    links.composition_state = composition_state;
    set_focus_change_links(&links);
    reported_line_relation = 0;
    reported_composition.clear();
    display_on = 1;
  }
  void TearDown() override {
    release_reader_situations();
    EXPECT_EQ(open_situation_count(), 0);
    destroy_all_test_situations();
    runs.clear();
    set_focus_stage_links(nullptr);
    set_focus_announcement_links(nullptr);
    set_focus_change_links(nullptr);
    host::clock::use_virtual(false);
  }

  // An edit field holding `text` with the caret at `caret`, as a text focus; the keys pressed
  // since the situation before (key word, typed count and last typed character) are put into
  // that situation's key record.
  ReaderSituation* arrive(const WCHAR* text, long caret, DWORD key = 0, DWORD typed_count = 0,
                          DWORD typed = 0, BYTE password = 0) {
    arrive_spec(edit_spec(text, password), caret, key, typed_count, typed);
    return current_situation;
  }

  static TestSituationSpec edit_spec(const WCHAR* text, BYTE password = 0) {
    TestSituationSpec spec;
    spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                  {EDIT, 0, {0, 20, 240, 40}, nullptr, 0, {{23, password}}},
                  {TEXT, 1, {0, 20, 240, 40}, *text != 0 ? text : nullptr}};
    spec.window_area = 0;
    spec.location = {0, 0, 240, 320};
    spec.foci = {{3, {0, 20, 240, 40}, 1, 1}};
    return spec;
  }

  // The field's text is that of row 2.
  BuiltSituation arrive_spec(TestSituationSpec spec, long caret, DWORD key = 0,
                             DWORD typed_count = 0, DWORD typed = 0) {
    tick += 10000;
    spec.creation_tick = tick;
    BuiltSituation built = build_test_situation(spec);
    link_texts_to_parents(built);
    place_characters(built);
    take_new_situation(built.situation);
    ReaderSituation* rs = current_situation;
    rs->current_info.focus_kind = FOCUS_KIND_TEXT;
    rs->current_info.caret_index = caret;
    rs->current_info.selection_state = SELECTION_NOTHING;  // as the analysis finds no selection
    auto line = std::make_unique<TextRuns>();
    if (built.area(2)->text != nullptr) line->add_text_run(built.area(2));
    rs->current_info.text_runs = line.get();
    runs.push_back(std::move(line));
    RSIT_WORKKEYINFO& keys = rs->previous->key_record;
    keys.count = key != 0 ? 1 : 0;
    keys.key = key;
    keys.coded_count = typed_count;
    keys.code = typed;
    return built;
  }

  // The message field's window read before the program's control states came: the focus is the
  // line inside the field (an area, or a caret drawn in the line).
  void arrive_at_line_inside_field(FOCUS_KIND line_focus) {
    TestSituationSpec line_in_field = edit_spec(u"Bring the map.");
    line_in_field.areas.insert(line_in_field.areas.begin() + 2, {CONTAINER, 1, {0, 20, 240, 40}});
    line_in_field.areas[3].parent = 2;
    line_in_field.foci = {{3, {0, 20, 240, 40}, 2, 2}};
    arrive_spec(line_in_field, 5);
    current_situation->current_info.focus_kind = line_focus;
  }

  std::string announce() {
    UString u;
    speak_focus_change(current_situation, &u, 0);
    return spoken_text(u);
  }

  // Types the characters one situation each; what was said after each.
  std::vector<std::string> type(const std::u16string& text, BYTE password = 0) {
    std::vector<std::string> said;
    arrive(u"", 0, 0, 0, 0, password);
    for (size_t n = 1; n <= text.size(); ++n) {
      arrive(text.substr(0, n).c_str(), long(n), key_word_of(SCAN_A), 1, text[n - 1], password);
      said.push_back(announce());
    }
    return said;
  }

  host::testing::TemporaryDeviceRoot root{"edit_change"};
  AnnouncementSettings settings{root, 13, " [text_delete]"};
  InstalledReaderTables installed;
  std::vector<std::unique_ptr<TextRuns>> runs;
  DWORD tick = 1000;
};

// A field whose window was read before the program's control states came: the focus was the
// line inside the field (an area, or a caret drawn in the line). When the states come, the
// field itself holds the caret; its text was read with the window and is not read again. A
// field entered from another is read.
TEST_F(EditChanges, AFieldReadBeforeItsCaretWasKnownIsNotReadAgainWhenTheCaretComes) {
  for (FOCUS_KIND line_focus : {FOCUS_KIND_AREA, FOCUS_KIND_TEXT}) {
    SCOPED_TRACE(line_focus);
    arrive_at_line_inside_field(line_focus);
    arrive(u"Bring the map.", 0);
    EXPECT_EQ(announce(), "");
  }

  TestSituationSpec other = edit_spec(u"See you.");
  other.areas[1].where = other.areas[2].where = {0, 60, 240, 80};
  other.foci = {{3, {0, 60, 240, 80}, 1, 1}};
  arrive_spec(other, 0);
  current_situation->current_info.focus_kind = FOCUS_KIND_AREA;
  arrive(u"Bring the map.", 0);
  EXPECT_EQ(announce(), "Bring the map.");
}

// The same field, but the control states come with the redrawing of a key that moved the
// caret to another line: the line the key reached is read, and the key is not echoed as one
// that changed nothing.
TEST_F(EditChanges, AKeyThatMovedTheCaretWhileItsFieldsCaretBecameKnownReadsTheNewLine) {
  constexpr DWORD SCAN_UP = 0xC8;
  for (FOCUS_KIND line_focus : {FOCUS_KIND_AREA, FOCUS_KIND_TEXT}) {
    SCOPED_TRACE(line_focus);
    arrive_at_line_inside_field(line_focus);
    arrive(u"See you at eight.", 0, key_word_of(SCAN_UP));
    ASSERT_TRUE(previous_situation->has_pending_key());
    EXPECT_EQ(announce(), "See you at eight.");
  }
}

TEST_F(EditChanges, TypedTextIsSpokenByTheEchoType) {
  struct Case {
    BYTE echo_type;
    std::vector<std::string> said;
  } cases[] = {
      {3, {"a", "b", "ab ,"}},
      {1, {"", "", "ab,"}},
      {0, {"a", "b", ","}},
      {2, {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.echo_type));
    announcement_output.echo_type = c.echo_type;
    EXPECT_EQ(type(u"ab,"), c.said);
  }
}

TEST_F(EditChanges, APasswordFieldSpeaksItsMaskForEveryTypedCharacter) {
  announcement_output.echo_type = 3;
  EXPECT_EQ(type(u"ab1", 1), (std::vector<std::string>{"*", "*", "*"}));
  EXPECT_EQ(current_situation->typed_word, nullptr) << "no typed word is kept for a secret";
}

TEST_F(EditChanges, DeletedTextAndCaretMovesAtTheLineEnds) {
  struct Case {
    const char* name;
    const WCHAR* before_text;
    long before_caret;
    const WCHAR* text;
    long caret;
    DWORD key;
    std::string said;
  } cases[] = {
      {"backspace after the third character", u"abc", 3, u"ab", 2, key_word_of(SCAN_BACKSPACE),
       "p13 c"},
      {"right at the end of the line", u"abc", 3, u"abc", 3, key_word_of(SCAN_RIGHT), "p1075"},
      {"left onto the start of a word", u"ab cd", 4, u"ab cd", 3, key_word_of(SCAN_LEFT),
       "p1077 c"},
      {"a word move right at the end of the line", u"ab cd", 5, u"ab cd", 5,
       key_word_of(SCAN_RIGHT) | 1, "p1075"},
      {"an unexplained caret move forward by one", u"abc", 1, u"abc", 2, 0, "c"},
      {"an unexplained insertion is typed text", u"ac", 1, u"abc", 2, 0, "b"},
  };
  announcement_output.echo_type = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arrive(c.before_text, c.before_caret);
    arrive(c.text, c.caret, c.key);
    EXPECT_EQ(announce(), c.said);
  }
}

// Situations one after another in "ab cd ef": each row a caret, the key that led there, and
// what is said.
TEST_F(EditChanges, AWordMoveSaysItsWordOnceAndTheReadingCursorTurningSaysTheBoundary) {
  constexpr DWORD CTRL = 1;
  struct Step {
    long caret;
    DWORD key;
    DWORD reading_mode;
    std::string said;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a word move, then a later situation of the same move",
       {{0, 0, 0, ""}, {3, key_word_of(SCAN_RIGHT) | CTRL, 0, "cd"}, {3, 0, 0, ""}}},
      {"the later situation shows another word",
       {{0, 0, 0, ""}, {3, key_word_of(SCAN_RIGHT) | CTRL, 0, "cd"}, {6, 0, 0, "ef"}}},
      {"the reading cursor turns back",
       {{3, 0, 1, ""}, {6, key_word_of(SCAN_RIGHT) | CTRL, 1, "ef"},
        {3, key_word_of(SCAN_LEFT) | CTRL, 1, "p1076"}}},
      {"the physical focus turns back",
       {{3, 0, 0, ""}, {6, key_word_of(SCAN_RIGHT) | CTRL, 0, "ef"},
        {3, key_word_of(SCAN_LEFT) | CTRL, 0, "cd"}}},
  };
  announcement_output.echo_type = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t n = 0; n < c.steps.size(); ++n) {
      const Step& step = c.steps[n];
      SCOPED_TRACE(n);
      ReaderSituation* rs = arrive(u"ab cd ef", step.caret, step.key);
      rs->reading_mode = rs->previous->reading_mode = step.reading_mode;
      RECT caret_cell = {10 * step.caret, 20, 10 * step.caret + 1, 40};
      copy_loc(&rs->current_info.loc, &caret_cell);
      // A move that leads to several situations leaves its code as the default for the next.
      if (step.key == 0) rs->previous->key_caused = rs->previous->edit_movement;
      if (n > 0) {
        EXPECT_EQ(announce(), step.said);
      }
    }
  }
}

// The reading cursor moved within the line "ab cd" (no key reached the application): what its
// movement unit asks is said once, the character or word reached or the edge where it stayed,
// not the line; a link move that found nothing says the end, or the element again, alone; the
// cursor taken again says "reading cursor" before its element. The physical focus read (mode 0)
// leaves the unit unread.
TEST_F(EditChanges, AReadingCursorMoveWithinALineSaysWhatItsMovementUnitAsks) {
  struct Case {
    const char* name;
    DWORD reading_mode;
    DWORD unit;
    DWORD moved;
    long caret;
    std::string said;
  } cases[] = {
      {"next character", 1, UNIT_CHAR_AFTER, 1, 1, "b"},
      {"previous character", 1, UNIT_CHAR_BEFORE, 1, 0, "a"},
      {"first character from line level", 1, UNIT_FIRST_CHAR, 1, 0, "a"},
      {"next character at the line's end", 1, UNIT_CHAR_AFTER, 0, 4, "p1075"},
      {"previous character at the line's start", 1, UNIT_CHAR_BEFORE, 0, 0, "p1077"},
      {"line start", 1, UNIT_LINE_START, 1, 0, "p1077 a"},
      {"line end", 1, UNIT_LINE_END, 1, 4, "p1075 d"},
      {"next word", 1, UNIT_WORD_AFTER, 1, 3, "cd"},
      {"next word at the line's end", 1, UNIT_WORD_AFTER, 0, 3, "p1075"},
      {"a link move past the last", 1, UNIT_END_OF_PAGE, 0, 2, "p1401"},
      {"a link move before the first: the element again", 1, UNIT_ELEMENT_AGAIN, 0, 2, "ab cd"},
      {"the physical focus read", 0, UNIT_CHAR_AFTER, 1, 1, ""},
  };
  announcement_output.echo_type = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arrive(u"ab cd", c.caret);
    ReaderSituation* rs = arrive(u"ab cd", c.caret);
    rs->reading_mode = rs->previous->reading_mode = c.reading_mode;
    rs->movement_unit = c.unit;
    rs->movement_moved = c.moved;
    EXPECT_EQ(announce(), c.said);
    EXPECT_EQ(rs->movement_unit, c.reading_mode == 1 ? DWORD(UNIT_NONE) : c.unit);
  }
}

// A multi-line edit followed as an area focus: the caret's own cell is the focus, so a caret
// move is a new focus in the same field.
TEST_F(EditChanges, AMultiLineEditReadsTheTextTheCaretPassedOrTookBack) {
  struct Case {
    const char* name;
    long before_caret;
    long caret;
    BYTE edit_kind;
    std::string said;
  } cases[] = {
      {"forward", 2, 5, 6, "c d"},
      {"back", 5, 2, 6, "p13 c d"},
      {"a single-line edit reads its item", 2, 5, 5, "abc def"},
  };
  announcement_output.echo_type = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (long caret : {c.before_caret, c.caret}) {
      ReaderSituation* rs = arrive(u"abc def", caret);
      rs->current_info.focus_kind = FOCUS_KIND_AREA;
      copy_loc(&rs->current_info.loc, &rs->current_info.focus_area->loc);
      rs->current_info.focus_area->states[int(AREA_STATE::edit)] = c.edit_kind;
      RECT cell = {10 * caret, 20, 10 * caret + 1, 40};
      copy_loc(&rs->chosen_focus->loc, &cell);
    }
    EXPECT_EQ(announce(), c.said);
  }
}

TEST_F(EditChanges, AnEndedCompositionBeepsForInputModesOneToThreeOrSaysItWasCancelled) {
  struct Case {
    const char* name;
    const WCHAR* before_composition;
    DWORD before_chars_before_caret;
    const WCHAR* after_text;
    DWORD mode;
    std::string said;
    size_t beeps;
  } cases[] = {
      {"committed in mode 2", u"ka", 2, u"ka", 2, "ka", 1},
      {"committed in mode 0", u"ka", 2, u"ka", 0, "ka", 0},
      {"cancelled with characters before the caret", u"ka", 2, u"", 2, "p1069", 0},
      {"cancelled with none before the caret", u"ka", 0, u"", 2, "p1070", 0},
  };
  announcement_output.echo_type = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::take_sound_log();
    ReaderSituation* before = arrive(u"ka", 2);
    SetString(&before->composition_text, c.before_composition);
    before->composition_state[COMPOSITION_BEFORE] = c.before_chars_before_caret;
    before->current_info.caret_index = 0;
    ReaderSituation* now = arrive(c.after_text, long(std::char_traits<char16_t>::length(c.after_text)));
    // The control reader reports the composition's text changed: it ended.
    reported_composition = {1, 0, 0, c.mode};
    reported_composition_text = u"";
    now->chosen_focus->state |= FOCUS_STATUS_COMPOSITION;
    EXPECT_EQ(announce(), c.said);
    size_t beeps = 0;
    for (const host::SoundLogEntry& entry : host::take_sound_log())
      if (entry.source == host::SoundSource::message_beep) ++beeps;
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_EQ(now->composition_state[COMPOSITION_MODE], c.mode) << "the focus's record is kept";
    now->chosen_focus->state &= ~FOCUS_STATUS_COMPOSITION;
  }
}

// A composition under way: the input method's own window, when it shows the text in a focus of
// its own, is read instead of the field.
TEST_F(EditChanges, AComposingInputMethodWindowIsReadFirst) {
  struct Case {
    const char* name;
    DWORD ime_focus_method;
    std::string said;
  } cases[] = {
      {"the window's text focus", 13, "kana"},
      {"no text focus in the window: the composition in the field", 3, "ka"},
  };
  announcement_output.echo_type = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arrive(u"", 0);
    TestSituationSpec spec = edit_spec(u"ka");
    spec.areas.push_back({POPUP_DIALOG, NO_AREA, {0, 280, 240, 320}, nullptr, 0,
                          {{int(AREA_STATE::ime_on_top), 1}}});
    spec.areas.push_back({TEXT, 3, {0, 280, 120, 300}, u"kana"});
    spec.foci.push_back({c.ime_focus_method, {0, 280, 120, 300}, 3, 3});
    BuiltSituation built = arrive_spec(spec, 2);
    built.situation->first_ime_area = built.area(3);
    reported_composition = {1, 2, 0, 1, 1};  // flagged: no committed text is read before it
    reported_composition_text = u"ka";
    current_situation->chosen_focus->state |= FOCUS_STATUS_COMPOSITION;
    EXPECT_EQ(announce(), c.said);
    EXPECT_EQ(current_situation->composition_text, std::u16string(u"ka"));
    current_situation->chosen_focus->state &= ~FOCUS_STATUS_COMPOSITION;
  }
}

// Where the caret's line lies: the control reader says it when the focus reports the line
// relation itself, else the tops of the two foci decide (typing allows a quarter line).
TEST_F(EditChanges, TheLineOfTheCaretComesFromTheControlReaderOrTheFocusPlaces) {
  struct Case {
    const char* name;
    bool reader_reports;
    DWORD relation;
    long top_moved_by;
    std::string said;
  } cases[] = {
      {"the reader says another line", true, 2, 0, "p1068 b"},
      {"the reader says the same line", true, 3, 20, "b"},
      {"the reader says nothing", true, 0, 20, "b"},
      {"the focus moved down a line", false, 0, 20, "p1068 b"},
      {"the focus moved a little while typing", false, 0, 4, "b"},
  };
  announcement_output.echo_type = 0;
  announcement_output.newlines = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reported_line_relation = c.relation;
    arrive(u"a", 1);
    ReaderSituation* now = arrive(u"ab", 2, key_word_of(SCAN_A), 1, 'b');
    RECT before_cell = {10, 20, 11, 40};
    RECT cell = {20, 20 + c.top_moved_by, 21, 40 + c.top_moved_by};
    copy_loc(&now->previous->current_info.loc, &before_cell);
    copy_loc(&now->current_info.loc, &cell);
    if (c.reader_reports) now->chosen_focus->state |= FOCUS_STATUS_LINE_RELATION;
    EXPECT_EQ(announce(), c.said);
    now->chosen_focus->state &= ~FOCUS_STATUS_LINE_RELATION;
  }
}

// A reader that names its elements' kinds (a web page's) gives one for the focus: an element
// the reader moved to again (its move, no key) is read whole with its kind after it; a line
// moved to by a key, a changed text (a select box's new option) and a first character typed
// into an empty field are said alone.
DWORD kind_of_any_focus(Focus* focus, bool without_description) {
  return focus != nullptr && without_description ? 3781 : 0;
}

TEST_F(EditChanges, OnlyAnElementReadAgainByTheReadersMoveHasTheReadersKind) {
  constexpr DWORD SCAN_UP = 0xC8;
  FOCUS_CHANGE_LINKS links = {};
  links.element_kind_prompt = kind_of_any_focus;
  set_focus_change_links(&links);
  announcement_output.echo_type = 0;

  arrive(u"Weather", 0);
  arrive(u"Weather", 0);
  current_situation->edit_movement = 1;
  EXPECT_EQ(announce(), "Weather p3781") << "read again by the reader's move";

  arrive(u"Weather", 0);
  arrive(u"Weather", 0, key_word_of(SCAN_UP));
  EXPECT_EQ(announce(), "Weather") << "a line move of a key";

  arrive(u"Evening", 0);
  arrive(u"Weekend", 0);
  EXPECT_EQ(announce(), "Weekend") << "a changed text";

  arrive(u"", 0);
  current_situation->current_info.focus_kind = FOCUS_KIND_CONTROL;
  arrive(u"A", 1, key_word_of(SCAN_A), 1, u'A');
  EXPECT_EQ(announce(), "A") << "the first character typed into an empty field";
}

}  // namespace
