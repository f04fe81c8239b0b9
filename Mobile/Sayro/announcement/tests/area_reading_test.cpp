// Reading of areas: the style of a text area from its surroundings, the separators between the
// segments of a line, label chains and their depth, label links that lead back, and the text
// filter rules with their connectives and the right-to-left script switches.
#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <string>
#include <vector>

#include "area.h"
#include "area_reading.h"
#include "area_reading_links.h"
#include "focus.h"
#include "heap_strings.h"
#include "language_prompts.h"
#include "link_orders.h"
#include "mstring.h"
#include "qvl_pro_s.h"
#include "reader_levels.h"
#include "reader_pools.h"
#include "reader_situation.h"
#include "reading_fixture.h"
#include "situation.h"
#include "text_filter.h"
#include "link_orders.h"
#include "utterance.h"

// What an utterance holds: its characters, with | for a line break, _ for a space item and
// # for a group end.
std::string spoken_codes(UString& u) {
  u.flush();
  std::string out;
  for (DWORD b = 0; b < u.block_count; ++b) {
    const ItemBlock* block = u.block(b);
    for (DWORD i = 0; i < block->count; ++i) {
      DWORD code = block->items[i]->code;
      if (code == SEPARATOR_LINE_BREAK) out += '|';
      else if (code == SEPARATOR_SPACE) out += '_';
      else if (code == SEPARATOR_GROUP_END) out += '#';
      else if (code < 128) out += static_cast<char>(code);
    }
  }
  return out;
}

class AreaReading : public MadeAreas {
 protected:
  // Segments of one line in order 0.
  static void line_of(std::vector<Area*> segments) {
    for (size_t i = 0; i < segments.size(); ++i) {
      AREA_LINK& link = segments[i]->links[0];
      link.line_start = segments[0];
      link.link_flags = i == 0 ? LINK_STARTS_LINE : 0;
      link.next = i + 1 < segments.size() ? segments[i + 1] : nullptr;
    }
  }
};

TEST_F(AreaReading, TheStyleComesFromTheNearestAncestorThatDecides) {
  struct Case {
    std::vector<AREA_TYPE> ancestors;  // outermost first
    DWORD style;
  } cases[] = {
      {{TABLE, LINK}, STYLE_HYPERTEXT},
      {{LINK, TABLE}, STYLE_CONTROLS},
      {{EDIT, CONTAINER, WORKSPACE}, STYLE_TEXT},
      {{MENU, ITEM}, STYLE_MENU},
      {{WINDOW, TEXT}, STYLE_LABEL},
      {{CONTAINER, WORKSPACE}, STYLE_AUTO},
  };
  for (const Case& c : cases) {
    Area* parent = nullptr;
    for (AREA_TYPE type : c.ancestors) parent = make(type, parent);
    Area* text = make(TEXT, parent, {0, 0, 30, 10}, u"abc");
    EXPECT_EQ(style_from_ancestors(text), c.style);
    UString u;
    EXPECT_NE(speak_text_area(text, &u, nullptr, nullptr), 0);
    u.flush();
    ASSERT_EQ(u.block_count, 1u);
    EXPECT_EQ(u.block(0)->record.style, c.style);
    EXPECT_EQ(spoken_codes(u), "abc");
  }
}

TEST_F(AreaReading, AGivenStyleIsKeptAndADisjointLocationSaysNothing) {
  Area* table = make(TABLE, nullptr);
  Area* text = make(TEXT, table, {0, 0, 30, 10}, u"abc");
  UString u;
  speak_text_area(text, &u, nullptr, &label_levels);
  u.flush();
  ASSERT_EQ(u.block_count, 1u);
  EXPECT_EQ(u.block(0)->record.style, static_cast<DWORD>(STYLE_LABEL));
  location far = {{200, 200, 300, 300}, nullptr};
  UString none;
  EXPECT_EQ(speak_text_area(text, &none, &far, nullptr), 0);
  EXPECT_EQ(spoken_codes(none), "");
}

