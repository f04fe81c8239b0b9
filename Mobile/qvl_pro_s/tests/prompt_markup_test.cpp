// Parsing markup into the 32-bit form, from 8-bit and from UTF-16 text.
#include <gtest/gtest.h>

#include <host/locale_settings.h>

#include "markup_helpers.h"
#include "prompt_elements.h"
#include "qvl_pro_s.h"

namespace {

using prompt_test::Codes;
using prompt_test::parse_narrow;
using prompt_test::parse_wide;

std::u16string widened(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

Codes codes_of(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

struct MarkupCase {
  const char* markup;
  std::optional<Codes> codes;  // nothing: invalid as a whole
};

const MarkupCase markup_cases[] = {
    {"", Codes{}},
    {"word!", std::nullopt},
    {"word\\!", codes_of("word!")},
    {"!PAUSE!", Codes{0x10007}},
    {"!END_OF_PHRASE!", Codes{0x1000A}},
    {"!pause!", std::nullopt},
    {"!LTR!", Codes{0x200E}},
    {"!RTL!", Codes{0x200F}},
    {"!B0000!", Codes{0x10700}},
    {"!B1234!", Codes{0x10612, 0x10734}},
    {"!BaBcD!", Codes{0x106AB, 0x107CD}},
    {"!B12!", std::nullopt},
    {"!B12345!", std::nullopt},
    {"!B12zz!", Codes{0x10712}},
    {"!B1z34!", Codes{0x10701}},
    {"!B0x12!", Codes{0x10700}},
    {"!B-001!", Codes{0x10700}},
    {"!Bzzzz!", Codes{0x10700}},
    {"(auto)", Codes{0x10100}},
    {"(cont)", Codes{0x10108}},
    {"(Auto)", std::nullopt},
    {"[beep]", Codes{0x10120}},
    {"[day_of_week]", Codes{0x10162}},
    {"!!", std::nullopt},
    {"()", std::nullopt},
    {"[]", std::nullopt},
    {"[beep)", std::nullopt},
    {"(auto]", std::nullopt},
    {"[be{ep]", std::nullopt},
    {"[be<ep]", std::nullopt},
    {"!PA|USE!", std::nullopt},
    {"(auto", std::nullopt},
    {"good [beep] bad [nothing]", std::nullopt},
    {"a\\", codes_of("a\\")},
    {"a\\nb\\tc", codes_of("a\nb\tc")},
    {"\\[beep\\] \\(auto\\) \\\\", codes_of("[beep] (auto) \\")},
    {"x\\yz", codes_of("xyz")},
    {"{a} <b> c|d ]e )f", codes_of("{a} <b> c|d ]e )f")},
    {"Say [number_a] items!PAUSE!(text)now",
     Codes{'S', 'a', 'y', ' ', 0x1012A, ' ', 'i', 't', 'e', 'm', 's', 0x10007, 0x10104, 'n',
           'o', 'w'}},
};

TEST(PromptMarkup, ParsesTheSameFromEightBitAndFromUtf16Text) {
  for (const auto& row : markup_cases) {
    SCOPED_TRACE(row.markup);
    EXPECT_EQ(parse_narrow(row.markup), row.codes);
    EXPECT_EQ(parse_wide(widened(row.markup)), row.codes);
  }
}

TEST(PromptMarkup, ProductNameIsATagInUtf16AndTheNameInEightBitText) {
  EXPECT_EQ(parse_wide(u"!PRODUCTNAME!"), Codes{0x1001F});
  EXPECT_EQ(parse_narrow("!PRODUCTNAME!"), codes_of("Wex"));
}

TEST(PromptMarkup, Utf16LiteralsAreKeptUnitByUnit) {
  EXPECT_EQ(parse_wide(u"\u00e9\U0001F600\u200E"), (Codes{0xE9, 0xD83D, 0xDE00, 0x200E}));
}

TEST(PromptMarkup, EightBitLiteralsAreConvertedWithTheCodePage) {
  EXPECT_EQ(parse_narrow("caf\xE9 [beep]\x80"), (Codes{'c', 'a', 'f', 0xE9, ' ', 0x10120, 0x20AC}));
}

TEST(PromptMarkup, CodesBeyondTheRoomAreCutAndTheRestIsNotWritten) {
  constexpr int capacity = 4;
  struct {
    const char* markup;
    Codes codes;
  } cases[] = {{"abcdef", codes_of("abc")},
               {"ab[beep][beep][beep]", Codes{'a', 'b', 0x10120}},
               {"a!B1234!", Codes{'a', 0x10612, 0x10734}},
               {"abc!B1234!", codes_of("abc")},
               {"!PRODUCTNAME!!PRODUCTNAME!", codes_of("Wex")}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.markup);
    std::string copy = row.markup;
    DWORD codes[capacity + 4];
    std::fill(std::begin(codes), std::end(codes), 0xCCCCCCCC);
    int count = -1;
    ASSERT_EQ(parse_prompt_markup(copy.data(), codes, capacity, CP_ACP, &count), 1);
    EXPECT_EQ(Codes(codes, codes + count), row.codes);
    EXPECT_EQ(codes[count], 0u);
    for (int i = capacity; i < capacity + 4; ++i) EXPECT_EQ(codes[i], 0xCCCCCCCC) << i;
  }
}

class DoubleByteMarkup : public ::testing::Test {
 protected:
  void SetUp() override { host::set_ansi_code_page(932); }
  void TearDown() override { host::reset_locale_settings(); }
};

// In code page 932 the bytes 83 5B are U+30BC and 83 5C are U+30BD: trail bytes equal to an
// opening bracket and to a backslash.
TEST_F(DoubleByteMarkup, TrailBytesEqualToOpenersAreLiteral) {
  struct {
    const char* markup;
    Codes codes;
  } cases[] = {{"\x83\x5B", Codes{0x30BC}},
               {"\x83\x5C", Codes{0x30BD}},
               {"a\x83\x5B[beep]\x83\x5C", Codes{'a', 0x30BC, 0x10120, 0x30BD}},
               {"\\\x83\x5B!PAUSE!", Codes{0x30BC, 0x10007}},
               {"x\x83", Codes{'x', 0x30FB}}};
  for (const auto& row : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(row.markup)));
    EXPECT_EQ(parse_narrow(row.markup), row.codes);
  }
}

