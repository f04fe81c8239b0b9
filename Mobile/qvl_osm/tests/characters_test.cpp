// Characters on their rows: redraws that replace, the symbol-font and zero-advance rules,
// walking rows, and the characters of a rectangle.
#include <drawing_records.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character_areas.h"
#include "characters.h"
#include "fonts.h"
#include "model_test_support.h"
#include "text_styles.h"

namespace {

using osm_test::ModelTest;

class Characters : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    container = make_container(1, 100, 60);
    list = &container->characters;
    text_font = font(1, u"Tahoma");
    symbol_font = font(2, u"Marlett");
  }

  Base_font* font(int number, const std::u16string& face) {
    OSM_FONT_MSG record{};
    record.font_number = static_cast<int16_t>(number);
    return make_font(record, face.data(), static_cast<int>(face.size()), nullptr, 0);
  }

  Base_text* style(Base_font* of, int weight = 400, DWORD background = 0xFFFFFF) {
    return find_text_style({0x80, weight, 9, 14, 11, of, 0x70707, background});
  }

  // A string drawn as a text record would: one character per code, 6 pixels apart.
  void draw(const std::u16string& text, int x, int row, Base_text* in) {
    for (size_t i = 0; i < text.size(); ++i) {
      int left = x + static_cast<int>(i) * 6;
      add_character(list, {left + 3, row, left, 6, text[i], text[i], in});
    }
  }

  std::u16string row_text(int row) const {
    std::u16string text;
    for (Character* c = list->rows[row]; c != nullptr; c = c->next)
      text += static_cast<char16_t>(c->code);
    return text;
  }

  int row_count(int row) const { return static_cast<int>(row_text(row).size()); }

  Container* container = nullptr;
  CharacterList* list = nullptr;
  Base_font* text_font = nullptr;
  Base_font* symbol_font = nullptr;
};

TEST_F(Characters, ARedrawInTheSameStyleReplacesOneForOneWhileAnotherWeightAdds) {
  draw(u"abc", 10, 20, style(text_font));
  draw(u"xyz", 10, 20, style(text_font));
  EXPECT_EQ(u"xyz", row_text(20));
  draw(u"XYZ", 10, 20, style(text_font, 700));
  EXPECT_EQ(6, row_count(20)) << "a bold set lies beside the plain one at the same anchors";
  EXPECT_EQ(CHARACTER_LIST_CHANGED, list->change_bits);
}

TEST_F(Characters, AnotherFontNeverReplaces) {
  draw(u"a", 10, 20, style(text_font));
  draw(u"a", 10, 20, style(symbol_font));
  EXPECT_EQ(2, row_count(20));
}

TEST_F(Characters, SymbolFontRules) {
  struct Case {
    DWORD under, over, background;
    bool replaced;
  } cases[] = {
      {0xF061, 0xF067, 0xFFFFFF, true},
      {0xF062, 0xF067, 0xFFFFFF, true},
      {0xF061, 0xF067, 0xFB000000, false},
      {0xF063, 0xF067, 0xFFFFFF, false},
      {0xF068, 0xF06E, 0xFFFFFF, true},
      {0xF069, 0xF06E, 0xFFFFFF, true},
      {0xF061, 0xF062, 0xFFFFFF, false},
      {0xF061, 0xF061, 0xFFFFFF, true},  // the same code: the style rule
  };
  int row = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.over << " over " << c.under);
    add_character(list, {13, row, 10, 6, c.under, c.under, style(symbol_font, 400, c.background)});
    add_character(list, {13, row, 10, 6, c.over, c.over, style(symbol_font)});
    EXPECT_EQ(c.replaced ? 1 : 2, row_count(row));
    EXPECT_EQ(c.over, list->rows[row]->next != nullptr ? list->rows[row]->next->code
                                                       : list->rows[row]->code);
    row += 2;
  }
}

TEST_F(Characters, ACharacterAfterAZeroAdvanceOneOfItsRecordSharesItsFirstPixel) {
  Base_text* in = style(text_font);
  zero_advance_character = add_character(list, {13, 20, 10, 6, u'e', u'e', in});
  Character* accent = add_character(list, {13, 20, 10, 6, 0x301, 0x301, in});
  ASSERT_EQ(2, row_count(20));
  Character* base = list->rows[20];
  EXPECT_EQ(u'e', base->code);
  EXPECT_EQ(1, base->advance);
  EXPECT_EQ(11, base->anchor_x);
  EXPECT_EQ(11, accent->left);
  EXPECT_EQ(5, accent->advance);
  EXPECT_EQ(13, accent->anchor_x);
  delete_Character(base);
  EXPECT_EQ(nullptr, zero_advance_character) << "a deleted character is forgotten";
}

TEST_F(Characters, RowsAreWalkedDownwardAndEndAtTheBottom) {
  draw(u"ab", 10, 30, style(text_font));
  draw(u"cd", 10, 12, style(text_font));
  Character* first = list->GetFirstChar();
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(u'c', first->code);
  Character* next = first->GetNextChar();
  ASSERT_NE(nullptr, next);
  EXPECT_EQ(u'a', next->code);
  EXPECT_EQ(next, first->next->GetNextLine());
  EXPECT_EQ(nullptr, next->GetNextChar());
  EXPECT_EQ(nullptr, next->GetNextPhraseArea());
}

