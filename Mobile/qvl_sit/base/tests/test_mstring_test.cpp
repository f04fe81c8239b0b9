// Patterns of attributed characters: building them from texts and pattern text, growing,
// combining and deleting characters, comparing, and matching texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heap_strings.h"
#include "mstring.h"
#include "test_mstring.h"

namespace {

// A pattern of codes ('?', '*', '[', ']', '-' as pattern codes) with one attribute model.
TEST_MSTRING* pattern_of(const char16_t* codes, DWORD flags, TEST_MCHAR model = default_test_mchar) {
  TEST_MSTRING* pattern = new TEST_MSTRING();
  pattern->flags = flags;
  for (int i = 0; codes[i] != 0; ++i) pattern->insert(pattern->count, 1, &codes[i], &model);
  return pattern;
}

MSTRING* text_of(const char16_t* text, BYTE underline = STYLE_UNKNOWN) {
  MSTRING* out = new MSTRING(0);
  out->Append(text);
  for (int i = 0; i < out->length; ++i) out->text[i].underline = underline;
  return out;
}

struct MatchCase {
  const char16_t* pattern;
  const char16_t* text;
  int matches;
};

TEST(TestMstring, PatternCodesMatchOneCharacterRunsSetsAndRanges) {
  const MatchCase cases[] = {
      {u"a?c", u"abc", 1},  {u"a?c", u"axc", 1},  {u"a?c", u"ac", 0},   {u"a?c", u"abcd", 0},
      {u"a*", u"a", 1},     {u"a*", u"ab", 1},    {u"a*", u"abc", 1},   {u"a*", u"b", 0},
      {u"*c", u"abc", 1},   {u"*b*", u"abc", 1},  {u"*", u"", 1},       {u"", u"", 1},
      {u"", u"a", 0},       {u"abc", u"abc", 1},  {u"abc", u"abd", 0},
      {u"[a-z]", u"m", 1},  {u"[a-z]", u"a", 1},  {u"[a-z]", u"z", 1},  {u"[a-z]", u"A", 0},
      {u"[a-z]", u"", 0},   {u"[a-z]", u"mm", 0}, {u"[xy]", u"x", 1},   {u"[xy]", u"y", 1},
      {u"[xy]", u"z", 0},   {u"[xy]b", u"yb", 1}, {u"[a-", u"b", 0},    {u"[a-]", u"b", 0},
      {u"[xy", u"z", 0},    {u"[-z]", u"a", 1},   {u"[a-cx]", u"x", 1}, {u"[a-cx]", u"d", 0},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern))
                                    << " text " << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    TEST_MSTRING* pattern = pattern_of(c.pattern, 0);
    MSTRING* text = text_of(c.text);
    EXPECT_EQ(pattern->match(text), c.matches);
    delete pattern;
    delete text;
  }
}

TEST(TestMstring, UnderlineTestRequiresTheUnderlineState) {
  TEST_MCHAR underlined = default_test_mchar;
  underlined.underline = STYLE_ON;
  TEST_MSTRING* pattern = pattern_of(u"ab", TEST_UNDERLINE, underlined);
  MSTRING* plain = text_of(u"ab", STYLE_OFF);
  MSTRING* marked = text_of(u"ab", STYLE_ON);
  EXPECT_EQ(pattern->match(plain), 0);
  EXPECT_EQ(pattern->match(marked), 1);
  pattern->flags = 0;
  EXPECT_EQ(pattern->match(plain), 1);
  pattern->flags = TEST_UNDERLINE;
  pattern->chars[0].underline = 0;
  pattern->chars[1].underline = 0;
  EXPECT_EQ(pattern->match(plain), 1);
  delete pattern;
  delete plain;
  delete marked;
}

