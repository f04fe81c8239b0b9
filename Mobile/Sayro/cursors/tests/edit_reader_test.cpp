// The edit reader over a small edit control of fixed metrics: the characters' rectangles, the
// empty last line, moves by line with and without a range, scrolling with its margin, the
// selection marks and states, the password field, and what is said about the selection.
#include <testing/device_root_fixture.h>

#include "announcement_fixture.h"
#include "announcement_links.h"
#include "area_reading_links.h"
#include "control_reader_fixture.h"
#include "focus_announcement.h"
#include "focus_analysis.h"
#include "focus_info.h"
#include "focus_stage_links.h"
#include "kernel/internal/clock.h"
#include "reader_state.h"
#include "mstring.h"
#include "reader_levels.h"
#include "reader_situation.h"
#include "text_runs.h"
#include "utterance.h"

namespace {

using namespace control_reader_test;

struct CharBox {
  long left, top, right, bottom;
};

std::string rectangles_of(EditReader* reader);
std::vector<std::string> characters_of(EditReader* reader);
void expect_located_as_one_by_one(EditReader* reader);

class EditReaderModel : public ControlReaderTest {
 protected:
  // Models the field's line again from `previous` and afresh, and checks that both hold the same
  // rectangles and characters; the model made from `previous`.
  EditReader* expect_remodelled_as_afresh(Area* field, EditReader* previous) {
    EditReader* again = make_reader(field, 0, previous);
    again->ReportAreas();
    EditReader* afresh = make_reader(field, 0);
    afresh->ReportAreas();
    EXPECT_NE(nullptr, afresh->text_area());
    EXPECT_EQ(rectangles_of(afresh), rectangles_of(again));
    EXPECT_EQ(characters_of(afresh), characters_of(again));
    EXPECT_EQ(afresh->model_one_row, again->model_one_row);
    expect_located_as_one_by_one(again);
    return again;
  }
};

TEST_F(EditReaderModel, CharactersReachToTheNextPointAndTheTextsLastTakesThreeQuartersOfALine) {
  BuiltSituation built = edit_situation(u"ab\r\nxyz", 5, 5);
  EditReader* reader = make_reader(built.areas[1], 0);
  reader->ReportAreas();
  Area* text = reader->text_area();
  ASSERT_EQ("xyz", codes_of(text));
  EXPECT_EQ(LINE_HEIGHT, reader->line_height);  // measured from the line before: no font
  // The window stands at (10, 20); the second line is 10 pixels down.
  const CharBox expected[] = {{10, 30, 16, 40}, {16, 30, 22, 40}, {22, 30, 29, 40}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const RECT& r = text->text->Get(i)->rect;
    EXPECT_EQ(expected[i].left, r.left);
    EXPECT_EQ(expected[i].top, r.top);
    EXPECT_EQ(expected[i].right, r.right);
    EXPECT_EQ(expected[i].bottom, r.bottom);
  }
  // The focus text is the line with the caret on "y"; a reader the user walks with has its
  // focus location at the caret, one pixel wide.
  FocusInfo info;
  reader->get_focus_info(&info, 0);
  ASSERT_NE(nullptr, info.text_runs);
  EXPECT_EQ(1, info.caret_index);
  EXPECT_EQ('y', static_cast<char>(info.text_runs->code_at(info.caret_index)));
  EXPECT_EQ(16, reader->loc.rectangle.left);
  EXPECT_EQ(17, reader->loc.rectangle.right);
  EXPECT_EQ(30, reader->loc.rectangle.top);
  delete info.text_runs;  // the focus analysis frees them in the reader
  info.text_runs = nullptr;
  // A line that is not the last ends at its delimiter's point.
  reader->caret = 0;
  reader->ReportAreas();
  ASSERT_EQ("ab", codes_of(reader->text_area()));
  EXPECT_EQ(22, reader->text_area()->text->Get(1)->rect.right);
  delete_cursors();
}

// The line's text stands where its characters stand: the union of their rectangles, from the
// first character's left to the stand-in width of the last.
TEST_F(EditReaderModel, TheLinesTextStandsOverItsCharacters) {
  struct Case {
    const char* what;
    std::u16string text;
    DWORD caret;
    RECT place;
  };
  // The window stands at (10, 20); the second line is 10 pixels down; 6 pixels a character,
  // the last one three quarters of a line.
  const Case cases[] = {
      {"one character", u"ab\r\nx", 5, {10, 30, 17, 40}},
      {"three characters", u"ab\r\nxyz", 5, {10, 30, 29, 40}},
      {"a line of 40", u"ab\r\n" + std::u16string(40, u'w'), 44, {10, 30, 10 + 39 * GLYPH_WIDTH + 7, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuiltSituation built = edit_situation(c.text, c.caret, c.caret);
    EditReader* reader = make_reader(built.areas[1], 0);
    reader->ReportAreas();
    Area* text = reader->text_area();
    ASSERT_NE(nullptr, text);
    const RECT& place = text->text->loc.rectangle;
    EXPECT_EQ(c.place.left, place.left);
    EXPECT_EQ(c.place.top, place.top);
    EXPECT_EQ(c.place.right, place.right);
    EXPECT_EQ(c.place.bottom, place.bottom);
    delete_cursors();
    destroy_all_test_situations();
  }
}

TEST_F(EditReaderModel, AnEmptyLastLineHasItsCaretOneLineBelowTheStartOfTheLineBefore) {
  BuiltSituation built = edit_situation(u"ab\r\n", 4, 4);
  EditReader* reader = make_reader(built.areas[1], VC_MADE_AT_INSTALL);
  reader->line_height = LINE_HEIGHT;
  reader->ReportAreas();
  EXPECT_EQ(nullptr, reader->text_area());
  EXPECT_EQ(1, reader->line_index);
  RECT caret = reader->empty_line_caret;
  EXPECT_EQ(10, caret.left);
  EXPECT_EQ(11, caret.right);
  EXPECT_EQ(30, caret.top);
  EXPECT_EQ(40, caret.bottom);
  FocusInfo info;
  reader->get_focus_info(&info, 0);
  EXPECT_EQ(FOCUS_KIND_TEXT, info.focus_kind);
  EXPECT_EQ(nullptr, info.text_runs);
  EXPECT_EQ(30, info.loc.rectangle.top);

  // A field with one empty line has no point to place it at: the rectangle stays.
  fake.text = u"";
  reader->caret = 0;
  reader->ReportAreas();
  EXPECT_EQ(30, reader->empty_line_caret.top);
  delete_cursors();
}

TEST_F(EditReaderModel, AOneLineFieldNeitherMovesByLinesNorScrolls) {
  BuiltSituation built = edit_situation(u"hello", 2, 2);
  EditReader* reader = make_reader(built.areas[1], 0);
  reader->ReportAreas();
  EXPECT_EQ(0, reader->navigate(nullptr, 2));
  EXPECT_EQ(0, reader->navigate(nullptr, 3));
  EXPECT_EQ(0, reader->scroll_into_view());
  EXPECT_TRUE(fake.scrolls.empty());
  EXPECT_EQ(9, reader->navigate(nullptr, 5));  // moves within the line are the runs' own
  EXPECT_EQ(0, reader->navigate(nullptr, 12));
  EXPECT_EQ(0, reader->navigate(nullptr, 40));
  delete_cursors();
}

TEST_F(EditReaderModel, RangeLimitedReadingStaysInsideTheSelection) {
  // Lines start at 0, 4, 8 and 12; the selection runs from the second character of line 1 to
  // the second character of line 2.
  BuiltSituation built = edit_situation(u"l0\r\nl1\r\nl2\r\nl3", 5, 9);
  EditReader* reader = make_reader(built.areas[1], 0);
  ASSERT_EQ(1, reader->sync_with_caret());
  EXPECT_EQ(5u, reader->caret);
  reader->ReportAreas();
  EXPECT_EQ("1", codes_of(reader->text_area()));  // the line's part before the range is skipped
  EXPECT_EQ(2, reader->navigate(nullptr, 2));
  EXPECT_EQ(8u, reader->caret);
  reader->ReportAreas();
  EXPECT_EQ("l", codes_of(reader->text_area()));  // cut at the range's end
  EXPECT_EQ(0, reader->navigate(nullptr, 2));
  EXPECT_EQ(1, reader->navigate(nullptr, 3));
  EXPECT_EQ(4u, reader->caret);
  EXPECT_EQ(0, reader->navigate(nullptr, 3));
  EXPECT_EQ(2, reader->navigate(nullptr, 11));  // the bottom: the range's last character
  EXPECT_EQ(8u, reader->caret);
  EXPECT_EQ(2, reader->line_index);
  EXPECT_EQ(1, reader->navigate(nullptr, 10));
  EXPECT_EQ(5u, reader->caret);
  EXPECT_EQ(1, reader->line_index);
  // Without a selection there is no range to keep to.
  fake.start = fake.end = 3;
  EditReader* plain = make_reader(built.areas[1], 0);
  EXPECT_EQ(0, plain->sync_with_caret());
  EXPECT_EQ(0u, plain->creation & VC_RANGE);
  delete_cursors();
}

std::u16string twenty_lines() {
  std::u16string text;
  for (int i = 0; i < 20; ++i) {
    if (i != 0) text += u"\r\n";
    text += u"l" + std::u16string(1, static_cast<char16_t>(u'a' + i));
  }
  return text;  // line n starts at 4 n
}

TEST_F(EditReaderModel, ScrollingKeepsTheCaretAFifthOfTheViewAwayFromItsEdges) {
  struct Case {
    long first_line;
    long caret_line;
    int result;
    long scrolled;
  };
  // Ten lines in view: lines first + 2 .. first + 7 need no scroll. A caret line below the
  // view has no point inside the control to measure a line by: 16 pixels, six lines in view.
  const Case cases[] = {{0, 5, 0, 0}, {0, 7, 0, 0}, {0, 8, 1, 1},  {0, 2, 0, 0},
                        {3, 4, 1, -1}, {5, 13, 1, 1}, {5, 19, 1, 10}};
  BuiltSituation built = edit_situation(twenty_lines(), 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first_line << " " << c.caret_line);
    fake.first_line = c.first_line;
    fake.scrolls.clear();
    fake.start = fake.end = static_cast<DWORD>(4 * c.caret_line);
    EditReader* reader = make_reader(built.areas[1], 0);
    reader->ReportAreas();
    EXPECT_EQ(c.result, reader->scroll_into_view());
    if (c.result == 0) {
      EXPECT_TRUE(fake.scrolls.empty());
    } else {
      ASSERT_EQ(1u, fake.scrolls.size());
      EXPECT_EQ(c.scrolled, fake.scrolls[0]);
      EXPECT_EQ(reader->line_height * fake.first_line, reader->scroll_offset);
    }
    delete_cursors();
  }
}

TEST_F(EditReaderModel, TheSelectionMarksItsCharactersAndSaysHowItChanged) {
  struct Case {
    DWORD previous_start, previous_end, start, end;
    DWORD state;
    const char* highlighted;  // per character of "abcdefgh": 'h' highlighted
    const char* changed;      // 'c' marked as changed
  };
  const Case cases[] = {
      {2, 2, 2, 5, 4, "..hhh...", "..ccc..."},
      {2, 5, 2, 7, 4, "..hhhhh.", ".....cc."},
      {2, 7, 2, 5, 8, "..hhh...", ".....cc."},
      {3, 7, 1, 7, 4, ".hhhhhh.", ".cc....."},
      {1, 7, 3, 7, 8, "...hhhh.", ".cc....."},
      {2, 5, 4, 4, 16, "........", "..ccc..."},
      {2, 5, 2, 5, 32, "..hhh...", "........"},
  };
  BuiltSituation built = edit_situation(u"abcdefgh", 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.previous_start << "," << c.previous_end << " -> " << c.start << ","
                                    << c.end);
    fake.start = c.previous_start;
    fake.end = c.previous_end;
    EditReader* before = make_reader(built.areas[1], 0);
    fake.start = c.start;
    fake.end = c.end;
    EditReader* now = make_reader(built.areas[1], 0, before);
    now->caret = c.end;
    now->ReportAreas();
    EXPECT_EQ(c.state, now->selection_state);
    std::string highlighted, changed;
    for (int i = 0; i < 8; ++i) {
      const MCHAR* ch = now->text_area()->text->Get(i);
      highlighted += ch->hilight == 2 ? 'h' : '.';
      changed += (ch->flags & 1) != 0 ? 'c' : '.';
    }
    EXPECT_EQ(c.highlighted, highlighted);
    EXPECT_EQ(c.changed, changed);
    delete_cursors();
  }
}

TEST_F(EditReaderModel, APasswordFieldIsModelledAsItsPasswordCharacter) {
  BuiltSituation built = edit_situation(u"secret", 6, 6);
  Area* area = built.areas[1];
  area->states[static_cast<int>(AREA_STATE::password)] = 1;
  EditReader* reader = make_reader(area, 0);
  reader->ReportAreas();
  EXPECT_EQ("******", codes_of(reader->text_area()));
  if (area->extra == nullptr) area->extra = new AreaExtra;
  area->extra->password_char = u'#';
  reader->ReportAreas();
  EXPECT_EQ("######", codes_of(reader->text_area()));
  delete_cursors();
}

TEST_F(EditReaderModel, ALineLongerThanTheControlAnswersIsReadOnlyToTheBuffersEnd) {
  BuiltSituation built = edit_situation(u"abc", 1, 1);
  fake.answer_extra = 50;  // the control claims far more characters than it copied
  EditReader* reader = make_reader(built.areas[1], 0);
  reader->ReportAreas();
  EXPECT_EQ("abc", codes_of(reader->text_area()));
  delete_cursors();
}

// The focus text of a line told to lie along one row is located as when its characters are
// taken one by one.
void expect_located_as_one_by_one(EditReader* reader) {
  FocusInfo info;
  reader->get_focus_info(&info, 0);
  ASSERT_NE(nullptr, info.text_runs);
  TextRuns& runs = *info.text_runs;
  ASSERT_GT(runs.run_count, 0);
  EXPECT_EQ(reader->model_one_row, (runs.runs[0].flags & RUN_ONE_ROW) != 0);
  location as_row = {};
  runs.get_location(&as_row);
  for (long i = 0; i < runs.run_count; ++i) runs.runs[i].flags &= ~RUN_ONE_ROW;
  location one_by_one = {};
  runs.get_location(&one_by_one);
  EXPECT_TRUE(EqualRect(&as_row.rectangle, &one_by_one.rectangle));
  EXPECT_TRUE(loc_equal_loc(&as_row, &one_by_one));
  EXPECT_EQ(as_row.region != nullptr, one_by_one.region != nullptr);
  empty_loc(&as_row);
  empty_loc(&one_by_one);
  delete info.text_runs;
  info.text_runs = nullptr;
}

// The characters' rectangles of a reader's line, one "code:left,top,right,bottom" each, and the
// caret's rectangle.
std::string rectangles_of(EditReader* reader) {
  std::string out;
  Area* text = reader->text_area();
  for (int i = 0; text != nullptr && i < text->text->length; ++i) {
    const MCHAR* c = text->text->Get(i);
    out += std::string(1, static_cast<char>(c->code)) + ":" + std::to_string(c->rect.left) + "," +
           std::to_string(c->rect.top) + "," + std::to_string(c->rect.right) + "," + std::to_string(c->rect.bottom) +
           " ";
  }
  FocusInfo info;
  reader->get_focus_info(&info, 0);
  delete info.text_runs;
  info.text_runs = nullptr;
  out += "caret " + std::to_string(info.caret_index) + " at " + std::to_string(reader->loc.rectangle.left) + "," +
         std::to_string(reader->loc.rectangle.top);
  return out;
}

// The characters of a reader's line whole, every byte of each in hex, and the line's place.
std::vector<std::string> characters_of(EditReader* reader) {
  std::vector<std::string> out;
  Area* text = reader->text_area();
  if (text == nullptr) return out;
  for (int i = 0; i < text->text->length; ++i) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text->text->Get(i));
    std::string row;
    for (size_t k = 0; k < sizeof(MCHAR); ++k) {
      char hex[3];
      snprintf(hex, sizeof hex, "%02x", bytes[k]);
      row += hex;
    }
    out.push_back(row);
  }
  const RECT& place = text->text->loc.rectangle;
  out.push_back("place " + std::to_string(place.left) + "," + std::to_string(place.top) + "," +
                std::to_string(place.right) + "," + std::to_string(place.bottom));
  return out;
}