// U+30FC is 81 5B and U+30BD is 83 5C in code page 932.
TEST_F(DoubleByteMarkup, ConversionOfWideMarkupGoesThroughTheDoubleBytePage) {
  DWORD* codes = qvlpro_ConvertW(u"\u30FC[beep]\u30BD");
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(Codes(codes, codes + 3), (Codes{0x30FC, 0x10120, 0x30BD}));
  EXPECT_EQ(codes[3], 0u);
  qvlpro_DeleteStringD(codes);
}

// The 32-bit form of caller markup, or {0xBAD} for a null result.
Codes converted(const char16_t* markup) {
  DWORD* codes = qvlpro_ConvertW(markup);
  if (codes == nullptr) return {0xBAD};
  Codes result;
  for (const DWORD* code = codes; *code != 0; ++code) result.push_back(*code);
  qvlpro_DeleteStringD(codes);
  return result;
}

TEST(ConvertW, GivesTheCodesOfValidMarkupAndAnEmptyFormOtherwise) {
  EXPECT_EQ(converted(u"Say [beep]!PAUSE!"), (Codes{'S', 'a', 'y', ' ', 0x10120, 0x10007}));
  EXPECT_EQ(converted(u"word!"), Codes{});
  EXPECT_EQ(converted(u""), Codes{});
  EXPECT_EQ(converted(nullptr), Codes{});
}

TEST(ConvertW, ReadsTheTextThroughTheAnsiCodePage) {
  EXPECT_EQ(converted(u"!PRODUCTNAME!"), codes_of("Wex"));
  EXPECT_EQ(converted(u"\u00e9\u4e00"), (Codes{0xE9, '?'}));
}

TEST(ConvertW, CutsALongTextTo1023Codes) {
  std::u16string markup(3000, u'a');
  markup += u"[beep]";
  Codes codes = converted(markup.c_str());
  EXPECT_EQ(codes, Codes(1023, 'a'));
}

TEST(ElementLookups, GiveRowPlusOneOrZero) {
  EXPECT_EQ(find_prompt_tag("NO_UNICODE"), 1);
  EXPECT_EQ(find_prompt_tag(u"PRODUCTNAME"), 32);
  EXPECT_EQ(find_prompt_tag("PAUS"), 0);
  EXPECT_EQ(find_prompt_tag("PAUSE_"), 0);
  EXPECT_EQ(find_prompt_mode(u"cont"), 9);
  EXPECT_EQ(find_prompt_mode("Cont"), 0);
  EXPECT_EQ(find_prompt_field("day_of_week"), 67);
  EXPECT_EQ(find_prompt_field(u"control_type_before"), 30);
  EXPECT_EQ(find_prompt_field(""), 0);
  unsigned cell = 0;
  EXPECT_TRUE(parse_braille_cell(u"Bff01", &cell));
  EXPECT_EQ(cell, 0xFF01u);
  EXPECT_FALSE(parse_braille_cell("b1234", &cell));
  EXPECT_TRUE(parse_braille_cell("B123g", &cell));
  EXPECT_EQ(cell, 0x123u);
  EXPECT_FALSE(parse_braille_cell("B123", &cell));
}

}  // namespace
