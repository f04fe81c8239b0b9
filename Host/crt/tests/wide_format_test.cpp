#include <gtest/gtest.h>

#include <limits.h>

#include <string>

#include <windows.h>

namespace {

std::u16string format(const char16_t* format, ...) {
  char16_t buffer[512];
  va_list args;
  va_start(args, format);
  int length = vswprintf(buffer, format, args);
  va_end(args);
  EXPECT_EQ(size_t(length), wcslen(buffer));
  return buffer;
}

struct FormatCase {
  const char* what;
  std::u16string actual;
  std::u16string expected;
};

void check(const std::vector<FormatCase>& cases) {
  for (const FormatCase& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.actual, row.expected);
  }
}

TEST(WideFormat, TextConversionsFollowThePlatformsWideMeanings) {
  check({
      {"%s is wide", format(u"[%s]", u"wide"), u"[wide]"},
      {"%S is narrow", format(u"[%S]", "narrow"), u"[narrow]"},
      {"%hs is narrow", format(u"[%hs]", "narrow"), u"[narrow]"},
      {"%ls is wide", format(u"[%ls]", u"wide"), u"[wide]"},
      {"%c is a wide character", format(u"%c", 0x263A), u"\u263A"},
      {"%C is a narrow character", format(u"%C", 'n'), u"n"},
      {"%hc is a narrow character", format(u"%hc", 'n'), u"n"},
      {"narrow text is Latin-1", format(u"%S", "caf\xe9"), u"caf\u00e9"},
      {"null strings", format(u"%s %S", (const char16_t*)nullptr, (const char*)nullptr),
       u"(null) (null)"},
      {"%-5s pads right", format(u"[%-5s]", u"ab"), u"[ab   ]"},
      {"%5s pads left", format(u"[%5s]", u"ab"), u"[   ab]"},
      {"%05s pads strings with zeros", format(u"[%05s]", u"ab"), u"[000ab]"},
      {"%.3s cuts", format(u"[%.3s]", u"abcdef"), u"[abc]"},
      {"%.3S cuts narrow", format(u"[%.3S]", "abcdef"), u"[abc]"},
      {"%.*s takes the precision", format(u"[%.*s]", 2, u"xyz"), u"[xy]"},
      {"mixed", format(u"%s=%d (%S)", u"key", 7, "eight"), u"key=7 (eight)"},
  });
}

TEST(WideFormat, IntegerConversionsPadAndSignAsThePlatformDoes) {
  check({
      {"%5d", format(u"[%5d]", 42), u"[   42]"},
      {"%-5d", format(u"[%-5d]", 42), u"[42   ]"},
      {"%05d negative", format(u"[%05d]", -42), u"[-0042]"},
      {"%+d", format(u"%+d %+d", 5, -5), u"+5 -5"},
      {"% d", format(u"[% d]", 5), u"[ 5]"},
      {"%08X", format(u"%08X", 0xBEEFu), u"0000BEEF"},
      {"%x", format(u"%x", 255u), u"ff"},
      {"%#x", format(u"%#x %#X", 255u, 255u), u"0xff 0XFF"},
      {"%o", format(u"%o %#o", 8u, 8u), u"10 010"},
      {"%u of -1", format(u"%u", -1), u"4294967295"},
      {"%d of INT_MIN", format(u"%d", INT_MIN), u"-2147483648"},
      {"%i", format(u"%i", -3), u"-3"},
      {"%ld %lu %lx", format(u"%ld %lu %lx", -7L, 4000000000UL, 0xABCDUL), u"-7 4000000000 abcd"},
      {"%hd truncates to short", format(u"%hd", 70000), u"4464"},
      {"%I64d", format(u"%I64d", -1234567890123LL), u"-1234567890123"},
      {"%I64x", format(u"%I64x", 0x123456789ABULL), u"123456789ab"},
      {"%lld", format(u"%lld", LLONG_MIN), u"-9223372036854775808"},
      {"%llu", format(u"%llu", ULLONG_MAX), u"18446744073709551615"},
      {"an argument after a 64-bit one", format(u"%I64d %d", 1LL, 2), u"1 2"},
      {"%.5d", format(u"%.5d", 42), u"00042"},
      {"%08.5d ignores the zero flag", format(u"[%08.5d]", 42), u"[   00042]"},
      {"%.0d of zero prints nothing", format(u"[%.0d]", 0), u"[]"},
      {"%*d", format(u"[%*d]", 6, 42), u"[    42]"},
      {"negative * width left-justifies", format(u"[%*d]", -4, 7), u"[7   ]"},
      {"%p is eight capital digits", format(u"%p", (void*)0x1234), u"00001234"},
  });
}