TEST_F(EditReaderModel, ALineModelledAfterAChangeHasTheRectanglesOfALineModelledAfresh) {
  struct Case {
    const char* what;
    std::u16string before;
    DWORD before_caret;
    std::u16string after;
    DWORD after_caret;
    long scrolled_left = 0;  // the line scrolled between the two
    bool font_changed = false;  // the control given a wider font between the two
  };
  const std::u16string line = u"the mill will fill it";
  std::u16string long_line;
  while (long_line.size() < 600) long_line += line + u" ";
  long_line.resize(600);
  const Case cases[] = {
      {"typed at the end", line, 21, line + u"m", 22},
      {"a long line typed at the end", long_line, 600, long_line + u"m", 601},
      {"a long line typed far in", long_line, 300, long_line.substr(0, 300) + u"m" + long_line.substr(300), 301},
      {"a long line typed near the start", long_line, 5, long_line.substr(0, 5) + u"m" + long_line.substr(5), 6},
      {"typed in the middle", line, 4, u"the wmill will fill it", 5},
      {"typed at the start", line, 0, u"ithe mill will fill it", 1},
      {"deleted at the end", line, 21, u"the mill will fill i", 20},
      {"deleted in the middle", line, 5, u"the ill will fill it", 4},
      {"a narrow letter made wide", line, 6, u"the mwll will fill it", 6},
      {"typed before a tab", u"ab\tcdefgh ijk", 2, u"abm\tcdefgh ijk", 3},
      {"typed after a tab", u"ab\tcdefgh ijk", 4, u"ab\tcwdefgh ijk", 5},
      {"a line of another text", line, 3, u"wwwwwww", 3},
      {"the same line scrolled to the left", line, 21, line + u"w", 22, 12},
      {"the same line in a wider font", line, 21, line, 21, 0, true},
      {"a letter typed in a wider font", line, 21, line + u"m", 22, 0, true},
      {"the first line of several", u"abcdefgh\r\nijkl", 3, u"abcmdefgh\r\nijkl", 4},
      {"the second line of several", u"ab\r\nijklmnop", 6, u"ab\r\nijklwmnop", 7},
      {"the second line after the first changed", u"ab\r\nijklmnop", 1, u"abc\r\nijklmnop", 9},
  };
  fake.proportional = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake.scrolled_left = 0;
    fake.font = nullptr;
    fake.wider = 0;
    BuiltSituation built = edit_situation(c.before, c.before_caret, c.before_caret);
    EditReader* before = make_reader(built.areas[1], 0);
    before->ReportAreas();
    fake.text = c.after;
    fake.start = fake.end = c.after_caret;
    fake.scrolled_left = c.scrolled_left;
    if (c.font_changed) {
      fake.font = reinterpret_cast<HFONT>(0x5150);
      fake.wider = 2;
    }
    expect_remodelled_as_afresh(built.areas[1], before);
    delete_cursors();
    destroy_all_test_situations();
  }
}