TEST_F(Characters, TheBoxStandsOnTheBaselineByTheStylesAscent) {
  draw(u"a", 10, 30, style(text_font));
  RECT box{};
  list->rows[30]->Get(&box);
  EXPECT_EQ(10, box.left);
  EXPECT_EQ(16, box.right);
  EXPECT_EQ(20, box.top);  // 30 - 11 + 1
  EXPECT_EQ(34, box.bottom);
  EXPECT_TRUE(point_in_character(list->rows[30], POINT{12, 25}));
  EXPECT_FALSE(point_in_character(list->rows[30], POINT{16, 25}));
}

TEST_F(Characters, ACharacterOutsideTheRowsIsNotMade) {
  EXPECT_EQ(nullptr, add_character(list, {3, 61, 0, 6, u'a', u'a', style(text_font)}));
  EXPECT_EQ(nullptr, add_character(list, {3, -1, 0, 6, u'a', u'a', style(text_font)}));
  EXPECT_NE(nullptr, add_character(list, {3, 60, 0, 6, u'a', u'a', style(text_font)}));
}

// A text's characters come left to right and each starts its walk behind the one made before
// it; whatever came between (a character further left, on another row, one deleted, the last
// one's anchor lowered) the row reads as a walk from its start would leave it.
TEST_F(Characters, EachInsertionLeavesTheRowAsAWalkFromItsStartWould) {
  struct Step {
    int anchor, row;
    char16_t code;
    bool bold;
    bool lower_last;   // first the last character made gives up one pixel of its anchor
    bool delete_last;  // instead of a new character, the last one made is deleted
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::u16string row20, row21;
  } cases[] = {
      {"left to right", {{13, 20, u'a'}, {19, 20, u'b'}, {25, 20, u'c'}}, u"abc", u""},
      {"one further left", {{13, 20, u'a'}, {25, 20, u'c'}, {19, 20, u'b'}}, u"abc", u""},
      {"a redraw at the last anchor", {{13, 20, u'a'}, {19, 20, u'b'}, {19, 20, u'x'}}, u"ax", u""},
      {"another row between", {{13, 20, u'a'}, {13, 21, u'd'}, {19, 20, u'b'}}, u"ab", u"d"},
      {"the last one deleted",
       {{13, 20, u'a'}, {19, 20, u'b'}, {0, 0, 0, false, false, true}, {25, 20, u'c'}},
       u"ac", u""},
      {"the last one lowered below one it passed",
       {{19, 20, u'a'}, {19, 20, u'B', true}, {19, 20, u'x', false, true}},
       u"Bx", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_characters(list);
    Character* last = nullptr;
    for (const Step& step : c.steps) {
      if (step.lower_last) --last->anchor_x;
      if (step.delete_last) {
        delete_Character(last);
        continue;
      }
      last = add_character(list, {step.anchor, step.row, step.anchor - 3, 6, step.code, step.code,
                                  style(text_font, step.bold ? 700 : 400)});
      ASSERT_NE(nullptr, last);
    }
    EXPECT_EQ(c.row20, row_text(20));
    EXPECT_EQ(c.row21, row_text(21));
    for (int row : {20, 21})
      for (Character* ch = list->rows[row]; ch != nullptr; ch = ch->next)
        if (ch->next != nullptr) EXPECT_EQ(ch, ch->next->prev) << "row " << row;
  }
}

TEST_F(Characters, DeletingARectangleTakesTheCharactersAnchoredInIt) {
  draw(u"abcd", 10, 20, style(text_font));  // anchors 13, 19, 25, 31
  RECT rect{19, 20, 26, 21};
  delete_characters_in(list, &rect);
  EXPECT_EQ(u"ad", row_text(20));
}

TEST_F(Characters, StylesDieWithTheirLastCharacter) {
  draw(u"ab", 10, 20, style(text_font, 900));
  clear_characters(list);
  for (OsmList* node = model->styles; node != nullptr; node = node->next)
    EXPECT_NE(900, static_cast<Base_text*>(node)->weight);
}

TEST_F(Characters, MovingARectangleMovesEachCharacterOnce) {
  struct Case {
    int dx, dy;
  } cases[] = {{6, 0}, {-6, 0}, {0, 1}, {0, -1}, {12, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    clear_characters(list);
    draw(u"abc", 20, 20, style(text_font));
    draw(u"def", 20, 21, style(text_font));
    RECT rect{0, 20, 100, 22};
    move_characters_in(list, &rect, c.dx, c.dy);
    EXPECT_EQ(u"abc", row_text(20 + c.dy));
    EXPECT_EQ(u"def", row_text(21 + c.dy));
    EXPECT_EQ(20 + c.dx, list->rows[20 + c.dy]->left);
  }
}

TEST_F(Characters, CopyingWithinOneListKeepsTheOriginals) {
  draw(u"abc", 10, 20, style(text_font));
  RECT rect{0, 20, 100, 21};
  copy_characters_in(list, &rect, list, 6, 0);
  EXPECT_EQ(u"aabc", row_text(20)) << "copies one cell right replace all but the first";
}

TEST_F(Characters, WalkingARectangleGoesRowByRow) {
  draw(u"ab", 10, 20, style(text_font));
  draw(u"cd", 10, 25, style(text_font));
  RECT rect{15, 0, 100, 60};
  std::u16string seen;
  for (Character* c = first_character_in(list, &rect); c != nullptr;
       c = next_character_in(list, &rect, c))
    seen += static_cast<char16_t>(c->code);
  EXPECT_EQ(u"bd", seen);
}

}  // namespace
