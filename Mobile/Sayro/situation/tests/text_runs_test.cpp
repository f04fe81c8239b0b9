// Text runs over small lines of text segments: separators, build modes, the queries and the
// spoken stretches with their regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "char_table_fixture.h"
#include "reader_tables_fixture.h"
#include "focus_info.h"
#include "reader_settings.h"
#include "levels.h"
#include "reader_situation.h"
#include "speech_links.h"
#include "text_line_fixture.h"
#include "text_runs.h"
#include "utterance.h"
#include "verbosity.h"

void fail_next_run_growths(int count);

namespace {

// Two segments on one line, the second `distance` pixels after the first; the scope spans
// them exactly, so only the separator and an empty final gap are added.
struct SeparatorCase {
  const char* name;
  long distance;
  bool continued;
  const char* codes;
};

TEST(TextRunSeparators, ByDistanceAndContinuation) {
  const SeparatorCase cases[] = {
      {"continued one pixel apart", 1, true, "abcdg"},
      {"one pixel apart, not continued", 1, false, "abncdg"},
      {"wide: 10 > 2 x 4 - 1", 10, false, "abgcdg"},
      {"narrow: 5 pixels", 5, false, "abncdg"},
      {"touching", 0, false, "abcdg"},
      {"continued but wide", 10, true, "abgcdg"},
  };
  for (const SeparatorCase& c : cases) {
    TextLineTree tree;
    Area* first = tree.text(u"ab", 10, 20);
    Area* second = tree.text(u"cd", 26 + c.distance, 20);
    if (c.continued) first->flags2 |= 0x80000000;
    Area* scope = tree.area(PANE, {10, 10, second->loc.rectangle.right, 40});
    TextLineTree::line({first, second});
    TextRuns runs;
    runs.build_from_segments(first, scope, 0, nullptr);
    EXPECT_EQ(run_codes(runs), c.codes) << c.name;
    EXPECT_EQ(runs.line_char_count, runs.char_count - 1) << c.name;
  }
}

TEST(TextRunSeparators, WithoutFontEveryDistanceIsAGap) {
  TextLineTree tree;
  Area* first = tree.text(u"ab", 10, 20);
  Area* second = tree.text(u"cd", 28, 20);
  first->text->font = nullptr;
  TextLineTree::line({first, second});
  TextRuns runs;
  runs.build_from_segments(first, tree.root, 2, nullptr);
  EXPECT_EQ(run_codes(runs), "abgcd");
}

class TextRunModes : public testing::Test {
 protected:
  void SetUp() override { reader_settings = new ReaderSettings; }
  void TearDown() override {
    delete reader_settings;
    reader_settings = nullptr;
  }
};

// A group holding two words, between two plain words, inside a pane of 0..200.
struct GroupLine {
  TextLineTree tree;
  Area* pane = tree.area(PANE, {0, 10, 200, 40});
  Area* before = tree.text(u"a", 20, 20, pane);
  Area* group = tree.area(GROUP, {50, 15, 120, 35}, pane);
  Area* inner1 = tree.text(u"b", 60, 20, group);
  Area* inner2 = tree.text(u"c", 68, 20, group);
  Area* after = tree.text(u"d", 150, 20, pane);
  GroupLine() { TextLineTree::line({before, inner1, inner2, after}); }
};

TEST_F(TextRunModes, GroupCodesOnlyInModeThree) {
  AreaVerbosity* entry = verbosity_entry_of_area(GroupLine().group);
  ASSERT_NE(entry, nullptr);
  entry->control = 1;
  struct ModeCase {
    int mode;
    const char* codes;
  };
  // Mode 3: gap up to the group, its start, the words, gap to its end, its end, gap to the
  // next word and to the pane's end. Modes 0 and 1 have a leading and a final gap, mode 2
  // neither.
  const ModeCase cases[] = {
      {0, "gagbcgdg"},
      {1, "gagbcgdg"},
      {2, "agbcgd"},
      {3, "gag[bcg]gdg"},
  };
  for (const ModeCase& c : cases) {
    GroupLine line;
    TextRuns runs;
    runs.build_from_segments(line.before, line.pane, c.mode, nullptr);
    EXPECT_EQ(run_codes(runs), c.codes) << "mode " << c.mode;
    EXPECT_EQ(runs.build_mode, c.mode);
  }
}

TEST_F(TextRunModes, EmbeddedAreaIsNotSpecial) {
  TextLineTree tree;
  Area* label = tree.text(u"Name", 0, 20);
  Area* field = tree.area(EDIT, {32, 15, 100, 35});
  field->labels_before = label;
  TextLineTree::line({label, field});
  TextRuns runs;
  runs.build_from_segments(label, tree.root, 2, nullptr);
  ASSERT_EQ(run_codes(runs), "Namee");
  EXPECT_EQ(runs.runs[1].flags & RUN_SPECIAL, 0u);
  long offset = -1;
  EXPECT_EQ(runs.area_at(4, &offset), field);
  EXPECT_EQ(offset, 0);
}

TEST(TextRunLines, LineWithoutSegmentsHoldsOnlyItsFinalGap) {
  FocusInfo info;
  TextRuns runs;
  runs.build_from_line(&info, 1);
  EXPECT_EQ(run_codes(runs), "g");
  EXPECT_EQ(runs.line_char_count, 0);
  EXPECT_EQ(runs.run_count, 1);
}

TEST(TextRunLines, ControlReaderLineEndsWithGapToTheFocusArea) {
  TextLineTree tree;
  Area* edit = tree.area(EDIT, {0, 10, 200, 40});
  Area* first = tree.text(u"one", 10, 20, edit);
  Area* second = tree.text(u"two", 50, 20, edit);
  TextLineTree::line({first, second});
  FocusInfo info;
  info.line_start = first;
  info.focus_area = edit;
  TextRuns runs;
  runs.build_from_line(&info, 0);
  EXPECT_EQ(run_codes(runs), "onetwog");
  const MCHAR* gap = runs.char_at(6);
  EXPECT_EQ(gap->rect.left, 74);
  EXPECT_EQ(gap->rect.right, 200);
  info.line_start = nullptr;
  info.focus_area = nullptr;
}

TEST(TextRunGrowth, FailedGrowthKeepsTheRunsItHas) {
  TextLineTree tree;
  std::vector<Area*> words;
  for (int i = 0; i < 20; ++i) words.push_back(tree.text(u"w", 10 * i, 20));
  TextLineTree::line(words);
  TextRuns runs;
  fail_next_run_growths(1);
  runs.build_from_segments(words[0], tree.root, 2, nullptr);
  // The first word's run could not be had; the builder went on with the others and every
  // run's first index still counts the runs before it.
  ASSERT_EQ(runs.run_count, 38);
  EXPECT_EQ(runs.char_count, 38);
  EXPECT_EQ(runs.code_at(0), static_cast<DWORD>(RUN_NARROW_SPACE));
  for (long i = 0; i < runs.run_count; ++i) EXPECT_EQ(runs.runs[i].first, i);
  runs.build_from_segments(words[0], tree.root, 2, nullptr);
  EXPECT_EQ(runs.run_count, 39);  // 20 words and 19 narrow spaces
  EXPECT_EQ(runs.capacity, 48);   // grown in blocks of 16
}

class TextRunQueries : public testing::Test {
 protected:
  // "ab cd" | gap 40 pixels | "ef"; mode 2 (no outer gaps).
  void SetUp() override {
    first = tree.text(u"ab cd", 0, 20);
    second = tree.text(u"ef", 80, 20);
    first->text->font = nullptr;  // every separator is a gap
    TextLineTree::line({first, second});
    runs.build_from_segments(first, tree.root, 2, nullptr);
    ASSERT_EQ(run_codes(runs), "ab cdgef");
  }
  TextLineTree tree;
  Area* first = nullptr;
  Area* second = nullptr;
  TextRuns runs;
};

TEST_F(TextRunQueries, IndexAtPointInsideAGapGivesItsFraction) {
  DWORD fraction = 99;
  RECT at = {60, 22, 61, 23};  // 20 pixels into the gap 40..80
  EXPECT_EQ(runs.index_at_point(&at, &fraction), 5);
  EXPECT_EQ(fraction, 32767u);
  EXPECT_EQ(runs.cursor, 5);
  RECT near_edge = {45, 22, 46, 23};  // only 5 pixels in
  EXPECT_EQ(runs.index_at_point(&near_edge, &fraction), 5);
  EXPECT_EQ(fraction, 0u);
  RECT on_char = {17, 22, 18, 23};
  EXPECT_EQ(runs.index_at_point(&on_char, &fraction), 2);
  RECT beyond = {300, 22, 301, 23};
  EXPECT_EQ(runs.index_at_point(&beyond, &fraction), 7);
  RECT before = {-30, 0, -20, 5};
  EXPECT_EQ(runs.index_at_point(&before, &fraction), 0);
}

TEST_F(TextRunQueries, WordAtGivesBoundsWithExclusiveEnd) {
  struct WordCase {
    long index;
    int in_word;
    long start;
    long end;
  };
  const WordCase cases[] = {
      {1, 1, 0, 2},   // last character of "ab"
      {2, 0, 2, 3},   // the space
      {4, 1, 3, 5},   // "cd" ends at the gap
      {5, 0, 5, 6},   // the gap: blanks and 0
      {7, 1, 6, 8},   // last character of the list
      {8, 0, 8, 8},   // at the count
      {-1, 0, 0, 0},  // negative
  };
  for (const WordCase& c : cases) {
    long start = -5;
    long end = -5;
    EXPECT_EQ(runs.word_at(c.index, &start, &end), c.in_word) << c.index;
    EXPECT_EQ(start, c.start) << c.index;
    EXPECT_EQ(end, c.end) << c.index;
  }
}

TEST_F(TextRunQueries, CursorAndAreaLookups) {
  EXPECT_EQ(runs.set_cursor_in_area(second, 1), 7);
  EXPECT_EQ(runs.cursor, 7);
  EXPECT_EQ(runs.runs[2].cursor_offset, 1);
  runs.set_cursor(1);
  EXPECT_EQ(runs.runs[2].cursor_offset, -1);
  EXPECT_EQ(runs.runs[0].cursor_offset, 1);
  EXPECT_EQ(runs.set_cursor_in_area(tree.root, 0), 0);  // no run of that area
  long offset = -1;
  EXPECT_EQ(runs.area_at(5, &offset), first);  // the gap gives the text before it
  EXPECT_EQ(offset, 4);
  EXPECT_EQ(runs.area_at(99, &offset), second);  // clamped to the list
  EXPECT_EQ(offset, 1);
  EXPECT_EQ(runs.code_at(-7), static_cast<DWORD>('a'));
  TextRuns empty;
  EXPECT_EQ(empty.area_at(0, &offset), nullptr);
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(empty.char_at(0), &mc_space);
}

TEST_F(TextRunQueries, TextsDifferAndEmptyLines) {
  TextLineTree other_tree;
  Area* word = other_tree.text(u"cd", 0, 0);
  TextRuns other;
  other.build_from_segments(word, word, 2, nullptr);
  ASSERT_EQ(run_codes(other), "cd");
  EXPECT_EQ(TextRuns::texts_differ(&runs, 3, &other, 0, 2), 0);
  EXPECT_EQ(TextRuns::texts_differ(&runs, 0, &other, 0, 2), 1);
  EXPECT_EQ(TextRuns::texts_differ(&runs, 3, nullptr, 0, 2), 1);
  EXPECT_EQ(TextRuns::texts_differ(nullptr, 3, &other, 0, 2), 1);
  EXPECT_EQ(TextRuns::texts_differ(nullptr, 3, nullptr, 0, 2), 0);
  EXPECT_EQ(TextRuns::texts_differ(&runs, 0, &other, 0, 0), 0);
  TextRuns gap_only;
  FocusInfo info;
  gap_only.build_from_line(&info, 1);
  EXPECT_EQ(gap_only.is_empty_line(1, 0), 1);
  EXPECT_EQ(gap_only.is_empty_line(1, 1), 0);
  EXPECT_EQ(runs.is_empty_line(0, 1), 1);
  EXPECT_EQ(runs.is_empty_line(1, 0), 0);
}

TEST_F(TextRunQueries, LocationUnitesTheCharacters) {
  location where = {};
  runs.get_location(&where);
  EXPECT_EQ(where.rectangle.left, 0);
  EXPECT_EQ(where.rectangle.right, 96);
  EXPECT_EQ(where.rectangle.top, 20);
  EXPECT_EQ(where.rectangle.bottom, 30);
  empty_loc(&where);
}

// The location of a line whose characters lie on two rows, overlap, have no width or no
// rectangle covers the pixels of every character's rectangle united one by one, as the
// characters are read with char_at.
TEST_F(TextRunQueries, LocationCoversEachCharacterAsUnitedOneByOne) {
  struct Shape {
    const char* what;
    long index;
    RECT rect;
  };
  const Shape shapes[] = {
      {"a character on the row below", 1, {8, 30, 16, 40}},
      {"a character without width", 3, {24, 20, 24, 30}},
      {"an empty rectangle (the area's stands in)", 4, {0, 0, 0, 0}},
      {"a character overlapping the one before", 7, {84, 18, 92, 28}},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    long inside = 0;
    Area* area = runs.area_at(shape.index, &inside);
    ASSERT_NE(area, nullptr);
    area->text->Get(inside)->rect = shape.rect;
    location one_by_one = {};
    for (long i = 0; i < runs.char_count; ++i) {
      RECT r = runs.char_at(i)->rect;
      if (r.right == r.left && r.bottom > r.top) r.right = r.left + 1;
      if (r.right <= r.left || r.bottom <= r.top) {
        const TextRun& run = runs.runs[runs.run_for_index(i)];
        if (run.own != nullptr || run.area == nullptr) continue;
        r = run.area->loc.rectangle;
      }
      loc_or_rect(&one_by_one, &r);
    }
    location where = {};
    runs.get_location(&where);
    EXPECT_TRUE(loc_equal_loc(&where, &one_by_one));
    EXPECT_TRUE(EqualRect(&where.rectangle, &one_by_one.rectangle));
    EXPECT_EQ(where.region != nullptr, one_by_one.region != nullptr);
    empty_loc(&where);
    empty_loc(&one_by_one);
  }
}

// Runs told to lie along one row are located as their characters one by one, wherever the
// row goes on from the runs before it or starts anew.
TEST(TextRunRows, ARunAlongOneRowIsLocatedAsItsCharactersOneByOne) {
  struct Case {
    const char* what;
    long second_left, second_top;  // where "ef" starts ("ab cd" lies at 0..40 on row 20)
  };
  const Case cases[] = {
      {"after a gap on the same row", 80, 20},
      {"right after the first", 40, 20},
      {"on the row below", 80, 30},
      {"overlapping the first", 36, 20},
      {"left of the first, higher", -20, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextLineTree tree;
    Area* first = tree.text(u"ab cd", 0, 20);
    Area* second = tree.text(u"ef", c.second_left, c.second_top);
    first->text->font = nullptr;
    TextLineTree::line({first, second});
    TextRuns one_by_one;
    one_by_one.build_from_segments(first, tree.root, 2, nullptr);
    TextRuns as_rows;
    as_rows.build_from_segments(first, tree.root, 2, nullptr);
    as_rows.mark_one_row(first);
    as_rows.mark_one_row(second);
    long marked = 0;
    for (long i = 0; i < as_rows.run_count; ++i) {
      bool told = (as_rows.runs[i].flags & RUN_ONE_ROW) != 0;
      EXPECT_EQ(told, as_rows.runs[i].own == nullptr) << i;  // separators are never told
      marked += told ? 1 : 0;
    }
    EXPECT_EQ(2, marked);
    location expected = {}, where = {};
    one_by_one.get_location(&expected);
    as_rows.get_location(&where);
    EXPECT_TRUE(EqualRect(&where.rectangle, &expected.rectangle));
    EXPECT_TRUE(loc_equal_loc(&where, &expected));
    EXPECT_EQ(where.region != nullptr, expected.region != nullptr);
    empty_loc(&where);
    empty_loc(&expected);
  }
}

// Comparisons across several runs, with the stretch starting anywhere in either list, give
// what comparing the codes one by one gives.
TEST_F(TextRunQueries, TextsDifferAcrossRunsAsTheCodesOneByOne) {
  TextLineTree other_tree;
  Area* a = other_tree.text(u"xb cd", 0, 20);
  Area* b = other_tree.text(u"ef", 80, 20);
  a->text->font = nullptr;
  TextLineTree::line({a, b});
  TextRuns other;
  other.build_from_segments(a, other_tree.root, 2, nullptr);
  ASSERT_EQ(run_codes(other), "xb cdgef");
  for (long index = -1; index <= 9; ++index)
    for (long start = -1; start <= 9; ++start)
      for (long count = 0; count <= 9; ++count) {
        int one_by_one = 0;
        for (long k = start; k < start + count; ++k)
          if (runs.code_at(index - start + k) != other.code_at(k)) one_by_one = 1;
        ASSERT_EQ(TextRuns::texts_differ(&runs, index, &other, start, count), one_by_one)
            << index << " " << start << " " << count;
      }
}

// Along one long run, a single changed character is found wherever it lies in the compared
// stretch, and a stretch that leaves it out is the same.
TEST(TextRunComparisons, OneChangedCharacterIsFoundWhereverItLies) {
  const std::u16string line = u"the mill will fill it";
  const long length = static_cast<long>(line.size());
  TextLineTree tree;
  Area* segment = tree.text(line.c_str(), 0, 20);
  TextLineTree::line({segment});
  TextRuns runs;
  runs.build_from_segments(segment, segment, 2, nullptr);
  for (long changed = 0; changed < length; ++changed) {
    SCOPED_TRACE(changed);
    std::u16string other_line = line;
    other_line[changed] = u'#';
    TextLineTree other_tree;
    Area* other_segment = other_tree.text(other_line.c_str(), 0, 20);
    TextLineTree::line({other_segment});
    TextRuns other;
    other.build_from_segments(other_segment, other_segment, 2, nullptr);
    for (long start = 0; start < length; ++start)
      for (long count = 1; start + count <= length; ++count) {
        int expected = changed >= start && changed < start + count ? 1 : 0;
        ASSERT_EQ(expected, TextRuns::texts_differ(&runs, start, &other, start, count)) << start << " " << count;
      }
  }
}

// A run whose text is stored right to left is read from its last stored character: the
// comparison and the location follow the reading order as char_at gives it.
TEST_F(TextRunQueries, ARightToLeftTextIsComparedAndLocatedInReadingOrder) {
  second->text->direction = MSTRING_RIGHT_TO_LEFT;
  second->text->Get(0)->rect = {80, 20, 88, 30};
  second->text->Get(1)->rect = {88, 30, 96, 40};  // on the row below: the location tells
  ASSERT_EQ(run_codes(runs), "ab cdgfe");
  TextLineTree other_tree;
  Area* a = other_tree.text(u"ab cd", 0, 20);
  Area* b = other_tree.text(u"fe", 80, 20);
  a->text->font = nullptr;
  TextLineTree::line({a, b});
  TextRuns other;
  other.build_from_segments(a, other_tree.root, 2, nullptr);
  ASSERT_EQ(run_codes(other), "ab cdgfe");
  EXPECT_EQ(TextRuns::texts_differ(&runs, 0, &other, 0, 8), 0);
  for (long start = 0; start < 8; ++start)
    for (long count = 1; start + count <= 8; ++count) {
      int one_by_one = 0;
      for (long k = start; k < start + count; ++k)
        if (runs.code_at(k + 1) != other.code_at(k)) one_by_one = 1;
      ASSERT_EQ(TextRuns::texts_differ(&runs, start + 1, &other, start, count), one_by_one) << start << " " << count;
    }
  location one_by_one = {};
  for (long i = 0; i < runs.char_count; ++i) {
    RECT r = runs.char_at(i)->rect;
    if (r.right <= r.left || r.bottom <= r.top) r = runs.runs[runs.run_for_index(i)].area->loc.rectangle;
    loc_or_rect(&one_by_one, &r);
  }
  location where = {};
  runs.get_location(&where);
  EXPECT_TRUE(loc_equal_loc(&where, &one_by_one));
  EXPECT_EQ(where.rectangle.bottom, 40);
  empty_loc(&where);
  empty_loc(&one_by_one);
}

class SpokenRuns : public TextRunQueries {
 protected:
  void TearDown() override {
    release_reader_situations();
    set_stretch_serial(0);
  }
};

TEST_F(SpokenRuns, EndMinusOneSpeaksUpToTheCount) {
  UString out;
  EXPECT_NE(say_text_runs(&runs, &out, &default_style_levels[STYLE_TEXT], 0, -1, 0, nullptr, 0), 0);
  EXPECT_EQ(spoken_text(out), "ab cdef");
  UString part;
  say_text_runs(&runs, &part, &default_style_levels[STYLE_TEXT], -3, 2, 0, nullptr, 0);
  EXPECT_EQ(spoken_text(part), "ab");
  UString beyond;
  say_text_runs(&runs, &beyond, &default_style_levels[STYLE_TEXT], 6, 99, 0, nullptr, 0);
  EXPECT_EQ(spoken_text(beyond), "ef");
  EXPECT_NE(beyond.pending_flags & PENDING_TEXT_RUNS, 0u);
}

TEST_F(SpokenRuns, RegionsCarryTheirSerialsAndSerialSkipsZero) {
  ReaderSituation situation(nullptr, 1);
  set_stretch_serial(0xFFFFFFFF);
  UString out;
  say_text_runs(&runs, &out, &default_style_levels[STYLE_TEXT], 3, 6, 0, &situation, 0);
  say_text_runs(&runs, &out, &default_style_levels[STYLE_TEXT], 6, -1, 0, &situation, 0);
  auto* word = static_cast<SpokenWordRegion*>(word_regions(&situation)->first);
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->index_mark, 1u);  // wrapped past 0
  EXPECT_EQ(word->stretch_start, 3);
  EXPECT_EQ(word->first_index, 0);
  EXPECT_EQ(word->loc.rectangle.left, 24);  // "cd"
  EXPECT_EQ(word->loc.rectangle.right, 40);
  EXPECT_EQ(word->flags & WORD_REGION_ORDINARY_END, WORD_REGION_ORDINARY_END);
  auto* next = static_cast<SpokenWordRegion*>(word->next);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->index_mark, 2u);
  EXPECT_EQ(next->first_index, 6);
  EXPECT_EQ(next->loc.rectangle.left, 80);
  // The later stretch ending at an ordinary character takes the text-runs mark from the
  // earlier one.
  EXPECT_EQ(word->flags & WORD_REGION_TEXT_RUNS, 0u);
  EXPECT_NE(next->flags & WORD_REGION_TEXT_RUNS, 0u);
  auto* line = static_cast<SpokenLineRegion*>(line_regions(&situation)->first);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->use_count, 1u);
  EXPECT_EQ(line->loc.rectangle.right, 96);
  // The blocks spoken carry the stretches' marks.
  out.flush();
  ASSERT_GE(out.block_count, 2u);
  EXPECT_EQ(out.block(0)->index_mark, 1u);
  EXPECT_EQ(out.block(out.block_count - 1)->index_mark, 2u);
  EXPECT_EQ(spoken_text(out), "cdef");
}