// Each reader is made from the one before and shares what it remembers of the line: every model
// along a row of changes has the characters, byte for byte, of a model made afresh, also on a
// line wrapped to a second row (whose first row ends in the stand-in width). A model is told to
// lie along one row exactly when it is not wrapped.
TEST_F(EditReaderModel, EveryModelAlongARowOfChangesIsTheModelMadeAfresh) {
  struct Case {
    const char* what;
    std::vector<std::u16string> texts;  // the line after each change, the caret at its end
    long wrap_at;  // the characters from here on lie on the row below
  };
  const std::u16string line = u"the mill will fill it";
  const Case cases[] = {
      {"letters typed at the end", {line, line + u"m", line + u"mi", line + u"miw"}, 0},
      {"deleted and typed again", {line, line.substr(0, 20), line.substr(0, 19), line.substr(0, 19) + u"w"}, 0},
      {"typed in the middle and at the end", {line, u"the mwill will fill it", u"the mwill will fill itw"}, 0},
      {"a wrapped line", {line, line + u"m", line + u"mi", line + u"miw"}, 12},
      {"a wrapped line, typed before the wrap", {line, u"the mwill will fill it", u"the mwwill will fill it"}, 12},
      {"a line wrapped by a letter and back", {u"the mill wil", u"the mill will", u"the mill wil"}, 12},
      {"a line cut short and typed on", {line, u"the", u"the mill"}, 0},
  };
  fake.proportional = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake.wrap_at = c.wrap_at;
    BuiltSituation built = edit_situation(c.texts[0], static_cast<DWORD>(c.texts[0].size()),
                                          static_cast<DWORD>(c.texts[0].size()));
    EditReader* previous = make_reader(built.areas[1], 0);
    previous->ReportAreas();
    for (size_t step = 1; step < c.texts.size(); ++step) {
      SCOPED_TRACE(step);
      fake.text = c.texts[step];
      fake.start = fake.end = static_cast<DWORD>(c.texts[step].size());
      previous = expect_remodelled_as_afresh(built.areas[1], previous);
      // Only a line on two rows is not told to lie along one.
      bool wrapped = c.wrap_at > 0 && static_cast<long>(c.texts[step].size()) > c.wrap_at;
      EXPECT_EQ(!wrapped, previous->model_one_row);
    }
    delete_cursors();
    destroy_all_test_situations();
  }
}

