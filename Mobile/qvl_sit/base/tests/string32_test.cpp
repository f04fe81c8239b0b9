#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "string32.h"

namespace {

std::vector<DWORD> codes_of(const DWORD* text) { return {text, text + strlen32(text)}; }

TEST(ExtendedChar, MapsOnlyThePrivateUseRangeUpByTwoThousandHex) {
  constexpr struct {
    DWORD code;
    DWORD extended;
  } cases[] = {{0xE000, 0x10000}, {0xE400, 0x10400}, {0xF7FF, 0x117FF}, {0xF800, 0xF800},
               {0xDFFF, 0xDFFF},  {0x41, 0x41},       {0x10007, 0x10007}};
  for (const auto& row : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << "code 0x" << row.code);
    EXPECT_EQ(extended_char(row.code), row.extended);
  }
}

TEST(WidenInPlace, TurnsSixteenBitUnitsIntoZeroExtendedCodesOfTheSameBuffer) {
  const WCHAR units[] = {0x41, 0xFFFF, 0xE000, 0x8000, 0};
  DWORD buffer[5];
  memset(buffer, 0xCC, sizeof buffer);
  memcpy(buffer, units, sizeof units);
  widen_in_place(buffer, 5);
  EXPECT_EQ(std::vector<DWORD>(buffer, buffer + 5),
            (std::vector<DWORD>{0x41, 0xFFFF, 0xE000, 0x8000, 0}));
}

TEST(WidenInPlace, SignExtendsBytes) {
  const unsigned char bytes[] = {0x41, 0x80, 0xFF, 0x7F};
  DWORD buffer[4];
  memset(buffer, 0xCC, sizeof buffer);
  memcpy(buffer, bytes, sizeof bytes);
  widen_bytes_in_place(buffer, 4);
  EXPECT_EQ(std::vector<DWORD>(buffer, buffer + 4),
            (std::vector<DWORD>{0x41, 0xFFFFFF80, 0xFFFFFFFF, 0x7F}));
}

TEST(String32, LengthCountsCodesBeforeTheTerminator) {
  const DWORD empty[] = {0};
  const DWORD text[] = {0x41, 0x10007, 0xFFFFFFFF, 0};
  EXPECT_EQ(strlen32(empty), 0);
  EXPECT_EQ(strlen32(text), 3);
}

TEST(String32, SearchFindsTheFirstOccurrenceOrTheTerminator) {
  const DWORD text[] = {0x41, 0x10007, 0x41, 0};
  EXPECT_EQ(strchr32(text, 0x41), &text[0]);
  EXPECT_EQ(strchr32(text, 0x10007), &text[1]);
  EXPECT_EQ(strchr32(text, 0), &text[3]);
  EXPECT_EQ(strchr32(text, 0x42), nullptr);
  EXPECT_EQ(strchr32(nullptr, 0x41), nullptr);
}

TEST(String32, CopiesReturnThePositionAfterTheCopiedTerminator) {
  const DWORD text[] = {0x41, 0x10620, 0};
  DWORD copy[4] = {9, 9, 9, 9};
  EXPECT_EQ(strcpy32(copy, text), &copy[3]);
  EXPECT_EQ(codes_of(copy), codes_of(text));
  EXPECT_EQ(copy[3], 9u);

  DWORD widened[4] = {9, 9, 9, 9};
  EXPECT_EQ(widen_copy32(widened, u"a\uE000"), &widened[3]);
  EXPECT_EQ(codes_of(widened), (std::vector<DWORD>{u'a', 0xE000}));
  EXPECT_EQ(widened[3], 9u);
}

TEST(String32, NarrowingStopsAtTheFirstCodeWhoseLowHalfIsZero) {
  const DWORD text[] = {0x41, 0x10000, 0x42, 0};
  WCHAR narrowed[4] = {9, 9, 9, 9};
  EXPECT_EQ(narrow_copy32(narrowed, text), &narrowed[2]);
  EXPECT_EQ(narrowed[0], u'A');
  EXPECT_EQ(narrowed[1], 0);
  EXPECT_EQ(narrowed[2], 9);
}

