// Fonts from font records in the font table, the exported lookup by name, and the shared
// text styles.
#include <drawing_records.h>

#include <gtest/gtest.h>

#include <string>

#include "fonts.h"
#include "model_test_support.h"
#include "text_styles.h"

namespace {

using osm_test::ModelTest;

OSM_FONT_MSG font_record(int number, int type = 4, int weight = 400) {
  OSM_FONT_MSG record{};
  record.header = {OSM_MSG_FONT, sizeof(OSM_FONT_MSG)};
  record.font_type = static_cast<int16_t>(type);
  record.font_number = static_cast<int16_t>(number);
  record.weight = static_cast<int16_t>(weight);
  record.one = 1;
  return record;
}

Base_font* add_font(int number, const std::u16string& face, int type = 4) {
  std::u16string style = u"Regular";
  return make_font(font_record(number, type), face.data(), static_cast<int>(face.size()),
                   style.data(), static_cast<int>(style.size()));
}

using Fonts = ModelTest;

TEST_F(Fonts, AFontNumberedFiveOnAnEmptyTableMakesFiveEntriesWithTheFirstFourEmpty) {
  Base_font* font = add_font(5, u"Tahoma");
  ASSERT_NE(nullptr, font);
  ASSERT_EQ(5, model->font_count);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(nullptr, model->font_table[i]) << i;
  EXPECT_EQ(font, model->font_table[4]);
  EXPECT_EQ(font, font_by_number(5));
  EXPECT_EQ(nullptr, font_by_number(3));
}

TEST_F(Fonts, ALowerNumberKeepsTheTableSize) {
  add_font(5, u"Tahoma");
  Base_font* second = add_font(2, u"Courier New");
  EXPECT_EQ(5, model->font_count);
  EXPECT_EQ(second, model->font_table[1]);
}

TEST_F(Fonts, NumbersOfZeroOrBelowNeverIndexTheTable) {
  add_font(2, u"Tahoma");
  Base_font* zero = add_font(0, u"Zero Font");
  Base_font* negative = add_font(-3, u"Negative Font");
  ASSERT_NE(nullptr, zero);
  ASSERT_NE(nullptr, negative);
  EXPECT_EQ(2, model->font_count);
  EXPECT_EQ(zero, font_by_number(0));
  EXPECT_EQ(negative, font_by_number(-3));
  EXPECT_EQ(static_cast<OsmList*>(negative), model->fonts) << "a found font moves to the front";
  delete zero;
  EXPECT_NE(nullptr, model->font_table[1]) << "destroying font 0 leaves the table alone";
}

TEST_F(Fonts, TheRecordFillsTheLogicalFontAndTheStyleNameOnlyForType4) {
  Base_font* truetype = add_font(1, u"Tahoma", 4);
  Base_font* raster = add_font(2, u"System", 1);
  EXPECT_EQ(std::u16string(u"Tahoma"), std::u16string(truetype->name));
  EXPECT_EQ(std::u16string(u"Regular"), std::u16string(truetype->logical.elfStyle));
  EXPECT_EQ(std::u16string(u""), std::u16string(raster->logical.elfStyle));
  EXPECT_EQ(400, truetype->logical.elfLogFont.lfWeight);
  EXPECT_EQ(4, truetype->font_type);
  EXPECT_EQ(FONT_FLAGS_PLAIN, truetype->flags);
  EXPECT_EQ(0, truetype->logical.elfLogFont.lfQuality);
}

TEST_F(Fonts, MarlettIsASymbolFont) {
  Base_font* symbols = add_font(1, u"Marlett");
  EXPECT_EQ(FONT_FLAGS_PLAIN | FONT_FLAG_SYMBOL, symbols->flags);
  EXPECT_TRUE(symbols->is_symbol());
}

TEST_F(Fonts, TheHeightFieldHoldsTheMeasuredSpaceAndTheWidthTheAverageWidth) {
  Base_font* font = add_font(1, u"Tahoma");
  ASSERT_NE(nullptr, font->dc) << "a display context is kept for measuring";
  LONG space = font->logical.elfLogFont.lfHeight;
  EXPECT_NE((1 << 16) | 1, space) << "the display measured the space";
  EXPECT_GT(space & 0xFFFF, 1);
  EXPECT_GT(space >> 16, 0);
  EXPECT_GT(font->logical.elfLogFont.lfWidth, 0);
}

TEST_F(Fonts, FindByNameTakesTheFirstTableFontThatBeginsWithTheName) {
  add_font(1, u"Tahoma Bold");
  add_font(2, u"Tahoma");
  Base_font found;
  ASSERT_TRUE(Base_font::FindBasefontByName(&found, u"Tahoma"));
  EXPECT_EQ(std::u16string(u"Tahoma Bold"), std::u16string(found.name));
  EXPECT_EQ(1, found.font_number);
  Base_font none;
  EXPECT_FALSE(Base_font::FindBasefontByName(&none, u"Verdana"));
  EXPECT_EQ(nullptr, none.name);
}

TEST_F(Fonts, AFoundCopyOwnsItsNameAndContextSoItsDestructionSparesTheTableFont) {
  Base_font* font = add_font(3, u"Tahoma");
  {
    Base_font copy;
    ASSERT_TRUE(Base_font::FindBasefontByName(&copy, u"Tah"));
    EXPECT_NE(font->name, copy.name);
    EXPECT_NE(font->dc, copy.dc);
    EXPECT_EQ(font->logical.elfLogFont.lfHeight, copy.logical.elfLogFont.lfHeight);
  }
  EXPECT_EQ(font, model->font_table[2]);
  EXPECT_EQ(std::u16string(u"Tahoma"), std::u16string(font->name));
  EXPECT_EQ(static_cast<DWORD>(OBJ_DC), GetObjectType(font->dc));
}

TEST_F(Fonts, FindByNameWaitsForTheSituationLibrarysSemaphore) {
  add_font(1, u"Tahoma");
  DetectOSMSemaphore = CreateSemaphoreW(nullptr, 1, 1, nullptr);
  Base_font found;
  EXPECT_TRUE(Base_font::FindBasefontByName(&found, u"Tahoma"));
  EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(DetectOSMSemaphore, 0))
      << "the semaphore was given back";
  CloseHandle(DetectOSMSemaphore);
  DetectOSMSemaphore = nullptr;
}