TEST_F(EditReaderModel, ALetterTypedAtALinesEndAsksForAFewPointsWhateverTheLinesLength) {
  fake.proportional = true;
  std::vector<int> asks_again, asks_afresh;
  for (size_t length : {20u, 80u, 200u}) {
    SCOPED_TRACE(length);
    std::u16string text;
    while (text.size() < length) text += u"will mow ";
    text.resize(length);
    BuiltSituation built = edit_situation(text, static_cast<DWORD>(length), static_cast<DWORD>(length));
    EditReader* before = make_reader(built.areas[1], 0);
    before->ReportAreas();
    fake.text += u"m";
    fake.start = fake.end = static_cast<DWORD>(length + 1);
    EditReader* again = make_reader(built.areas[1], 0, before);
    fake.position_asks = 0;
    again->ReportAreas();
    asks_again.push_back(fake.position_asks);
    EditReader* afresh = make_reader(built.areas[1], 0);
    fake.position_asks = 0;
    afresh->ReportAreas();
    asks_afresh.push_back(fake.position_asks);
    EXPECT_EQ(rectangles_of(afresh), rectangles_of(again));
    // A letter typed into the middle moves the characters behind it: still a few points asked.
    EditReader* third = again;
    fake.text.insert(length / 2, u"w");
    fake.start = fake.end = static_cast<DWORD>(length / 2 + 1);
    EditReader* inserted = make_reader(built.areas[1], 0, third);
    fake.position_asks = 0;
    inserted->ReportAreas();
    EXPECT_LE(fake.position_asks, 5);
    EditReader* inserted_afresh = make_reader(built.areas[1], 0);
    inserted_afresh->ReportAreas();
    EXPECT_EQ(rectangles_of(inserted_afresh), rectangles_of(inserted));
    delete_cursors();
    destroy_all_test_situations();
  }
  // The line's first known point asked again (the control's font unchanged), the new letter's
  // and the one after it.
  EXPECT_EQ(asks_again, (std::vector<int>{3, 3, 3}));
  EXPECT_EQ(asks_afresh, (std::vector<int>{22, 82, 202}));
}

