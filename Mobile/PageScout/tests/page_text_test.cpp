// The element table and the texts of the page model: clean-up, trimming, the blank test, and
// the attributes read from a source text.
#include <gtest/gtest.h>

#include "element_table.h"
#include "page_model_fixture.h"
#include "page_text.h"
#include "text_style.h"

using page_test::narrow;

namespace {

TEST(ElementTable, NamesGiveTheirIdsByPrefixInTableOrder) {
  struct {
    const char16_t* name;
    int id;
  } cases[] = {
      {u"A", 1},       {u"a", 1},        {u"ABBR", 2},   {u"B", 7},       {u"br", 14},   {u"DIV", 26},
      {u"H1", 35},     {u"H6", 40},      {u"IMG", 46},   {u"INPUT", 47},  {u"Li", 53},   {u"P", 64},
      {u"SELECT", 71}, {u"T", 79},       {u"TEXT", 82},  {u"TEXTAREA", 82}, {u"TH", 84}, {u"VAR", 91},
      {u"HEADER", -1}, {u"TEXTAREAS", -1}, {u"", -1},    {u"!", -1},      {u"/P", -1},   {u"X", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.name));
    EXPECT_EQ(c.id, tag_id(c.name));
  }
}

// The search over bytes finds the character itself only: not the same byte as the high half of
// a character (U+3C3C) or beside another high byte (U+013C), from where it is asked on.
TEST(PageText, FindCharFindsTheCharacterAndNotItsByteInOthers) {
  constexpr size_t none = std::u16string_view::npos;
  struct {
    const char16_t* text;
    char16_t c;
    size_t from;
    size_t found;
  } cases[] = {
      {u"<p>", u'<', 0, 0},          {u"ab<", u'<', 0, 2},          {u"abc", u'<', 0, none},
      {u"", u'<', 0, none},          {u"<a<", u'<', 1, 2},          {u"<a", u'<', 5, none},
      {u"\u3c3c<", u'<', 0, 1},       {u"\u013c\u3c00x<", u'<', 0, 3}, {u"\u013c", u'<', 0, none},
      {u"a\u00e9b", u'\u00e9', 0, 1}, {u"\u00e9\u01e9", u'\u01e9', 0, 1}, {u"x\u4e00", u'\u4e00', 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.text));
    EXPECT_EQ(c.found, find_char(c.text, c.c, c.from));
    EXPECT_EQ(std::u16string_view(c.text).find(c.c, c.from), find_char(c.text, c.c, c.from));
  }
}

TEST(PageText, CleaningRemovesLineBreaksAndTabsAndDecodesThreeEntitiesInOrder) {
  struct {
    const char16_t* raw;
    const char16_t* cleaned;
  } cases[] = {
      {u"&amp;nbsp;", u"&nbsp;"},
      {u"\n\n", u""},
      {u"a\r\nb", u"ab"},
      {u"\tx\ty\t", u"xy"},
      {u"a&nbsp;b&#160;c", u"a b c"},
      {u"&amp;&amp;", u"&&"},
      {u"&amp;amp;", u"&amp;"},
      {u"&nbsp;&nbsp;", u"  "},
      {u"plain", u"plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.raw));
    EXPECT_EQ(c.cleaned, clean_text(c.raw));
  }
}

TEST(PageText, TrimmingRemovesBlanksAndAPairOfQuotesWithTheBlanksInside) {
  struct {
    const char16_t* raw;
    const char16_t* trimmed;
  } cases[] = {
      {u"  word  ", u"word"},
      {u"\" quoted \"", u"quoted"},
      {u"  \"  quoted  \"  ", u"quoted"},
      {u"\"open", u"\"open"},
      {u"\"", u"\""},
      {u"\"\"", u""},
      {u"   ", u"   "},
      {u"\t \r\n", u"\t \r\n"},
      {u"", u""},
      {u"a b", u"a b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.raw));
    EXPECT_EQ(c.trimmed, trim_text(c.raw));
  }
}

TEST(PageText, AShownTextIsOneLineWithoutTheCharactersThatTakeNoRoom) {
  struct {
    const char16_t* text;
    const char16_t* shown;
  } cases[] = {
      {u"\u200b\u00a0", u""},                  // an empty heading an editor left
      {u" \u200b \u2060\ufeff ", u""},
      {u"Head\u200bof the\u00a0river", u"Headof the river"},
      {u"  Two\r\n\tlines  ", u"Two lines"},
      {u"\u200cword\u200d", u"\u200cword\u200d"},  // joiners shape the letters beside them: kept
      {u"", u""},
      {u"\u3000\u2028", u""},                  // white space beyond ASCII
      {u" \x7f~ !\x1f", u"\x7f~ !\x1f"},         // the edges of printable ASCII
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.text));
    EXPECT_EQ(c.shown, shown_text(c.text));
    EXPECT_EQ(std::u16string(c.shown).empty(), shows_nothing(c.text));
  }
}