using TextStyles = ModelTest;

TEST_F(TextStyles, TheHashMatchesAKnownValue) {
  Base_font* font = add_font(3, u"Tahoma");
  TEXT_STYLE style{0x88, 700, 9, 14, 12, font, 0x123456, 0xFFFFFF};
  EXPECT_EQ(static_cast<int>(0x1d45bab), text_style_hash(style));
}

TEST_F(TextStyles, EqualStylesAreSharedAndAnyDifferenceMakesANewOne) {
  Base_font* font = add_font(1, u"Tahoma");
  TEXT_STYLE style{0x80, 400, 9, 14, 12, font, 0x70707, 0xFFFFFF};
  Base_text* first = find_text_style(style);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(0, first->use_count);
  EXPECT_EQ(first, find_text_style(style));
  TEXT_STYLE other_background = style;
  other_background.background = 0;
  Base_text* second = find_text_style(other_background);
  EXPECT_NE(first, second);
  EXPECT_EQ(static_cast<OsmList*>(second), model->styles) << "newest first";
}

TEST_F(TextStyles, AStyleDiesWithItsLastUser) {
  TEXT_STYLE style{0x80, 400, 9, 14, 12, nullptr, 0, 0};
  Base_text* made = find_text_style(style);
  use_text_style(made);
  use_text_style(made);
  release_text_style(made);
  EXPECT_EQ(static_cast<OsmList*>(made), model->styles);
  release_text_style(made);
  EXPECT_EQ(nullptr, model->styles);
}

}  // namespace