TEST_F(EditReaderModel, TheCaretFollowsTheControlAndMovesToAPoint) {
  BuiltSituation built = edit_situation(u"ab\r\ncdef", 0, 0);
  EditReader* reader = make_reader(built.areas[1], 0);
  fake.start = fake.end = 6;
  FocusInfo info;
  EXPECT_EQ(1, reader->read_caret(&info));
  EXPECT_EQ(6u, reader->caret);
  EXPECT_EQ(1, reader->line_index);
  EXPECT_EQ(2, reader->char_index);
  // The point of "e" on the screen: the window at (10, 20), line 1, column 2.
  EXPECT_EQ(1, reader->move_to_point(nullptr, POINT{10 + 2 * GLYPH_WIDTH + 1, 20 + LINE_HEIGHT + 3}));
  EXPECT_EQ(6u, reader->caret);
  EXPECT_EQ(4u, reader->line_start);
  // Placing the caret sets the control's selection unless the reader was carried.
  EXPECT_EQ(9, reader->place_caret(&info, 0, 1));
  EditReader* installed_reader = make_reader(built.areas[1], VC_MADE_AT_INSTALL);
  installed_reader->line_start = 4;
  EXPECT_EQ(3, installed_reader->place_caret(&info, 0, 1));
  EXPECT_EQ(5u, fake.start);
  EXPECT_EQ(5u, fake.end);
  EXPECT_EQ(0, installed_reader->place_caret(&info, 1, 1));
  // Going to a position with the caret moves the control's caret and scrolls it into view.
  installed_reader->line_index = 1;
  installed_reader->go_to(nullptr, 3, 1, 0);
  EXPECT_EQ(7u, fake.start);
  EXPECT_EQ(1, fake.scroll_carets);
  installed_reader->caret = 8;
  EXPECT_EQ(3, reader->compare_position(installed_reader));
  EXPECT_EQ(4, installed_reader->compare_position(reader));
  installed_reader->caret = reader->caret;
  EXPECT_EQ(0, reader->compare_position(installed_reader));
  delete_cursors();
}