// A line whose first word ends in a mark ("ab, cd", the comma said silently by the voice): a
// continuous reading leaves the blocks after that word for its own later start; any other
// reading (a move's line, a key that says the line) has the utterance spoken whole when
// rendered, or it is queued and never heard.
DWORD comma_is_punctuation(DWORD code) { return code == u',' ? 2 : 0; }

class SpokenRunsWithTables : public CharTableFiles {
 protected:
  void SetUp() override {
    write_table("Chr00044.udt", make_char_table(small_table_entries()));
    reader_char_tables = &set;
    synth_links.synth_char_class = comma_is_punctuation;
    // The table is taken as the levels are applied, as the program does before it speaks.
    installed.table.apply_levels(default_style_levels[STYLE_TEXT], DEFAULT_LANGUAGE);
  }
  void TearDown() override {
    release_reader_situations();
    set_stretch_serial(0);
    CharTableFiles::TearDown();
  }
  InstalledReaderTables installed;
  CharTableSet set{u"\\Lang", choose_reading_kind};
};

TEST_F(SpokenRunsWithTables, OnlyAContinuousReadingLeavesBlocksForALaterStart) {
  TextLineTree tree;
  Area* line = tree.text(u"ab, cd", 0, 20);
  TextLineTree::line({line});
  TextRuns runs;
  runs.build_from_segments(line, tree.root, 2, nullptr);
  ASSERT_EQ(run_codes(runs), "ab, cd");
  const struct {
    const char* reading;
    DWORD mode_flags;
    bool waits;
  } cases[] = {{"a one-off reading", 0, false}, {"a document reading", MODE_DOCUMENT_READ, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reading);
    ReaderSituation situation(nullptr, 1);
    situation.mode_flags |= c.mode_flags;
    UString out;
    say_text_runs(&runs, &out, &default_style_levels[STYLE_TEXT], 0, -1, 0, &situation, 0);
    out.flush();
    ASSERT_NE(out.block_count, 0u);
    bool any_waits = false;
    for (DWORD b = 0; b < out.block_count; ++b) any_waits |= (out.block(b)->flags & BLOCK_START_EARLY) != 0;
    EXPECT_EQ(any_waits, c.waits);
    release_reader_situations();
  }
}