TEST(TestMstring, EachFlagTestsItsAttribute) {
  struct FlagCase {
    DWORD flag;
    void (*set_pattern)(TEST_MCHAR&);
    void (*set_text)(MCHAR&);
  };
  const FlagCase cases[] = {
      {TEST_ITALICS, [](TEST_MCHAR& e) { e.italics = 2; }, [](MCHAR& c) { c.italics = 2; }},
      {TEST_STRIKETHROUGH, [](TEST_MCHAR& e) { e.strikethrough = 2; }, [](MCHAR& c) { c.strikethrough = 2; }},
      {TEST_WEIGHT, [](TEST_MCHAR& e) { e.weight = 3; }, [](MCHAR& c) { c.weight = 3; }},
      {TEST_COLOUR, [](TEST_MCHAR& e) { e.colour = 0xFF; }, [](MCHAR& c) { c.colour = 0xFF; }},
      {TEST_BCOLOUR, [](TEST_MCHAR& e) { e.bcolour = 0; }, [](MCHAR& c) { c.bcolour = 0; }},
      {TEST_POINTSIZE, [](TEST_MCHAR& e) { e.pointsize = 9; }, [](MCHAR& c) { c.pointsize = 9; }},
      {TEST_HILIGHT, [](TEST_MCHAR& e) { e.hilight = 2; }, [](MCHAR& c) { c.hilight = 2; }},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.flag);
    TEST_MCHAR e = default_test_mchar;
    c.set_pattern(e);
    TEST_MSTRING* pattern = pattern_of(u"?", c.flag, e);
    MSTRING* text = text_of(u"q");
    EXPECT_EQ(pattern->match(text), 0);
    c.set_text(text->text[0]);
    EXPECT_EQ(pattern->match(text), 1);
    pattern->flags = TEST_UNDERLINE;  // another attribute tested: this one is not
    text->text[0] = default_mchar;
    text->text[0].code = u'q';
    EXPECT_EQ(pattern->match(text), 1);
    delete pattern;
    delete text;
  }
}

TEST(TestMstring, NullPatternMatchesOnlyAnEmptyTextAndANullTextIsEmpty) {
  MSTRING empty(0);
  MSTRING* text = text_of(u"a");
  EXPECT_EQ(TEST_MSTRING::match(nullptr, &empty), 1);
  EXPECT_EQ(TEST_MSTRING::match(nullptr, static_cast<const MSTRING*>(nullptr)), 1);
  EXPECT_EQ(TEST_MSTRING::match(nullptr, text), 0);
  TEST_MSTRING* any = pattern_of(u"*", 0);
  EXPECT_EQ(any->match(static_cast<const MSTRING*>(nullptr)), 1);
  EXPECT_EQ(any->match(text->text, 1), 1);
  delete any;
  delete text;
}

TEST(TestMstring, PatternFromPlainTextTestsNothingAndFromModelTextTestsUnderline) {
  MSTRING* plain = text_of(u"ab");
  TEST_MSTRING from_plain(*plain);
  EXPECT_EQ(from_plain.flags, 0u);
  ASSERT_EQ(from_plain.count, 2);
  EXPECT_EQ(from_plain.chars[1].uc, DWORD(u'b'));
  EXPECT_EQ(from_plain.chars[1].hilight, 1);
  MSTRING* styled = text_of(u"ab", STYLE_ON);
  EXPECT_EQ(from_plain.match(styled), 1);

  TEST_MSTRING from_styled(*styled);
  EXPECT_EQ(from_styled.flags, DWORD(TEST_UNDERLINE));
  EXPECT_EQ(from_styled.match(styled), 1);
  MSTRING* other_state = text_of(u"ab", STYLE_OFF);
  EXPECT_EQ(from_styled.match(other_state), 0);
  delete plain;
  delete styled;
  delete other_state;
}

TEST(TestMstring, NewPatternIsEmptyWithTheUnderlineFlag) {
  TEST_MSTRING pattern;
  EXPECT_EQ(pattern.flags, DWORD(TEST_UNDERLINE));
  EXPECT_EQ(pattern.count, 0);
  EXPECT_EQ(pattern.Get(0), nullptr);
  TEST_MCHAR* added = pattern.append_new();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->colour, VALUE_NOT_SET);
  EXPECT_EQ(added->pointsize, static_cast<int>(VALUE_NOT_SET));
  EXPECT_EQ(added->uc, 0u);
  EXPECT_EQ(pattern.capacity, 16);
  ASSERT_EQ(pattern.set_count(16), 1);
  EXPECT_EQ(pattern.capacity, 16);
  ASSERT_EQ(pattern.set_count(17), 1);
  EXPECT_EQ(pattern.capacity, 32);
  EXPECT_EQ(pattern.Get(0)->uc, 0u);  // kept while growing
}