TEST_F(AreaReading, SegmentsOfALineGetSpacesLineBreaksOrNothing) {
  Area* window = make(WINDOW, nullptr);
  Area* a = make(TEXT, window, {0, 0, 10, 10}, u"a");
  Area* b = make(TEXT, window, {10, 0, 20, 10}, u"b");   // touches a
  Area* c = make(TEXT, window, {15, 0, 25, 10}, u"c");   // overlaps b
  Area* d = make(TEXT, window, {30, 0, 40, 10}, u"d");   // a gap
  Area* e = make(TEXT, window, {41, 0, 50, 10}, u"e");   // one pixel, continued
  Area* f = make(TEXT, window, {51, 0, 60, 10}, u"f");   // one pixel, not continued
  e->flags2 |= 0x80000000;
  line_of({a, b, c, d, e, f});
  UString u;
  EXPECT_NE(speak_line_segments(a, &u, 0, nullptr, nullptr), 0);
  EXPECT_EQ(spoken_codes(u), "ab|c_de_f");
}

// Segments apart on a line are one block for the synthesiser, the space between them inside it;
// a line break stays an item of its own, and a record with a level row of its own (characters
// read one by one) keeps each segment and space apart.
TEST_F(AreaReading, SegmentsApartOnALineAreOneBlockWithTheSpaceInside) {
  Area* window = make(WINDOW, nullptr);
  Area* time = make(TEXT, window, {0, 0, 30, 10}, u"12:30");
  Area* subject = make(TEXT, window, {40, 0, 90, 10}, u"Lunch");
  Area* below = make(TEXT, window, {20, 0, 50, 10}, u"x");  // overlaps the subject: a line break
  line_of({time, subject, below});
  UString u;
  EXPECT_NE(speak_line_segments(time, &u, 0, nullptr, nullptr), 0);
  u.flush();
  ASSERT_EQ(u.block_count, 3u);
  EXPECT_EQ(u.block(0)->count, 11u);  // "12:30", the space, "Lunch"
  EXPECT_EQ(u.block(0)->item(5)->code, SEPARATOR_SPACE);
  EXPECT_EQ(spoken_codes(u), "12:30_Lunch|x");

  UString apart;
  line_of({time, subject});
  EXPECT_NE(speak_line_segments(time, &apart, 0, nullptr, &char_levels), 0);
  apart.flush();
  EXPECT_EQ(apart.block_count, 3u);
  EXPECT_EQ(spoken_codes(apart), "12:30_Lunch");
}

TEST_F(AreaReading, ALabelChainAtDepthOneStopsAtTheEndOfItsObject) {
  Area* window = make(WINDOW, nullptr);
  Area* holder = make(CONTAINER, window);
  Area* first = make(TEXT, holder, {0, 0, 10, 10}, u"a");
  Area* second = make(TEXT, holder, {0, 10, 10, 20}, u"b");
  Area* other = make(TEXT, holder, {0, 30, 10, 40}, u"c");
  // Order 1: lines a and b make one object, c another.
  for (Area* line : {first, second, other}) line->links[ORDER_COLUMNS].link_flags = LINK_STARTS_LINE;
  first->links[ORDER_COLUMNS].line_start = first;
  second->links[ORDER_COLUMNS].line_start = first;
  other->links[ORDER_COLUMNS].line_start = other;
  first->links[ORDER_COLUMNS].next = second;
  second->links[ORDER_COLUMNS].next = other;
  first->links[0].next = second;
  second->links[0].next = other;

  UString direct;
  EXPECT_NE(speak_label_chain(first, &direct, nullptr, nullptr), 0);
  EXPECT_EQ(spoken_codes(direct), "ab");

  // Reached through a member in order 1, the chain is nested and goes on into the next object.
  holder->links[ORDER_COLUMNS].first_child = first;
  UString nested;
  EXPECT_NE(speak_label_chain(holder, &nested, nullptr, nullptr), 0);
  EXPECT_EQ(spoken_codes(nested), "abc");
}