TEST(PageText, ARunIsBlankWhenEmptyAllWhiteOrHoldingAControlCharacter) {
  struct {
    const char16_t* run;
    bool blank;
  } cases[] = {
      {u"", true}, {u"   ", true}, {u"a\x01", true}, {u"word\x1f", true}, {u"a", false}, {u" a ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.run));
    EXPECT_EQ(c.blank, is_blank_run(c.run));
  }
}

TEST(SourceAttributes, TokensCountOnlyWhenTheyBeginWithTheNameInOneCase) {
  struct {
    const char16_t* source;
    SourceAttribute attribute;
    const char16_t* value;  // null: not found
  } cases[] = {
      {u"<A href=\"/a.htm\">", SourceAttribute::href, u"/a.htm"},
      {u"<A HREF=\"b.htm\">", SourceAttribute::href, u"b.htm"},
      {u"<A Href=\"c.htm\">", SourceAttribute::href, nullptr},
      {u"<A data-href=\"evil.htm\" href=\"good.htm\">", SourceAttribute::href, u"good.htm"},
      {u"<A title=\"x>y\" href=\"z.htm\">", SourceAttribute::href, u"z.htm"},
      {u"<A href=\"a>b.htm\">", SourceAttribute::href, u"a>b.htm"},
      {u"<A> href=\"after.htm\"", SourceAttribute::href, nullptr},
      {u"<A href=\"a\" target=\"_blank\">", SourceAttribute::target, u"_blank"},
      {u"<A TARGET=main>", SourceAttribute::target, u"main"},
      {u"<IMG alt=\"logo\" src=\"l.png\">", SourceAttribute::alt, u"logo"},
      {u"<IMG ALT=\"\">", SourceAttribute::alt, u""},
      {u"<IMG src=\"alt=no\">", SourceAttribute::alt, nullptr},
      {u"<IMG src=\"l.png\">", SourceAttribute::alt, nullptr},
      {u"", SourceAttribute::href, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.source));
    std::optional<std::u16string> value = source_attribute(c.source, c.attribute);
    if (c.value == nullptr) {
      EXPECT_FALSE(value) << narrow(value.value_or(u""));
    } else {
      ASSERT_TRUE(value);
      EXPECT_EQ(c.value, *value);
    }
  }
}

TEST(SourceAttributes, RootRelativeHrefsTakeTheSchemeAndDomainOfTheDocument) {
  struct {
    const char16_t* href;
    const char16_t* url;
    const char16_t* completed;
  } cases[] = {
      {u"/news.htm", u"http://www.example.com/a/b.htm", u"http://www.example.com/news.htm"},
      {u"/news.htm", u"https://www.example.com/a/b.htm", u"https://www.example.com/news.htm"},
      {u"/news.htm", u"www.example.com/b.htm", u"http://www.example.com/news.htm"},
      {u"//cdn.example.net/x.htm", u"https://www.example.com/", u"https://cdn.example.net/x.htm"},
      {u"page.htm", u"https://www.example.com/", u"page.htm"},
      {u"ftp://other/", u"https://www.example.com/", u"ftp://other/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.href) + " on " + narrow(c.url));
    EXPECT_EQ(c.completed, complete_href(c.href, c.url, u"www.example.com"));
  }
}

TEST(TextStyle, SizesAndColoursAreReadFromTheirTexts) {
  EXPECT_EQ(12, leading_integer(u"12pt"));
  EXPECT_EQ(0, leading_integer(u"large"));
  EXPECT_EQ(-3, leading_integer(u"-3px"));
  COLORREF colour = 7;
  EXPECT_TRUE(parse_hex_colour(u"#102030", colour));
  EXPECT_EQ(0x302010u, colour);
  EXPECT_TRUE(parse_hex_colour(u"#ff00Aa", colour));
  EXPECT_EQ(0xAA00FFu, colour);
  for (const char16_t* refused : {u"#10203", u"#1020300", u"102030#", u"#10203g"}) {
    colour = 7;
    EXPECT_FALSE(parse_hex_colour(refused, colour)) << narrow(refused);
    EXPECT_EQ(7u, colour);
  }
}

}  // namespace