TEST(TestMstring, InsertTurnsSingleSignsIntoPatternCodesOnly) {
  TEST_MSTRING* pattern = pattern_of(u"a*c", 0);
  TEST_MCHAR model = default_test_mchar;
  pattern->insert(1, 2, u"?-", &model);
  ASSERT_EQ(pattern->count, 5);
  EXPECT_EQ(pattern->chars[0].uc, DWORD(u'a'));
  EXPECT_EQ(pattern->chars[1].uc, DWORD(u'?'));
  EXPECT_EQ(pattern->chars[2].uc, DWORD(u'-'));
  EXPECT_EQ(pattern->chars[3].uc, DWORD(CODE_ANY_RUN));
  WCHAR* shown = nullptr;
  pattern->Get(&shown);
  EXPECT_EQ(std::u16string(shown), u"a?-*c");
  DeleteString(&shown);
  delete pattern;
}

TEST(TestMstring, CombineKeepsWhatTheCharactersShare) {
  TEST_MCHAR red = default_test_mchar;
  red.colour = 0x0000FF;
  red.weight = 2;
  TEST_MSTRING* pattern = pattern_of(u"ab", 0, red);
  pattern->chars[1].colour = 0x00FF00;
  TEST_MCHAR common;
  pattern->combine(0, 2, &common);
  EXPECT_EQ(common.colour, VALUE_NOT_SET);
  EXPECT_EQ(common.weight, 2);
  EXPECT_EQ(common.uc, DWORD(u'a'));

  pattern->combine(1, 1, &common);  // the character before
  EXPECT_EQ(common.colour, 0x0000FFu);
  pattern->combine(0, 0, &common);  // the first
  EXPECT_EQ(common.colour, 0x0000FFu);
  TEST_MCHAR untouched = default_test_mchar;
  untouched.uc = 'u';
  pattern->combine(2, 1, &untouched);
  EXPECT_EQ(untouched.uc, DWORD('u'));
  TEST_MSTRING empty;
  empty.combine(0, 0, &common);
  EXPECT_EQ(common.colour, VALUE_NOT_SET);
  EXPECT_EQ(common.weight, 0);
  delete pattern;
}

TEST(TestMstring, DelRemovesTheRangeAfterCombiningIt) {
  TEST_MSTRING* pattern = pattern_of(u"abcd", 0);
  TEST_MCHAR removed;
  pattern->del(1, 3, &removed);
  EXPECT_EQ(removed.uc, DWORD(u'b'));
  ASSERT_EQ(pattern->count, 2);
  EXPECT_EQ(pattern->chars[1].uc, DWORD(u'd'));
  pattern->del(1, 9, nullptr);
  EXPECT_EQ(pattern->count, 1);
  delete pattern;
}

TEST(TestMstring, CompareLooksAtCountFlagsAndEveryFieldButThePadding) {
  TEST_MSTRING* a = pattern_of(u"ab", 0);
  TEST_MSTRING* b = new TEST_MSTRING(*a);
  EXPECT_EQ(TEST_MSTRING::compare(a, b), 1);
  b->chars[1].padding[0] = 9;
  EXPECT_EQ(a->compare(b), 1);
  b->chars[1].hilight = 2;
  EXPECT_EQ(a->compare(b), 0);
  b->chars[1].hilight = 0;
  b->flags = 2;
  EXPECT_EQ(a->compare(b), 0);
  EXPECT_EQ(TEST_MSTRING::compare(a, nullptr), 0);
  EXPECT_EQ(TEST_MSTRING::compare(nullptr, nullptr), 1);
  delete a;
  delete b;
}

}  // namespace
