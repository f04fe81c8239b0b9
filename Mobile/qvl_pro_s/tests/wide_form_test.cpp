// The wide form of the 32-bit form, the expansion of the private-use form, and round trips
// between the encodings.
#include <gtest/gtest.h>

#include <random>

#include "markup_helpers.h"
#include "prompt_codes.h"
#include "prompt_elements.h"
#include "qvl_pro_s.h"

namespace {

using prompt_test::Codes;
using prompt_test::parse_narrow;
using prompt_test::parse_wide;
using prompt_test::render;

TEST(WideForm, WritesElementsByNameAndCharactersAsTheyAre) {
  struct {
    Codes codes;
    std::u16string wide;
  } cases[] = {
      {{0x10007}, u"!PAUSE!"},
      {{0x1001F}, u"!PRODUCTNAME!"},
      {{0x10100}, u"(auto)"},
      {{0x10162}, u"[day_of_week]"},
      {{0x10700}, u"!B0000!"},
      {{0x10612, 0x10734}, u"!B1234!"},
      {{0x106AB, 0x107CD}, u"!Babcd!"},
      {{0x10612, 'a'}, u"a"},
      {{'a', 0x10612}, u"a"},
      {{'!', '\n', '\\', '[', 0x200E, 0x200F}, u"!\n\\[\u200E\u200F"},
      {{0x10020, 0x10109, 0x10163}, u""},
      {{'x', 0x10120, 'y', 0x10101}, u"x[beep]y(prompt)"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(::testing::PrintToString(row.codes));
    EXPECT_EQ(render(row.codes), row.wide);
  }
}

TEST(WideForm, IsCutToItsBuffer) {
  EXPECT_EQ(render({0x10007, 'a'}, 5), u"!PAU");
  EXPECT_EQ(render({'a', 'b'}, 1), u"");
}

// The markup of a private-use text, or "<null>".
std::u16string expanded(const char16_t* text) {
  WCHAR* markup = qvlpro_ExpandPromptW(text);
  if (markup == nullptr) return u"<null>";
  std::u16string result(markup);
  qvlpro_DeleteStringW(markup);
  return result;
}

TEST(ExpandPrompt, WritesPrivateUseUnitsAsMarkupAndEscapesWhatMarkupWouldRead) {
  struct {
    std::u16string text;
    std::u16string markup;
  } cases[] = {
      {u"\uE007", u"!PAUSE!"},
      {u"\uE01F", u"!PRODUCTNAME!"},
      {u"\uE100", u"(auto)"},
      {u"\uE162", u"[day_of_week]"},
      {u"\uE612\uE734", u"!B1234!"},
      {u"\uE700", u"!B0000!"},
      {u"\uE612a", u"a"},
      {u"a\uE612", u"a"},
      {u"\u200E\u200F", u"!LTR!!RTL!"},
      {u"a\nb\tc", u"a\\nb\\tc"},
      {u"[x](y){z}<w>|!", u"\\[x\\]\\(y\\)\\{z\\}\\<w\\>\\|\\!"},
      {u"C:\\n", u"C:\\\\n"},
      {u"\uE020\uE109\uE163", u"\uE020\uE109\uE163"},
      {u"", u""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(::testing::PrintToString(row.text));
    EXPECT_EQ(expanded(row.text.c_str()), row.markup);
  }
  EXPECT_EQ(expanded(nullptr), u"<null>");
}

TEST(ExpandPrompt, GrowsAsFarAsTheMarkupNeeds) {
  std::u16string text(200, u'\uE162');
  std::u16string markup;
  for (int i = 0; i < 200; ++i) markup += u"[day_of_week]";
  EXPECT_EQ(expanded(text.c_str()), markup);
}

// Codes of every kind the parsers make: each tag, mode and field, Braille cells with and
// without a high byte, and characters that markup has to escape.
Codes code_pool(bool narrow) {
  Codes pool;
  for (int row = 0; row < PROMPT_TAG_COUNT; ++row) {
    if (row == LEFT_TO_RIGHT_TAG || row == RIGHT_TO_LEFT_TAG) continue;
    if (narrow && row == PRODUCT_NAME_TAG) continue;
    pool.push_back(PROMPT_TAG_BASE + row);
  }
  for (int row = 0; row < PROMPT_MODE_COUNT; ++row) pool.push_back(PROMPT_MODE_BASE + row);
  for (int row = 0; row < PROMPT_FIELD_COUNT; ++row) pool.push_back(PROMPT_FIELD_BASE + row);
  for (DWORD c : std::u16string(u"aZ9 =;\"!\\[](){}<>|\n\t\u00e9")) pool.push_back(c);
  if (!narrow) {
    for (DWORD c : {0x4E00u, 0x200Eu, 0x200Fu, 0xFFFDu}) pool.push_back(c);
  }
  return pool;
}

// Arrays of pool codes and Braille cells, the same on every run.
std::vector<Codes> generated_arrays(bool narrow) {
  Codes pool = code_pool(narrow);
  std::mt19937 random(narrow ? 8 : 16);
  std::vector<Codes> arrays;
  for (int n = 0; n < 200; ++n) {
    Codes codes;
    int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      if (random() % 8 == 0) {
        unsigned cell = random() % 0x10000;
        if (random() % 2 == 0) cell &= 0xFF;
        if (cell >> 8) codes.push_back(PROMPT_BRAILLE_HI_BASE + (cell >> 8));
        codes.push_back(PROMPT_BRAILLE_LO_BASE + (cell & 0xFF));
      } else {
        codes.push_back(pool[random() % pool.size()]);
      }
    }
    arrays.push_back(codes);
  }
  return arrays;
}

std::u16string private_use_form(const Codes& codes) {
  std::u16string text;
  for (DWORD code : codes)
    text += static_cast<char16_t>(code >= 0x10000 ? code - PRIVATE_USE_DISTANCE : code);
  return text;
}

TEST(PromptEncodings, CodesSurviveThePrivateUseFormAndTheMarkup) {
  for (const Codes& codes : generated_arrays(false)) {
    SCOPED_TRACE(::testing::PrintToString(codes));
    std::u16string markup = expanded(private_use_form(codes).c_str());
    EXPECT_EQ(parse_wide(markup), codes);
  }
}

TEST(PromptEncodings, CodesSurviveTheMarkupThroughTheAnsiCodePage) {
  for (const Codes& codes : generated_arrays(true)) {
    SCOPED_TRACE(::testing::PrintToString(codes));
    std::u16string markup = expanded(private_use_form(codes).c_str());
    DWORD* converted = qvlpro_ConvertW(markup.c_str());
    ASSERT_NE(converted, nullptr);
    Codes result;
    for (const DWORD* code = converted; *code != 0; ++code) result.push_back(*code);
    qvlpro_DeleteStringD(converted);
    EXPECT_EQ(result, codes);
  }
}

// Without characters that markup escapes, the wide form is itself the markup of its codes.
TEST(PromptEncodings, WideFormOfPlainTextParsesBackToItsCodes) {
  for (Codes codes : generated_arrays(false)) {
    std::erase_if(codes, [](DWORD c) {
      return c < 0x10000 && std::u16string_view(u"!\\[](){}<>|").find(static_cast<char16_t>(c)) !=
                                std::u16string_view::npos;
    });
    SCOPED_TRACE(::testing::PrintToString(codes));
    EXPECT_EQ(parse_wide(render(codes)), codes);
  }
}

}  // namespace