TEST(String32, CompareGivesTheSignOfTheFirstDifference) {
  const DWORD abc[] = {'a', 'b', 'c', 0};
  const DWORD ab[] = {'a', 'b', 0};
  const DWORD abd[] = {'a', 'b', 'd', 0};
  const DWORD high[] = {'a', 0xFFFFFF80, 0};
  const DWORD low[] = {'a', 0x41, 0};
  EXPECT_EQ(strcmp32(abc, abc), 0);
  EXPECT_EQ(strcmp32(abc, abd), -1);
  EXPECT_EQ(strcmp32(abd, abc), 1);
  EXPECT_EQ(strcmp32(abc, ab), 'c');
  EXPECT_EQ(strcmp32(ab, abc), -'c');
  // Codes far apart still compare by their unsigned values.
  EXPECT_GT(strcmp32(high, low), 0);
  EXPECT_LT(strcmp32(low, high), 0);
}

class HeapStrings32 : public ::testing::Test {
 protected:
  void TearDown() override {
    DeleteString32(&codes);
    delete[] wide;
  }
  DWORD* codes = nullptr;
  WCHAR* wide = nullptr;
};

TEST_F(HeapStrings32, NewStringCopiesAndMakesAnEmptyStringOfNull) {
  const DWORD text[] = {0x41, 0x10007, 0};
  NewString32(&codes, text);
  ASSERT_NE(codes, nullptr);
  EXPECT_NE(codes, text);
  EXPECT_EQ(codes_of(codes), codes_of(text));
  DeleteString32(&codes);

  NewString32(&codes, static_cast<const DWORD*>(nullptr));
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(codes[0], 0u);
  DeleteString32(&codes);

  NewString32(&codes, u"x\uE100");
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(codes_of(codes), (std::vector<DWORD>{u'x', 0xE100}));
}

TEST_F(HeapStrings32, SetStringOfItselfKeepsTheTextInANewAllocation) {
  const DWORD text[] = {0x41, 0x42, 0};
  NewString32(&codes, text);
  DWORD* old = codes;
  SetString32(&codes, codes);
  ASSERT_NE(codes, nullptr);
  EXPECT_NE(codes, old);
  EXPECT_EQ(codes_of(codes), codes_of(text));

  SetString32(&codes, u"wide");
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(codes_of(codes), (std::vector<DWORD>{'w', 'i', 'd', 'e'}));
}

TEST_F(HeapStrings32, SetStringOfNullLeavesNull) {
  NewString32(&codes, u"abc");
  SetString32(&codes, static_cast<const DWORD*>(nullptr));
  EXPECT_EQ(codes, nullptr);
  NewString32(&codes, u"abc");
  SetString32(&codes, static_cast<const WCHAR*>(nullptr));
  EXPECT_EQ(codes, nullptr);
}

TEST_F(HeapStrings32, SetStringOfACountGivesAnEmptyBufferWithRoomForTheCountAndTwoMore) {
  NewString32(&codes, u"old");
  SetString32(&codes, 5);
  ASSERT_NE(codes, nullptr);
  EXPECT_EQ(codes[0], 0u);
  for (int i = 0; i < 5 + 3; ++i) codes[i] = 0x41;  // the sanitizer checks the room
  codes[5 + 2] = 0;
  EXPECT_EQ(strlen32(codes), 7);
}

TEST_F(HeapStrings32, DeleteStringFreesAndForgets) {
  DeleteString32(&codes);
  EXPECT_EQ(codes, nullptr);
  NewString32(&codes, u"abc");
  DeleteString32(&codes);
  EXPECT_EQ(codes, nullptr);
}

TEST_F(HeapStrings32, NarrowedCopiesKeepTheLowHalvesAndNullStaysNull) {
  const DWORD text[] = {0x41, 0x1E042, 0x43, 0};
  SetStringFrom32(&wide, text);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::u16string(wide), u"A\uE042C");
  SetStringFrom32(&wide, nullptr);
  EXPECT_EQ(wide, nullptr);

  NewStringFrom32_CopyNULL(&wide, nullptr);
  EXPECT_EQ(wide, nullptr);
  NewStringFrom32_CopyNULL(&wide, text);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::u16string(wide), u"A\uE042C");
}

}  // namespace