class EditReaderSpeech : public ControlReaderTest {
 protected:
  void SetUp() override {
    ControlReaderTest::SetUp();
    wire_area_reading();
    current_situation = nullptr;
  }
  void TearDown() override {
    current_situation = nullptr;
    ControlReaderTest::TearDown();
  }
  // What the reader says for the selection going from `before` to `after`, with the key
  // word of the previous situation; the state in *state.
  std::string announce(std::pair<DWORD, DWORD> before, std::pair<DWORD, DWORD> after, DWORD key, DWORD* state,
                       DWORD before_kind = 2, const std::u16string& text = u"abcdefgh") {
    BuiltSituation built = edit_situation(text, before.first, before.second);
    Area* area = built.areas[1];
    EditReader* previous = make_reader(area, 0);
    previous->selection_state = before_kind;
    fake.start = after.first;
    fake.end = after.second;
    EditReader* reader = make_reader(area, 0, previous);
    reader->caret = after.second;
    reader->ReportAreas();
    ReaderSituation then(built.situation, 1);
    ReaderSituation now(built.situation, 1);
    now.previous = &then;
    then.chosen_focus = previous;
    now.chosen_focus = reader;
    then.current_info.focus_area = now.current_info.focus_area = area;
    then.key_record.key = key;
    current_situation = &now;
    UString u;
    *state = reader->announce_position(&u, &text_levels);
    current_situation = nullptr;
    now.previous = nullptr;
    now.chosen_focus = then.chosen_focus = nullptr;
    std::string said = spoken_text(u);
    delete_cursors();
    destroy_all_test_situations();
    return said;
  }