TEST_F(SpokenRuns, MissingPositionIsNoted) {
  ReaderSituation situation(nullptr, 1);
  first->text->Get(0)->rect = {};
  UString out;
  say_text_runs(&runs, &out, &default_style_levels[STYLE_TEXT], 0, 2, 0, &situation, 0);
  auto* line = static_cast<SpokenLineRegion*>(line_regions(&situation)->first);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->position_missing, 1u);
}

}  // namespace

namespace {

int embedded_calls = 0;
Area* embedded_area = nullptr;
void speak_embedded(UString* out, Area* area, DWORD flags, DWORD state) {
  ++embedded_calls;
  embedded_area = area;
  EXPECT_EQ(flags, 8u);
  EXPECT_EQ(state, 255u);
  out->add_text(u"field", 0);
}

// The codes of every item spoken, block by block.
std::vector<DWORD> spoken_codes(UString& out) {
  out.flush();
  std::vector<DWORD> codes;
  for (DWORD b = 0; b < out.block_count; ++b)
    for (DWORD i = 0; i < out.block(b)->count; ++i) codes.push_back(out.block(b)->item(i)->code);
  return codes;
}

TEST_F(TextRunModes, GroupEdgesAndEmbeddedAreasAreSpoken) {
  GroupLine line;
  verbosity_entry_of_area(line.group)->control = 1;
  TextRuns runs;
  runs.build_from_segments(line.before, line.pane, 3, nullptr);
  ASSERT_EQ(run_codes(runs), "gag[bcg]gdg");
  UString out;
  EXPECT_NE(say_text_runs(&runs, &out, &default_style_levels[STYLE_TEXT], 3, 8, 0, nullptr, 0), 0);
  std::vector<DWORD> codes = spoken_codes(out);
  ASSERT_GE(codes.size(), 4u);
  EXPECT_EQ(codes[0], static_cast<DWORD>(RUN_GROUP_START));
  EXPECT_NE(std::find(codes.begin(), codes.end(), static_cast<DWORD>(RUN_GROUP_END)), codes.end());
  EXPECT_EQ(spoken_text(out), "bc");

  TextLineTree tree;
  Area* label = tree.text(u"Name", 0, 20);
  Area* field = tree.area(EDIT, {32, 15, 100, 35});
  field->labels_before = label;
  TextLineTree::line({label, field});
  TextRuns labelled;
  labelled.build_from_segments(label, tree.root, 2, nullptr);
  set_embedded_area_speaker(speak_embedded);
  UString said;
  EXPECT_NE(say_text_runs(&labelled, &said, &default_style_levels[STYLE_TEXT], 0, -1, 0, nullptr, 0),
            0);
  set_embedded_area_speaker(nullptr);
  EXPECT_EQ(embedded_calls, 1);
  EXPECT_EQ(embedded_area, field);
  EXPECT_EQ(spoken_text(said), "Namefield");
}

}  // namespace
