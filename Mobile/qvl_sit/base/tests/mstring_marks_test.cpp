// Marks on the characters of a text: verbose reading by script class, highlight by place,
// colours outside a normal-colour rule, content marks and blank texts, and the attributes a
// text carries.
#include <gtest/gtest.h>

#include "mstring.h"

namespace {

MSTRING* plain_text(const char16_t* text) {
  MSTRING* out = new MSTRING(0);
  out->Append(text);
  return out;
}

TEST(MstringMarks, MakeVerboseMarksCharactersOfTheListedClasses) {
  MSTRING* text = plain_text(u"a!b,");
  const WCHAR punctuation[] = {10, 0};
  EXPECT_EQ(text->make_verbose(punctuation), 1);
  EXPECT_EQ(text->Get(0)->level_row, 0);
  EXPECT_EQ(text->Get(1)->level_row, VERBOSE_MARK);
  EXPECT_EQ(text->Get(2)->level_row, 0);
  EXPECT_EQ(text->Get(3)->level_row, VERBOSE_MARK);
  delete text;
}

TEST(MstringMarks, MakeVerboseWithAnEmptyListMarksNothingAndWithNullMarksAll) {
  MSTRING* text = plain_text(u"a!b,");
  const WCHAR empty[] = {0};
  EXPECT_EQ(text->make_verbose(empty), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(text->Get(i)->spare3, 0);
  EXPECT_EQ(text->make_verbose(nullptr), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(text->Get(i)->spare3, VERBOSE_MARK);
  delete text;
}

TEST(MstringMarks, MakeVerboseSkipsCodesBeyondThePlane) {
  MSTRING text(0);
  MCHAR gap = mc_gap;
  text.Append(&gap);
  EXPECT_EQ(text.make_verbose(nullptr), 0);
  EXPECT_EQ(text.Get(0)->spare3, 0);
}

TEST(MstringMarks, MarkInLocHighlightsCharactersWhosePointLiesInside) {
  MSTRING text(0);
  MCHAR c = default_mchar;
  const POINT points[] = {{5, 5}, {50, 5}, {15, 5}};
  for (const POINT& p : points) {
    c.ref_x = p.x;
    c.ref_y = p.y;
    c.rect = {p.x, 0, p.x + 10, 10};
    text.Append(&c);
  }
  text.text[2].rect = {15, 0, 15, 10};  // an empty cell is always marked
  location where;
  RECT r = {0, 0, 10, 10};
  init_loc(&where, &r);
  EXPECT_EQ(text.mark_in_loc(&where), 1);
  EXPECT_EQ(text.Get(0)->hilight, 2);
  EXPECT_EQ(text.Get(1)->hilight, 1);
  EXPECT_EQ(text.Get(2)->hilight, 2);
  EXPECT_EQ(text.mark_in_loc(nullptr), 1);
  EXPECT_EQ(text.Get(1)->hilight, 2);
  RECT far = {100, 100, 110, 110};
  init_loc(&where, &far);
  MSTRING one(0);
  c.rect = {0, 0, 10, 10};
  one.Append(&c);
  EXPECT_EQ(one.mark_in_loc(&where), 0);
}

TEST(MstringMarks, BlankTextsAreSpacesWithoutTheContentMark) {
  MSTRING empty(0);
  EXPECT_EQ(empty.is_blank(), 1);
  MSTRING* spaces = plain_text(u" \u00a0 ");
  EXPECT_EQ(spaces->is_blank(), 1);
  spaces->mark_all();
  EXPECT_EQ(spaces->Get(1)->flags & MARK_CONTENT, MARK_CONTENT);
  EXPECT_EQ(spaces->is_blank(), 0);
  MSTRING* word = plain_text(u" a ");
  EXPECT_EQ(word->is_blank(), 0);
  delete spaces;
  delete word;
}

// Normal-colour rules through a test that holds exactly the rule's colours.
bool rule_holds(const COLOUR_RULE* rule, unsigned long colour) {
  for (DWORD i = 0; i < rule->count; ++i) {
    if (rule->colours[i] == colour) return true;
  }
  return false;
}

class ColourMismatch : public testing::Test {
 protected:
  void SetUp() override { set_in_colourrule(rule_holds); }
  void TearDown() override { set_in_colourrule(nullptr); }
};

TEST_F(ColourMismatch, CharactersOfColoursOutsideTheRuleAreMarked) {
  MSTRING text(0);
  MCHAR c = default_mchar;
  const DWORD colours[] = {0x000000, 0x0000FF, 0x000000};
  for (DWORD colour : colours) {
    c.colour = colour;
    text.Append(&c);
  }
  DWORD black = 0;
  COLOUR_RULE rule = {1, &black};
  EXPECT_EQ(text.mark_colour_mismatch(&rule), 1);
  EXPECT_EQ(text.Get(0)->col_enhance, 0);
  EXPECT_EQ(text.Get(1)->col_enhance, 2);
  EXPECT_EQ(text.Get(2)->col_enhance, 0);
}

TEST_F(ColourMismatch, AnEmptyRuleMarksNothing) {
  MSTRING* text = plain_text(u"ab");
  COLOUR_RULE empty = {0, nullptr};
  EXPECT_EQ(text->mark_colour_mismatch(&empty), 0);
  EXPECT_EQ(text->mark_colour_mismatch(nullptr), 0);
  EXPECT_EQ(text->Get(0)->col_enhance, 0);
  delete text;
}

TEST(MstringMarks, FlagsNameTheAttributesPresent) {
  MSTRING* plain = plain_text(u"ab");
  EXPECT_EQ(plain->T_MSTRING_flags(), 64u);  // plain characters carry only the highlight
  MSTRING styled(0);
  MCHAR c = default_mchar;
  c.italics = STYLE_OFF;
  c.colour = 0x10;
  styled.Append(&c);
  c = default_mchar;
  c.underline = STYLE_ON;
  c.strikethrough = STYLE_OFF;
  c.weight = STYLE_ON;
  c.bcolour = 0;
  c.pointsize = 8;
  c.hilight = 0;
  styled.Append(&c);
  EXPECT_EQ(styled.T_MSTRING_flags(), 255u);
  delete plain;
}

}  // namespace