  host::testing::TemporaryDeviceRoot root{"edit_reader"};
  AnnouncementSettings settings{root, 1163, " %d"};  // selected_lines says its count
};

constexpr DWORD SHIFT_RIGHT = (0xCDu << 7) | 0x1;  // with a modifier
constexpr DWORD PLAIN_DOWN = 0xD0u << 7;

TEST_F(EditReaderSpeech, ASelectionExtendedWithShiftSaysSelectedNowAndOnlyTheNewCharacters) {
  DWORD state = 0;
  EXPECT_EQ("p1161 d", announce({2, 3}, {2, 4}, SHIFT_RIGHT, &state));
  EXPECT_EQ(4u, state);
}

TEST_F(EditReaderSpeech, TheSelectionPromptsFollowItsChange) {
  struct Case {
    std::pair<DWORD, DWORD> before, after;
    DWORD key, before_kind;
    const char* said;
    DWORD state;
  };
  const Case cases[] = {
      {{2, 2}, {2, 4}, SHIFT_RIGHT, 2, "p1161 cd", 4},  // a new selection
      {{2, 5}, {2, 4}, SHIFT_RIGHT, 4, "p1160 e", 8},    // shrunk at the end
      {{2, 4}, {2, 5}, SHIFT_RIGHT, 4, "e", 4},          // grew again: no new prompt
      {{2, 5}, {2, 5}, SHIFT_RIGHT, 4, "", 36},          // unchanged: nothing new
      {{2, 5}, {3, 3}, SHIFT_RIGHT, 4, "p1165", 16},     // removed
      {{2, 5}, {3, 3}, PLAIN_DOWN, 4, "", 2},            // moved away by a line key
      {{3, 3}, {3, 3}, SHIFT_RIGHT, 2, "", 2},           // never any selection
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before.first << "," << c.before.second << " -> " << c.after.first
                                    << "," << c.after.second);
    DWORD state = 0;
    EXPECT_EQ(c.said, announce(c.before, c.after, c.key, &state, c.before_kind));
    EXPECT_EQ(c.state, state);
  }
}

TEST_F(EditReaderSpeech, ASelectionOverSeveralLinesSaysItsLineCountWhenTheApplicationAsksForIt) {
  const std::u16string three_lines = u"ab\r\ncd\r\nef";  // lines start at 0, 4 and 8
  DWORD state = 0;
  EXPECT_EQ("p1161 e", announce({0, 0}, {0, 9}, SHIFT_RIGHT, &state, 2, three_lines));
  announcement_output.doc_general_flags |= 1;
  EXPECT_EQ("p1161 p1163 2 e", announce({0, 0}, {0, 9}, SHIFT_RIGHT, &state, 2, three_lines));
  EXPECT_EQ(4u, state);
  // One line apart is not counted.
  EXPECT_EQ("p1161 c", announce({0, 0}, {0, 5}, SHIFT_RIGHT, &state, 2, three_lines));
  announcement_output.doc_general_flags &= ~1u;
}