TEST_F(AreaReading, LabelLinksThatLeadBackEndTheWalk) {
  Area* window = make(WINDOW, nullptr);
  Area* button = make(BUTTON, window, {0, 0, 50, 10});
  Area* first = make(TEXT, window, {60, 0, 70, 10}, u"x");
  Area* second = make(TEXT, window, {80, 0, 90, 10}, u"y");
  button->labels_before = first;
  first->labels_before = second;
  second->labels_before = first;  // a cycle of two label links
  UString u;
  EXPECT_NE(speak_area_link(button, nullptr, &u, 1, nullptr, 0), 0);
  EXPECT_EQ(spoken_codes(u), "xy");

  // A text linked to itself speaks its own text; with text-only and kind 0 it says nothing.
  first->labels_before = first;
  UString own;
  EXPECT_NE(speak_area_link(first, nullptr, &own, 1, nullptr, 0), 0);
  EXPECT_EQ(spoken_codes(own), "x");
  UString text_only;
  EXPECT_EQ(speak_area_link(first, nullptr, &text_only, 1, nullptr, 1), 0);
  // A cell says nothing through its links.
  Area* cell = make(CELL, window);
  cell->labels_before = second;
  UString from_cell;
  EXPECT_EQ(speak_area_link(cell, nullptr, &from_cell, 1, nullptr, 0), 0);
}

