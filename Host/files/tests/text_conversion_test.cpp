#include "files/internal/platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/locale_settings.h"

namespace {

constexpr DWORD sentinel_error = 0xDEADBEEF;

class TextConversion : public testing::Test {
 protected:
  void SetUp() override { host::reset_locale_settings(); }
  void TearDown() override { host::reset_locale_settings(); }
};

std::string narrow(UINT code_page, std::u16string_view text, BOOL* used_default = nullptr,
                   const char* default_char = nullptr) {
  int size = WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()),
                                 nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  EXPECT_EQ(WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()),
                                out.data(), size, default_char, used_default),
            size);
  return out;
}

std::u16string wide(UINT code_page, std::string_view bytes, DWORD flags = 0) {
  int size = MultiByteToWideChar(code_page, flags, bytes.data(), static_cast<int>(bytes.size()),
                                 nullptr, 0);
  std::u16string out(size, u'\0');
  EXPECT_EQ(MultiByteToWideChar(code_page, flags, bytes.data(), static_cast<int>(bytes.size()),
                                out.data(), size),
            size);
  return out;
}

TEST_F(TextConversion, CharacterWithoutAnEightBitFormGivesTheDefaultCharacterAndSetsTheFlag) {
  BOOL used = 7;
  EXPECT_EQ(narrow(1252, u"A\u00E9\u20AC\u0100", &used), "A\xE9\x80?");
  EXPECT_EQ(used, TRUE);
  used = 7;
  EXPECT_EQ(narrow(CP_ACP, u"A\u00E9\u20AC", &used), "A\xE9\x80");
  EXPECT_EQ(used, FALSE);
  EXPECT_EQ(narrow(1252, u"x\u4E00y", &used, "#"), "x#y");
  EXPECT_EQ(used, TRUE);
  EXPECT_EQ(narrow(1252, u"\U0001F600", &used), "?");  // a surrogate pair is one character
}

TEST_F(TextConversion, Code1252DecodesItsPunctuationAndUnassignedBytes) {
  EXPECT_EQ(wide(1252, "\x80\x81\x85\x9F\xFF"), u"\u20AC\u0081\u2026\u0178\u00FF");
  EXPECT_EQ(narrow(1252, u"\u0081\u2026"), "\x81\x85");
}

TEST_F(TextConversion, JapaneseTextRoundTripsThroughCodePage932) {
  const std::u16string text = u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8 ABC \uFF76\uFF85";
  BOOL used = 7;
  std::string bytes = narrow(932, text, &used);
  EXPECT_EQ(used, FALSE);
  EXPECT_EQ(bytes.substr(0, 4), "\x93\xFA\x96\x7B");  // the first two characters
  EXPECT_EQ(bytes.size(), 2u * 8 + 5 + 2);           // half-width katakana take one byte
  EXPECT_EQ(wide(932, bytes), text);
}

TEST_F(TextConversion, AnsiCodePageFollowsTheRegionalSettings) {
  host::set_ansi_code_page(932);
  EXPECT_EQ(GetACP(), 932u);
  EXPECT_EQ(wide(CP_ACP, "\x93\xFA"), u"\u65E5");
  EXPECT_TRUE(IsDBCSLeadByte(0x93));
  host::set_ansi_code_page(1252);
  EXPECT_FALSE(IsDBCSLeadByte(0x93));
  EXPECT_EQ(wide(CP_ACP, "\x93"), u"\u201C");
}

struct LeadByteCase {
  UINT code_page;
  BYTE byte;
  BOOL lead;
};

TEST_F(TextConversion, LeadBytesAreThoseOfTheDoubleBytePages) {
  const LeadByteCase cases[] = {
      {932, 0x81, TRUE}, {932, 0x9F, TRUE}, {932, 0xE0, TRUE}, {932, 0xFC, TRUE},
      {932, 0x41, FALSE}, {932, 0xA1, FALSE}, {932, 0xDF, FALSE}, {932, 0xFD, FALSE},
      {1252, 0x81, FALSE}, {1252, 0xE0, FALSE},
  };
  for (const LeadByteCase& row : cases) {
    SCOPED_TRACE(testing::Message() << row.code_page << " byte " << int(row.byte));
    EXPECT_EQ(IsDBCSLeadByteEx(row.code_page, row.byte), row.lead);
  }
  CPINFO info;
  ASSERT_TRUE(GetCPInfo(932, &info));
  EXPECT_EQ(info.MaxCharSize, 2u);
  const BYTE ranges[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
  EXPECT_EQ(std::basic_string<BYTE>(info.LeadByte, 6), std::basic_string<BYTE>(ranges, 6));
}

TEST_F(TextConversion, Utf8RoundTripsEveryCharacter) {
  const std::u16string text = u"a\u00E9\u20AC\U0001F600";
  std::string bytes = narrow(CP_UTF8, text);
  EXPECT_EQ(bytes, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(wide(CP_UTF8, bytes), text);
  EXPECT_EQ(wide(CP_UTF8, "a\xFF" "b"), u"a\uFFFD" u"b");
}

TEST_F(TextConversion, LengthMinusOneIncludesTheTerminator) {
  char buffer[8];
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"abc", -1, buffer, sizeof buffer, nullptr, nullptr), 4);
  EXPECT_STREQ(buffer, "abc");
  WCHAR wide_buffer[8];
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, wide_buffer, 8), 4);
  EXPECT_EQ(std::u16string(wide_buffer), u"abc");
}

TEST_F(TextConversion, RefusedConversionsSetThePlatformsErrors) {
  char small[2];
  WCHAR wide_small[2];
  BOOL used;
  const struct {
    const char* what;
    std::function<int()> call;
    DWORD error;
  } cases[] = {
      {"narrow output too small",
       [&] { return WideCharToMultiByte(1252, 0, u"abc", 3, small, 2, nullptr, nullptr); },
       ERROR_INSUFFICIENT_BUFFER},
      {"wide output too small",
       [&] { return MultiByteToWideChar(1252, 0, "abc", 3, wide_small, 2); },
       ERROR_INSUFFICIENT_BUFFER},
      {"unknown code page", [&] { return MultiByteToWideChar(4242, 0, "abc", 3, nullptr, 0); },
       ERROR_INVALID_PARAMETER},
      {"invalid UTF-8 when asked to refuse it",
       [&] { return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, nullptr, 0); },
       ERROR_NO_UNICODE_TRANSLATION},
      {"default character flag with UTF-8",
       [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, small, 2, nullptr, &used); },
       ERROR_INVALID_PARAMETER},
      {"unknown flags",
       [&] { return WideCharToMultiByte(1252, 0x10000, u"a", 1, small, 2, nullptr, nullptr); },
       ERROR_INVALID_FLAGS},
      {"empty input", [&] { return MultiByteToWideChar(1252, 0, "", 0, wide_small, 2); },
       ERROR_INVALID_PARAMETER},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    SetLastError(sentinel_error);
    EXPECT_EQ(row.call(), 0);
    EXPECT_EQ(GetLastError(), row.error);
  }
}

}  // namespace