// Typing into a field that the edit reader reads: each character is a new situation whose
// focus is the reader made at its installation.
class EditReaderTyping : public ReadersOnSituations {
 protected:
  // What is said when the field shows `text` with the caret at `caret` after the key `key`
  // (typing `typed` when not 0).
  std::string arrive(const std::u16string& text, DWORD caret, DWORD key, WCHAR typed, BYTE password = 0) {
    BuiltSituation built = edit_situation(text, caret, caret);
    built.areas[1]->states[static_cast<int>(AREA_STATE::password)] = password;
    tick += 10000;
    built.situation->creation_tick = tick;
    take_new_situation(built.situation);
    EXPECT_NE(nullptr, control_reader_of(current_situation->chosen_focus));
    RSIT_WORKKEYINFO& keys = current_situation->previous->key_record;
    keys.count = key != 0 ? 1 : 0;
    keys.key = key;
    keys.coded_count = typed != 0 ? 1 : 0;
    keys.code = typed;
    UString u;
    speak_focus_change(current_situation, &u, 0);
    return spoken_text(u);
  }
  std::string arrive(const std::u16string& text, WCHAR typed, BYTE password) {
    return arrive(text, static_cast<DWORD>(text.size()), typed != 0 ? key_word_of(0x1E) : 0, typed, password);
  }
  std::vector<std::string> type(const std::u16string& text, BYTE password = 0) {
    std::vector<std::string> said;
    arrive(u"", 0, password);
    for (size_t n = 1; n <= text.size(); ++n) said.push_back(arrive(text.substr(0, n), text[n - 1], password));
    return said;
  }

  host::testing::TemporaryDeviceRoot root{"edit_reader_typing"};
  AnnouncementSettings settings{root};
  DWORD tick = 1000;
};

TEST_F(EditReaderTyping, TypedCharactersAreSpokenAndTheWordAtItsEnd) {
  announcement_output.echo_type = 3;
  EXPECT_EQ(type(u"ab,"), (std::vector<std::string>{"a", "b", "ab ,"}));
}

TEST_F(EditReaderTyping, LettersTypedAfterALongTextAreSpokenAsAfterAShortOneAndAskForAFewPoints) {
  announcement_output.echo_type = 3;
  fake.proportional = true;
  std::vector<std::vector<std::string>> said;
  std::vector<int> last_asks;
  for (const std::u16string& before : {std::u16string(u"we "), std::u16string(u"we will mow it all ") + u"we will mow " +
                                                                      u"the mill field when it is dry, we "}) {
    SCOPED_TRACE(before.size());
    arrive(before, 0, 0);
    std::vector<std::string> letters;
    for (char16_t typed : std::u16string(u"mow,")) {
      std::u16string now = fake.text + typed;
      fake.position_asks = 0;
      letters.push_back(arrive(now, typed, 0));
      last_asks.push_back(fake.position_asks);
    }
    said.push_back(letters);
  }
  EXPECT_EQ(said[0], (std::vector<std::string>{"m", "o", "w", "mow ,"}));
  EXPECT_EQ(said[1], said[0]);
  // Every letter after the first asks as many points on the long line as on the short one.
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(last_asks[i], last_asks[4 + i]) << i;
}

TEST_F(EditReaderTyping, APasswordFieldSpeaksItsMaskForEveryTypedCharacter) {
  announcement_output.echo_type = 3;
  EXPECT_EQ(type(u"ab1", 1), (std::vector<std::string>{"*", "*", "*"}));
}

TEST_F(EditReaderTyping, MovingTheCaretByLinesSpeaksEachLine) {
  const std::u16string text = u"one\r\ntwo\r\nthree";  // lines start at 0, 5 and 10
  arrive(text, 0, 0, 0);
  EXPECT_EQ("two", arrive(text, 5, key_word_of(0xD0), 0));
  EXPECT_EQ("three", arrive(text, 10, key_word_of(0xD0), 0));
  EXPECT_EQ("two", arrive(text, 5, key_word_of(0xC8), 0));
}

}  // namespace