TEST_F(AreaReading, ASilentAreaSaysNothing) {
  Area* window = make(WINDOW, nullptr);
  Area* label = make(TEXT, window, {60, 0, 70, 10}, u"k");
  UString spoken_before;
  EXPECT_NE(speak_area_contents(label, nullptr, &spoken_before, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(spoken_codes(spoken_before), "k");
  label->flags |= AREA_FLAG_SILENT;
  UString silent;
  EXPECT_EQ(speak_area_contents(label, nullptr, &silent, 0, nullptr, nullptr, 0), 0);
  EXPECT_EQ(spoken_codes(silent), "");
}

// Whether a row's reading can be learnt from a dry run: only text members without label links,
// in the order the reading takes.
TEST_F(AreaReading, OnlyTextMembersWithoutLabelLinksAreReadDry) {
  Area* window = make(WINDOW, nullptr);
  Area* row = make(ITEM, window, {0, 0, 100, 10});
  Area* name = make(TEXT, row, {0, 0, 50, 10}, u"Anna");
  Area* other = make(TEXT, row, {50, 0, 100, 10}, u"Dunn");
  struct Case {
    const char* name;
    AREA_TYPE other_type;
    bool label_before;
    bool label_after;
    bool dry;
  } cases[] = {
      {"two texts", TEXT, false, false, true},
      {"a text with its own label", TEXT, true, false, false},
      {"a text with a label after it", TEXT, false, true, false},
      {"a button beside the text", BUTTON, false, false, false},
      {"a group beside the text", CONTAINER, false, false, false},
  };
  for (int order = 0; order < 4; ++order) {
    row->links[order].first_child = name;
    name->links[order].next = other;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    other->SetType(c.other_type);
    other->labels_before = c.label_before ? name : nullptr;
    other->labels_after = c.label_after ? name : nullptr;
    EXPECT_EQ(members_only_text(row, 0), c.dry);
  }
  other->labels_before = other->labels_after = nullptr;
  EXPECT_TRUE(members_only_text(make(ITEM, window), 0)) << "a row without members";
}

// ---- Text filter rules ----

MCHAR character(DWORD code, BYTE underline = 1, BYTE meaning = 0, unsigned long long flags = 0) {
  MCHAR c = default_mchar;
  c.code = code;
  c.underline = underline;
  c.meaning = meaning;
  c.meaning_flags = flags;
  return c;
}

struct RuleSpec {
  DWORD flags;  // negate bit and connective
  BYTE underline = FILTER_ANY;
  BYTE meaning = FILTER_ANY;
};

int run_chain(const std::vector<RuleSpec>& specs, const MCHAR& c) {
  List2* head = nullptr;
  List2* tail = nullptr;
  std::vector<TextFilterRule*> rules;
  for (const RuleSpec& spec : specs) {
    auto* rule = new TextFilterRule(&head, &tail);
    rule->filter.flags = spec.flags;
    rule->filter.underline = spec.underline;
    rule->filter.meaning = spec.meaning;
    rules.push_back(rule);
  }
  int result = match_attribute_rules(head, &c);
  for (TextFilterRule* rule : rules) delete rule;
  return result;
}

class TextFilters : public ::testing::Test {
 protected:
  void SetUp() override { is_rtl = 0; }
  void TearDown() override { is_rtl = 0; }

  // A rule that lets only underlined characters (underline 2) through, matched by the reader's
  // attribute rules.
  struct UnderlinedOnly {
    List2* head = nullptr;
    List2* tail = nullptr;
    TextFilterRule rule{&head, &tail};
    UnderlinedOnly() {
      block_links.match_attribute_rules = match_attribute_rules;
      rule.filter.underline = 2;
      rule.filter.flags = 4;
    }
  };
};

TEST_F(TextFilters, RuleChainsAsOneTable) {
  const MCHAR plain = character('a', 1);
  const MCHAR underlined = character('a', 2);
  constexpr BYTE U = 2;  // a rule that passes underlined characters only
  struct Case {
    const char* what;
    std::vector<RuleSpec> rules;
    const MCHAR* c;
    int expected;
  } cases[] = {
      {"no rule", {}, &plain, 1},
      {"new rule accepts all", {{0}}, &plain, 1},
      {"underline, connective 4, underlined", {{4, U}}, &underlined, 1},
      {"underline, connective 4, plain", {{4, U}}, &plain, 0},
      {"negated, underlined", {{4 | FILTER_NEGATE, U}}, &underlined, 0},
      {"negated, plain", {{4 | FILTER_NEGATE, U}}, &plain, 1},
      {"255 passes", {{0, FILTER_ANY}}, &plain, 1},
      {"128 passes a byte of 2", {{0, FILTER_SET}}, &underlined, 1},
      {"128 fails a byte of 1", {{0, FILTER_SET}}, &plain, 0},
      // After a match: 2 evaluates the next rule, 4 ends with 1, 0 and 6 skip the next rule.
      {"match, 2: next decides", {{2, U}, {4, 5}}, &underlined, 0},
      {"match, 4: ends with 1", {{4, U}, {4, 5}}, &underlined, 1},
      {"match, 0: skips the next", {{0, U}, {4, 5}}, &underlined, 1},
      {"match, 6: skips the next", {{6, U}, {4, 5}}, &underlined, 1},
      {"match, 0: skipped rule's 2 goes on", {{0, U}, {2, 5}, {4, 7}}, &underlined, 0},
      // After a failure: 0 evaluates the next rule, 4 ends with 0, 2 and 6 skip it.
      {"failure, 0: next decides", {{0, U}, {4}}, &plain, 1},
      {"failure, 4: ends with 0", {{4, U}, {4}}, &plain, 0},
      {"failure, 2: skips the next", {{2, U}, {4}}, &plain, 0},
      {"failure, 6: skips the next", {{6, U}, {4}}, &plain, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(run_chain(c.rules, *c.c), c.expected) << c.what;
}

TEST_F(TextFilters, MeaningValuesNameABitOrTheMeaningByte) {
  struct Case {
    BYTE rule;
    BYTE meaning;
    unsigned long long flags;
    int expected;
  } cases[] = {
      {128, 2, 0, 1}, {128, 1, 0, 0}, {1, 0, 0x1, 1}, {1, 0, 0x2, 0},
      {64, 0, 1ull << 63, 1}, {65, 65, 0, 1}, {65, 66, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run_chain({{0, FILTER_ANY, c.rule}}, character('a', 1, c.meaning, c.flags)),
              c.expected)
        << int(c.rule);
}

TEST_F(TextFilters, RightToLeftScriptsPassOnlyWithTheirSwitch) {
  struct Case {
    DWORD code;
    bool arabic;
    bool hebrew;
  } cases[] = {
      {0x600, false, false}, {0x601, true, false},  {0x6FF, true, false}, {0x700, false, false},
      {0xFB50, false, false}, {0xFB51, true, false}, {0xFDFF, true, false}, {0xFE00, false, false},
      {0xFE70, false, false}, {0xFE71, true, false}, {0xFEFF, true, false}, {0xFF00, false, false},
      {0x590, false, false}, {0x591, false, true},  {0x5FF, false, true},
      {0xFB1D, false, false}, {0xFB1E, false, true}, {0xFB4F, false, true},
  };
  for (const Case& c : cases) {
    bool script = c.arabic || c.hebrew;
    is_rtl = 0;
    EXPECT_EQ(run_chain({}, character(c.code)), script ? 0 : 1) << std::hex << c.code;
    EXPECT_EQ(run_chain({{0}}, character(c.code)), script ? 0 : 1) << std::hex << c.code;
    is_rtl = 1;
    EXPECT_EQ(run_chain({}, character(c.code)), 1) << std::hex << c.code;
  }
}

TEST_F(TextFilters, AnUtteranceDropsWhatItsRulesReject) {
  InstalledReaderTables installed;
  UnderlinedOnly underlined;
  UString u;
  u.add_char_filter(&underlined.rule);
  for (auto [code, underline] : {std::pair<DWORD, BYTE>{'a', 2}, {'b', 1}, {'c', 2}}) {
    MCHAR c = character(code, underline);
    u.add_mchar(&c, &text_levels, 0, 0, 0);
  }
  EXPECT_EQ(spoken_codes(u), "ac");
}

// A dry run answers every add as a full run does (what the rules reject counts as not said) and
// makes no block of the characters.
TEST_F(TextFilters, ADryRunAnswersAsAFullRunAndMakesNoBlock) {
  InstalledReaderTables installed;
  UnderlinedOnly underlined;
  struct Case {
    const char* name;
    std::vector<BYTE> underlines;  // one character a byte
    int said;
    const char* kept;  // by the full run
  } cases[] = {
      {"every character passes", {2, 2}, 1, "aa"},
      {"one of three passes", {1, 2, 1}, 1, "a"},
      {"every character is rejected", {1, 1}, 0, ""},
      {"no character", {}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UString full, dry;
    dry.dry_run = true;
    for (UString* u : {&full, &dry}) {
      u->add_char_filter(&underlined.rule);
      int said = 0;
      for (BYTE underline : c.underlines) {
        MCHAR a = character('a', underline);
        said |= u->add_mchar(&a, &text_levels, 0, 0, 0);
      }
      u->flush();
      underlined.rule.disconnect();
      EXPECT_EQ(said, c.said) << (u == &dry ? "dry" : "full");
    }
    EXPECT_EQ(spoken_codes(full), c.kept);
    EXPECT_EQ(dry.block_count, 0u);
  }
}

// ---- Members ----

class MemberWalks : public AreaReading {
 protected:
  // Members of a parent in order 0.
  static void members_of(Area* parent, std::vector<Area*> members) {
    parent->links[0].first_child = members.empty() ? nullptr : members[0];
    for (size_t i = 0; i < members.size(); ++i) {
      members[i]->links[0].next = i + 1 < members.size() ? members[i + 1] : nullptr;
      members[i]->links[0].link_flags = LINK_STARTS_LINE;
      members[i]->links[0].line_start = members[i];
      members[i]->links[ORDER_COLUMNS].link_flags = LINK_STARTS_LINE;
    }
  }
  std::string walk(Area* parent, ReaderSituation* situation = nullptr) {
    UString u;
    speak_area_members(parent, situation, parent->links[0].first_child, nullptr, &u, 0, 0,
                       nullptr, nullptr, 0);
    return spoken_codes(u);
  }
  // A window: a vertical group of "a" over "b" (read by segments), then "c" below it.
  Area* window_with_vertical_group() {
    Area* window = make(WINDOW, nullptr, {0, 0, 200, 100});
    Area* group = make(CONTAINER, window, {0, 0, 100, 40});
    group->flags |= AREA_FLAG_VGROUP;
    group->states[static_cast<int>(AREA_STATE::sort)] = 2;
    Area* a = make(TEXT, group, {0, 0, 20, 10}, u"a");
    Area* b = make(TEXT, group, {0, 20, 20, 30}, u"b");
    Area* c = make(TEXT, window, {0, 50, 20, 60}, u"c");
    members_of(window, {group, c});
    members_of(group, {a, b});
    return window;
  }
  // A form: the text "n" labels the button after it, then the text "z".
  Area* labelled_form() {
    Area* form = make(WINDOW, nullptr, {0, 0, 200, 100});
    Area* label = make(TEXT, form, {0, 0, 20, 10}, u"n");
    Area* button = make(BUTTON, form, {30, 0, 60, 10});
    Area* after = make(TEXT, form, {70, 0, 90, 10}, u"z");
    label->labelled_control = button;
    button->labels_before = label;
    members_of(form, {label, button, after});
    return form;
  }
};

// A focus of a given compare type whose label-mode word is set.
class WordFocus : public Focus {
 public:
  WordFocus(DWORD compare_type, long word)
      : Focus(0ul, static_cast<LIST3*>(nullptr)), compare_type(compare_type) {
    reserved1 = word;
  }
  int match(FocusRule*, location*) override { return 0; }
  int Compare(Focus*) override { return 0; }
  DWORD CompareType() override { return compare_type; }
  DWORD compare_type;
};

TEST_F(MemberWalks, AVerticalGroupIsSpokenOncePerOuterWalk) {
  Area* window = window_with_vertical_group();
  Area* group = window->first_child_area();
  EXPECT_EQ(walk(window), "a|bc");
  EXPECT_NE(group->flags & AREA_FLAG_GROUP_SPOKEN, 0u);
  // The next outer walk clears the marks and speaks the group again, once.
  EXPECT_EQ(walk(window), "a|bc");
}

TEST_F(MemberWalks, AMemberIsReadWithItsLabelAndTheLabelIsNotReadTwice) {
  EXPECT_EQ(walk(labelled_form()), "n#z");
}

// Only a document cursor (compare type 6) reads at its own level: above level 0 a vertical
// group is read as an object and a label as a text of its own (not as the button's label).
TEST_F(MemberWalks, ADocumentCursorReadsAtItsOwnLevel) {
  struct Case {
    const char* name;
    DWORD compare_type;
    long word;
    const char* group_walk;
    const char* label_walk;
  };
  const Case cases[] = {
      {"a physical focus", 0, -1, "a|bc", "n#z"},
      {"a control reader in label mode 1", 100, 1, "a|bc", "n#z"},
      {"a document cursor on objects", 6, 0, "a|bc", "n#z"},
      {"a document cursor on lines", 6, 1, "a|b#c", "n|z"},
      {"a document cursor on characters", 6, 2, "a|b#c", "n|z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Area* window = window_with_vertical_group();
    Area* form = labelled_form();
    WordFocus focus(c.compare_type, c.word);
    ReaderSituation situation(nullptr, 1);
    situation.current_info.focus = &focus;
    EXPECT_EQ(walk(window, &situation), c.group_walk);
    EXPECT_EQ(walk(form, &situation), c.label_walk);
    situation.current_info.focus = nullptr;
  }
}

TEST_F(MemberWalks, DeepWalksEndAtTheDepthLimit) {
  // Nested containers with a text at the bottom: the walk goes 16 levels deep, no further.
  for (int levels : {READING_DEPTH_LIMIT - 1, READING_DEPTH_LIMIT}) {
    Area* top = make(WINDOW, nullptr, {0, 0, 200, 100});
    Area* parent = top;
    for (int depth = 0; depth < levels; ++depth) {
      Area* child = make(CONTAINER, parent, {0, 0, 100, 50});
      child->states[static_cast<int>(AREA_STATE::sort)] = 2;  // read by segments
      members_of(parent, {child});
      parent = child;
    }
    members_of(parent, {make(TEXT, parent, {0, 0, 10, 10}, u"t")});
    // Each object that said something ends its group of speech.
    std::string deepest = "t" + std::string(static_cast<size_t>(levels), '#');
    EXPECT_EQ(walk(top), levels < READING_DEPTH_LIMIT ? deepest : "") << levels;
  }
}

// ---- The links the reading installs ----

TEST_F(AreaReading, TheSpokenTextOfAnAreaAndTheTextComparison) {
  Area* window = make(WINDOW, nullptr, {0, 0, 200, 100});
  Area* first = make(TEXT, window, {0, 0, 30, 10}, u"Inbox");
  Area* same = make(TEXT, window, {0, 20, 30, 30}, u"Inbox");
  Area* other = make(TEXT, window, {0, 40, 30, 50}, u"Sent");
  Area* empty = make(TEXT, window, {0, 60, 30, 70});
  WCHAR* text = area_spoken_text(first);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"Inbox");
  DeleteString(&text);
  EXPECT_EQ(area_spoken_text(empty), nullptr);
  EXPECT_EQ(area_spoken_text(nullptr), nullptr);
  EXPECT_EQ(areas_speak_alike(first, same), 1);
  EXPECT_EQ(areas_speak_alike(first, other), 0);
}
