// Continuous reading in a control reader: the start of a reading on the edit reader, and a
// leave that puts the control's caret where the synthesiser had got to.
#include <gtest/gtest.h>

#include <testing/device_root_fixture.h>

#include "announcement_fixture.h"
#include "announcement_links.h"
#include "area_reading_links.h"
#include "continuous_reading.h"
#include "control_reader_fixture.h"
#include "document_focus.h"
#include "edit_reader.h"
#include "focus_analysis.h"
#include "focus_announcement.h"
#include "focus_stage_links.h"
#include "kernel/internal/clock.h"
#include "reader_situation.h"
#include "reader_state.h"
#include "speech_server_link.h"
#include "reading_cursor.h"
#include "render.h"
#include "text_runs.h"
#include "utterance.h"

namespace control_reader_test {
namespace {

DWORD reached_serial = 0;
DWORD fake_index(DWORD, DWORD* last, DWORD* speaking) {
  *last = reached_serial;
  *speaking = 1;
  return 0;
}
DWORD fake_mute(DWORD) { return 0; }

// What a rendered utterance hands the synthesiser: the text appended since the last start,
// and each start as one entry of what it started.
struct HeardSpeech {
  std::u16string pending;
  std::vector<std::u16string> started;
};
HeardSpeech heard_speech;
DWORD record_append(DWORD, const WCHAR* text, DWORD length, DWORD, const LONG*, DWORD) {
  heard_speech.pending.append(text, length);
  return 0;
}
DWORD record_speak(DWORD, DWORD, DWORD) {
  heard_speech.started.push_back(heard_speech.pending);
  heard_speech.pending.clear();
  return 0;
}

// The utterance rendered on an open synthesiser: the text started, and the text left queued
// without a start (nothing the reading would start later).
HeardSpeech render_to_synthesiser(UString& u) {
  heard_speech = HeardSpeech{};
  speech_link = SpeechLinkState{};
  speech_link.handle = 9;
  speech_link.halted = false;
  zym_calls.append = record_append;
  zym_calls.speak = record_speak;
  zym_calls.mute = fake_mute;
  render_state = RenderState{};
  u.render(0);
  HeardSpeech heard = heard_speech;
  speech_link = SpeechLinkState{};
  reset_zym_calls();
  render_state = RenderState{};
  return heard;
}

std::string narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

class ControlReading : public ControlReaderTest {
 protected:
  void SetUp() override {
    ControlReaderTest::SetUp();
    continuous_reading = {};
    current_situation = &rs;
  }
  void TearDown() override {
    delete_word_regions(&rs);
    current_situation = nullptr;
    continuous_reading = {};
    ControlReaderTest::TearDown();
  }
  ReaderSituation rs{nullptr, 1};
};

TEST_F(ControlReading, BeginMarksTheCursorMovedAndReadsTheCurrentLineFirst) {
  BuiltSituation built = edit_situation(u"one\r\ntwo\r\nthree", 0, 0);
  EditReader* reader = make_reader(built.areas[1], 0);
  continuous_reading.chunk_counter = 4;
  continuous_reading.window_changed = 1;
  reader->begin();
  EXPECT_EQ(reader->creation & (VC_READING | VC_MOVED), VC_READING | VC_MOVED);
  EXPECT_EQ(continuous_reading.first_step, 1);
  EXPECT_EQ(continuous_reading.chunk_counter, 0);
  EXPECT_EQ(continuous_reading.window_changed, 0);
  EXPECT_EQ(reader->snapshots.first, nullptr);
  delete_cursors();
}

TEST_F(ControlReading, ALeaveMovesTheCaretToTheReachedLineAndDropsTheMarks) {
  BuiltSituation built = edit_situation(u"one\r\ntwo\r\nthree", 0, 0);
  EditReader* reader = make_reader(built.areas[1], 0);
  ASSERT_EQ(reader->navigate(nullptr, 2), 2);  // "two": what the synthesiser is speaking
  VirtualFocus* reached = reader->copy_for_situation(reader->area, nullptr, nullptr, nullptr, 0);
  ASSERT_NE(reached, nullptr);
  new ReadingMark(reached, 7, &reader->snapshots);
  ASSERT_EQ(reader->navigate(nullptr, 2), 2);  // the reading queued "three" since
  auto* spoken = new SpokenWordRegion(word_regions(&rs));
  spoken->index_mark = 7;
  spoken->stretch_start = 1;  // the "w" of "two"
  EXPECT_EQ(reader->leave(1, 1, 7), 1);
  EXPECT_EQ(fake.start, 6u);  // line "two" starts at 5
  EXPECT_EQ(fake.end, 6u);
  EXPECT_EQ(reader->snapshots.first, nullptr);
  EXPECT_EQ(reader->creation & VC_READING, 0u);
  EXPECT_EQ(continuous_reading.started_at_caret, 1);
  delete_cursors();
}

// A leave that keeps the control's caret puts the reader itself on the line being spoken: the
// reading had queued the lines after it, and the reader stood on the last of them.
TEST_F(ControlReading, ALeaveThatKeepsTheCaretPutsTheReaderOnTheLineBeingSpoken) {
  BuiltSituation built = edit_situation(u"one\r\ntwo\r\nthree", 0, 0);
  EditReader* reader = make_reader(built.areas[1], 0);
  // Each line queued with the mark of its last word: "one" 5, "two" 7, "three" 9.
  for (DWORD mark : {5u, 7u, 9u}) {
    new ReadingMark(reader->copy_for_situation(reader->area, nullptr, nullptr, nullptr, 0), mark, &reader->snapshots);
    reader->navigate(nullptr, 2);
  }
  ASSERT_EQ(reader->line_index, 2);
  // The synthesiser has passed "one" and is at mark 6, the first word of "two".
  auto* spoken = new SpokenWordRegion(word_regions(&rs));
  spoken->index_mark = 6;
  spoken->stretch_start = 0;
  reached_serial = 6;
  zym_calls.index = fake_index;
  zym_calls.mute = fake_mute;
  speech_link.handle = 9;
  EXPECT_EQ(reader->leave(1, 0, 7), 1);
  EXPECT_EQ(reader->line_index, 1) << "the reader on the line being spoken";
  EXPECT_EQ(reader->caret, 5u) << "at its first word not yet heard";
  EXPECT_EQ(fake.start, 0u) << "the control's caret stays";
  EXPECT_EQ(reader->snapshots.first, nullptr);
  speech_link = SpeechLinkState{};
  reset_zym_calls();
  delete_cursors();
}

// The copy that carries a reading into a new situation takes the marks of the lines queued, so
// that its leave still finds the line being spoken, each mark's place copied onto the new area
// (the old one goes with its situation); another copy (a mark's own) takes none.
TEST_F(ControlReading, TheCopyThatCarriesTheReadingTakesTheMarksOfTheQueuedLines) {
  BuiltSituation built = edit_situation(u"one\r\ntwo\r\nthree", 0, 0);
  EditReader* reader = make_reader(built.areas[1], 0);
  for (DWORD mark : {5u, 7u})
    new ReadingMark(reader->copy_for_situation(reader->area, nullptr, nullptr, nullptr, 0), mark, &reader->snapshots);
  auto count = [](const ControlReader* r) {
    int marks = 0;
    for (List3* e = r->snapshots.first; e != nullptr; e = e->next) ++marks;
    return marks;
  };
  auto* plain = static_cast<ControlReader*>(reader->copy_for_situation(reader->area, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(count(plain), 0);
  EXPECT_EQ(count(reader), 2);
  BuiltSituation next = edit_situation(u"one\r\ntwo\r\nthree", 0, 0);
  Area* new_area = next.areas[1];
  ASSERT_NE(new_area, reader->area);
  auto* carrier = static_cast<ControlReader*>(reader->copy_for_situation(new_area, nullptr, nullptr, nullptr, 1));
  EXPECT_EQ(count(carrier), 2);
  auto* first = static_cast<ReadingMark*>(carrier->snapshots.first);
  EXPECT_EQ(first->index_mark, 5u);
  EXPECT_EQ(first->next_mark()->index_mark, 7u);
  for (ReadingMark* m = first; m != nullptr; m = m->next_mark()) {
    EXPECT_EQ(m->cursor->area, new_area);
    EXPECT_NE(m->cursor, static_cast<ReadingMark*>(reader->snapshots.first)->cursor) << "a copy of its own";
  }
  delete plain;
  delete carrier;
  delete_cursors();
}

TEST_F(ControlReading, ALeaveWithoutApplyingLeavesTheCaret) {
  BuiltSituation built = edit_situation(u"one\r\ntwo", 0, 0);
  EditReader* reader = make_reader(built.areas[1], 0);
  reader->navigate(nullptr, 2);
  new ReadingMark(reader->copy_for_situation(reader->area, nullptr, nullptr, nullptr, 0), 3,
                  &reader->snapshots);
  EXPECT_EQ(reader->leave(0, 1, LEAVE_WITHOUT_APPLYING), 1);
  EXPECT_EQ(fake.start, 0u);
  EXPECT_EQ(reader->snapshots.first, nullptr);
  delete_cursors();
}

// The reader on an installed situation whose focus is an edit field read by its edit reader.
class ControlReadingOnASituation : public ReadersOnSituations {
 protected:
  void SetUp() override {
    ReadersOnSituations::SetUp();
    continuous_reading = {};
  }
  void TearDown() override {
    if (current_situation != nullptr) current_situation->continuous_cursor = nullptr;
    ReadersOnSituations::TearDown();
    continuous_reading = {};
  }
  // The reading started on the field's reader with its caret at `caret` (as the start does
  // once it chose the cursor: the reader begins, the start goes back to its word's start).
  ControlReader* start_reading_on(const std::u16string& text, DWORD caret = 0) {
    BuiltSituation built = edit_situation(text, caret, caret);
    built.situation->creation_tick = 1000;
    take_new_situation(built.situation);
    ControlReader* reader = control_reader_of(current_situation->chosen_focus);
    if (reader == nullptr) return nullptr;
    current_situation->continuous_cursor = reader;
    current_situation->current_cursor = reader;
    current_situation->mode_flags |= MODE_DOCUMENT_READ;
    continuous_reading.active = 1;
    continuous_reading.control_reading = 1;
    continuous_reading.text_mode = 3;
    continuous_reading.check_ends = 1;
    reader->begin();
    begun_at = continuous_reading.start_index;
    continuous_reading.start_index =
        start_of_word(current_situation->current_info.text_runs, continuous_reading.start_index);
    return reader;
  }

  long begun_at = 0;  // the start index the reader's begin gave

  host::testing::TemporaryDeviceRoot root{"control_reading"};
  AnnouncementSettings settings{root};
};

TEST_F(ControlReadingOnASituation, AFieldIsReadLineByLineFromItsCurrentLineToItsEndOnce) {
  ControlReader* reader = start_reading_on(u"one\r\ntwo\r\nthree");
  ASSERT_NE(reader, nullptr);
  UString first;
  EXPECT_EQ(reader->reposition(&first), 1);
  std::string said = spoken_text(first);
  size_t one = said.find("one");
  size_t two = said.find("two");
  size_t three = said.find("three");
  EXPECT_NE(one, std::string::npos) << said;
  EXPECT_LT(one, two) << said;
  EXPECT_LT(two, three) << said;
  EXPECT_EQ(said.substr(said.size() - 5), "p1400") << said;  // the end prompt, last
  EXPECT_EQ(said.find("p1400"), said.size() - 5) << "once";
  EXPECT_EQ(continuous_reading.finished, 1);
  EXPECT_EQ(reader->snapshots.first != nullptr, true);  // a reading mark per queued line
  UString again;
  reader->reposition(&again);
  EXPECT_EQ(spoken_text(again), "") << "the end is queued once";
}

TEST_F(ControlReadingOnASituation, AReadingBegunInsideAWordStartsAtThatWordOfTheCaretsLine) {
  const std::u16string draft = u"See you at eight.\r\nBring the map.";
  struct Case {
    DWORD caret;
    long want_begin_index;  // the caret's index in its line's runs
    const char* want_first;
  } cases[] = {
      {14, 14, "eight."},           // inside "eight."
      {11, 11, "eight."},           // at its first letter
      {10, 10, "at eight."},        // on the blank after "at": still in "at"
      {3, 3, "See you at eight."},  // at the end of "See"
      {21, 2, "Bring the map."},    // inside "Bring", on the second line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caret);
    continuous_reading = {};
    ControlReader* reader = start_reading_on(draft, c.caret);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(begun_at, c.want_begin_index);
    UString u;
    reader->reposition(&u);
    std::string said = spoken_text(u);
    EXPECT_EQ(said.rfind(c.want_first, 0), 0u) << said;
    if (c.caret < 19) EXPECT_NE(said.find("Bring the map."), std::string::npos) << said;
    EXPECT_EQ(said.find("See", 1), std::string::npos) << said;
    current_situation->continuous_cursor = nullptr;
    release_reader_situations();  // each case on a field of its own
  }
}

TEST_F(ControlReadingOnASituation, TheEndPromptIsSpokenWithTheLastLinesNotHeldForALaterStart) {
  ControlReader* reader = start_reading_on(u"one\r\ntwo");
  ASSERT_NE(reader, nullptr);
  UString u;
  reader->reposition(&u);
  ASSERT_EQ(continuous_reading.finished, 1);
  HeardSpeech heard = render_to_synthesiser(u);
  EXPECT_EQ(narrow(heard.pending), "") << "text queued that nothing starts";
  std::string started;
  for (const std::u16string& part : heard.started) started += narrow(part) + "|";
  EXPECT_NE(started.find("two"), std::string::npos) << started;
  EXPECT_NE(started.find("1400"), std::string::npos) << started;
  EXPECT_LT(started.find("two"), started.find("1400")) << started;
}

TEST_F(ControlReadingOnASituation, NoMoreThanFiveChunksAreQueuedAheadOfTheSynthesiser) {
  std::u16string text;
  for (char16_t n = u'a'; n <= u'l'; ++n) text += std::u16string(u"line ") + n + u"\r\n";
  ControlReader* reader = start_reading_on(text);
  ASSERT_NE(reader, nullptr);
  UString u;
  reader->reposition(&u);
  std::string said = spoken_text(u);
  long regions = 0;
  long chunks = 0;
  count_queued_chunks(current_situation, &regions, &chunks);
  EXPECT_EQ(chunks, 6) << said;  // queueing stops once more than five are ahead
  EXPECT_NE(said.find("line f"), std::string::npos) << said;
  EXPECT_EQ(said.find("line g"), std::string::npos) << said;
  EXPECT_EQ(continuous_reading.finished, 0);
  int marks = 0;
  for (List3* e = reader->snapshots.first; e != nullptr; e = e->next) ++marks;
  EXPECT_EQ(marks, 6);
}

TEST_F(ControlReadingOnASituation, AKeyLeavesAtTheLineBeingSpokenUnlessCode65Or66Says) {
  struct Case {
    DWORD code;
    DWORD want_caret;
    int want_started_at_caret;
  } cases[] = {
      {7, 5, 1},                        // the caret goes to "two", being spoken
      {LEAVE_INVERT_MOVE, 0, 0},        // the move choice inverted: the caret stays
      {LEAVE_WITHOUT_APPLYING, 0, 1},   // the reached place is not applied
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    speech_link = SpeechLinkState{};
    reset_zym_calls();
    continuous_reading = {};
    ControlReader* reader = start_reading_on(u"one\r\ntwo\r\nthree");
    ASSERT_NE(reader, nullptr);
    UString queued;
    reader->reposition(&queued);  // all three lines and the end prompt
    ASSERT_NE(reader->snapshots.first, nullptr);
    ASSERT_NE(reader->snapshots.first->next, nullptr);
    // The synthesiser has reached the second line's mark.
    reached_serial = static_cast<ReadingMark*>(reader->snapshots.first->next)->index_mark;
    zym_calls.index = fake_index;
    zym_calls.mute = fake_mute;
    speech_link.handle = 9;
    speech_link.idle = false;
    UString following;
    reader->reposition(&following);
    EXPECT_EQ(static_cast<ReadingMark*>(reader->snapshots.first)->index_mark, reached_serial);
    EXPECT_EQ(leave_continuous_reading(c.code), 1);
    EXPECT_EQ(fake.start, c.want_caret);
    EXPECT_EQ(continuous_reading.started_at_caret, c.want_started_at_caret);
    EXPECT_EQ(continuous_reading.active, 0);
    EXPECT_EQ(current_situation->mode_flags & MODE_DOCUMENT_READ, 0u);
    fake.start = fake.end = 0;
  }
  speech_link = SpeechLinkState{};
  reset_zym_calls();
}

// ---- A document view ----

TEST_F(ControlReadingOnASituation, AViewThatCannotScrollIsReadObjectByObjectToItsEndOnce) {
  set_filled_links(reading_cursor_makers(), set_reading_cursor_makers, {fill_document_cursor_links});
  TestSituationSpec spec;
  spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                {DOCUMENT, 0, {0, 20, 240, 300}},
                {TEXT, 1, {0, 20, 100, 30}, u"alpha"},
                {TEXT, 1, {0, 40, 100, 50}, u"beta"},
                {TEXT, 1, {0, 60, 100, 70}, u"gamma"}};
  spec.window_area = 0;
  spec.location = {0, 0, 240, 320};
  BuiltSituation built = build_test_situation(spec);
  built.situation->creation_tick = 1000;
  take_new_situation(built.situation);
  Area* view = built.areas[1];
  // The reading order of the view: each text an object and a line of its own.
  std::vector<Area*> rows = {built.areas[2], built.areas[3], built.areas[4]};
  view->links[2].first_child = rows[0];
  for (size_t i = 0; i < rows.size(); ++i) {
    for (int k : {2, 3}) {
      AREA_LINK& link = rows[i]->links[k];
      link.line_start = rows[i];
      link.link_flags = 1;
      link.next = i + 1 < rows.size() ? rows[i + 1] : nullptr;
      link.prev = i > 0 ? rows[i - 1] : nullptr;
    }
  }
  auto* cursor = static_cast<DocumentFocus*>(find_cursor_for_area(current_situation, view, 0));
  ASSERT_NE(cursor, nullptr);
  current_situation->continuous_cursor = cursor;
  current_situation->current_cursor = cursor;
  current_situation->mode_flags |= MODE_DOCUMENT_READ;
  continuous_reading.active = 1;
  continuous_reading.scroll_method = 0;  // the view's end is the text's end
  continuous_reading.text_mode = 3;
  continuous_reading.check_ends = 1;
  current_situation->update_focus();
  cursor->begin();
  UString first;
  EXPECT_EQ(cursor->reposition(&first), 1);
  std::string said = spoken_text(first);
  size_t alpha = said.find("alpha");
  size_t beta = said.find("beta");
  size_t gamma = said.find("gamma");
  EXPECT_NE(alpha, std::string::npos) << said;
  EXPECT_LT(alpha, beta) << said;
  EXPECT_LT(beta, gamma) << said;
  EXPECT_NE(said.find("p1400"), std::string::npos) << said;
  EXPECT_EQ(continuous_reading.finished, 1);
  HeardSpeech heard = render_to_synthesiser(first);
  EXPECT_EQ(narrow(heard.pending), "") << "the end prompt is held for a start that never comes";
  ASSERT_FALSE(heard.started.empty());
  EXPECT_NE(narrow(heard.started.back()).find("1400"), std::string::npos);
  UString again;
  cursor->reposition(&again);
  EXPECT_EQ(spoken_text(again), "") << "the end is handled once";
  set_reading_cursor_makers(nullptr);
}

}  // namespace
}  // namespace control_reader_test