TEST(WideFormat, FloatingConversionsUseThreeExponentDigits) {
  check({
      {"%f", format(u"%f", 3.14159), u"3.141590"},
      {"%.2f", format(u"%.2f", 2.5), u"2.50"},
      {"%8.3f", format(u"[%8.3f]", -1.5), u"[  -1.500]"},
      {"%08.2f", format(u"[%08.2f]", -1.5), u"[-0001.50]"},
      {"%e", format(u"%e", 1500.0), u"1.500000e+003"},
      {"%E", format(u"%.2E", -0.0009765625), u"-9.77E-004"},
      {"%g small", format(u"%g", 0.0001), u"0.0001"},
      {"%g large", format(u"%g", 1e10), u"1e+010"},
      {"%14e counts the wider exponent in the width", format(u"[%14e]", 1.0),
       u"[ 1.000000e+000]"},
  });
}

TEST(WideFormat, PercentSignsAndUnknownLettersPrintThemselves) {
  check({
      {"%%", format(u"100%%"), u"100%"},
      {"unknown letter", format(u"%y"), u"y"},
      {"trailing percent", format(u"abc%"), u"abc"},
  });
}

class SnwprintfOverflow : public ::testing::Test {
 protected:
  void SetUp() override { std::fill(std::begin(buffer), std::end(buffer), u'#'); }
  char16_t buffer[16];
};

TEST_F(SnwprintfOverflow, TextShorterThanTheCountIsTerminated) {
  EXPECT_EQ(_snwprintf(buffer, 10, u"%d", 12345), 5);
  EXPECT_EQ(std::u16string(buffer), u"12345");
}

TEST_F(SnwprintfOverflow, TextOfExactlyTheCountIsNotTerminated) {
  EXPECT_EQ(_snwprintf(buffer, 5, u"%d", 12345), 5);
  EXPECT_EQ(std::u16string(buffer, 6), u"12345#");
}

TEST_F(SnwprintfOverflow, TextLongerThanTheCountGivesMinusOneAndFillsTheCount) {
  EXPECT_EQ(_snwprintf(buffer, 4, u"%s", u"abcdefgh"), -1);
  EXPECT_EQ(std::u16string(buffer, 5), u"abcd#");
}

TEST_F(SnwprintfOverflow, ACountOfZeroWritesNothing) {
  EXPECT_EQ(_snwprintf(buffer, 0, u"x"), -1);
  EXPECT_EQ(_snwprintf(buffer, 0, u""), 0);
  EXPECT_EQ(buffer[0], u'#');
}

TEST(WideFormat, SwprintfReturnsTheLengthAndTerminates) {
  char16_t buffer[32];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(swprintf(buffer, u"%d-%s", 12, u"ab"), 5);
  EXPECT_EQ(std::u16string(buffer), u"12-ab");
}

TEST(WideFormat, WsprintfStopsAt1024CharactersWithTheTerminator) {
  std::u16string long_text(2000, u'x');
  std::u16string buffer(2000, u'#');
  EXPECT_EQ(wsprintf(buffer.data(), u"%s", long_text.c_str()), 1023);
  EXPECT_EQ(buffer[1022], u'x');
  EXPECT_EQ(buffer[1023], u'\0');
  EXPECT_EQ(buffer[1024], u'#');
}

TEST(WideFormat, WsprintfFormatsLikeSwprintf) {
  char16_t buffer[64];
  EXPECT_EQ(wsprintfW(buffer, u"%s %S %04x", u"a", "b", 0x1F), 8);
  EXPECT_EQ(std::u16string(buffer), u"a b 001f");
}

}  // namespace
