#include <gtest/gtest.h>

#include <errno.h>
#include <limits.h>
#include <math.h>

#include <string>

#include <windows.h>

namespace {

constexpr int no_error = 0;

TEST(WideNumbers, WtoiReadsSpaceSignAndDigitsAndWrapsOnOverflow) {
  struct Row {
    const char16_t* text;
    int expected;
  } rows[] = {
      {u"42", 42},           {u"  42", 42},          {u"\t-17abc", -17},
      {u"+8", 8},            {u"abc", 0},            {u"", 0},
      {u"- 5", 0},           {u"2147483647", INT_MAX}, {u"2147483648", INT_MIN},
      {u"4294967297", 1},    {u"-2147483648", INT_MIN}, {u"12.9", 12},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - rows));
    EXPECT_EQ(_wtoi(row.text), row.expected);
    EXPECT_EQ(_wtol(row.text), long(row.expected));
  }
  EXPECT_EQ(_wtoi64(u" -9223372036854775807"), -9223372036854775807LL);
  EXPECT_EQ(_wtoi64(u"4294967296"), 4294967296LL);
}

TEST(WideNumbers, WcstolReportsTheEndAndSaturatesOnOverflow) {
  struct Row {
    const char16_t* text;
    int base;
    long expected;
    size_t end;  // characters consumed
    int error;
  } rows[] = {
      {u"  -123xyz", 10, -123, 6, no_error},
      {u"0x1A", 16, 26, 4, no_error},
      {u"0x1A", 0, 26, 4, no_error},
      {u"017", 0, 15, 3, no_error},
      {u"017", 10, 17, 3, no_error},
      {u"z", 36, 35, 1, no_error},
      {u"0x", 16, 0, 1, no_error},
      {u"abc", 10, 0, 0, no_error},
      {u"   ", 10, 0, 0, no_error},
      {u"12", 1, 0, 0, no_error},
      {u"2147483647", 10, LONG_MAX, 10, no_error},
      {u"2147483648", 10, LONG_MAX, 10, ERANGE},
      {u"-2147483648", 10, LONG_MIN, 11, no_error},
      {u"-2147483649", 10, LONG_MIN, 11, ERANGE},
      {u"99999999999999999999x", 10, LONG_MAX, 20, ERANGE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - rows));
    char16_t* end = nullptr;
    errno = no_error;
    EXPECT_EQ(wcstol(row.text, &end, row.base), row.expected);
    EXPECT_EQ(size_t(end - row.text), row.end);
    EXPECT_EQ(errno, row.error);
  }
  EXPECT_EQ(wcstol(u"77", nullptr, 8), 63);
}

TEST(WideNumbers, WcstoulNegatesNegativeTextAndSaturatesOnOverflow) {
  char16_t* end = nullptr;
  errno = no_error;
  EXPECT_EQ(wcstoul(u"4294967295", &end, 10), ULONG_MAX);
  EXPECT_EQ(errno, no_error);
  EXPECT_EQ(wcstoul(u"-1", &end, 10), ULONG_MAX);
  EXPECT_EQ(errno, no_error);
  EXPECT_EQ(wcstoul(u"FFFFFFFF", &end, 16), 0xFFFFFFFFul);
  EXPECT_EQ(errno, no_error);
  EXPECT_EQ(wcstoul(u"4294967296 ", &end, 10), ULONG_MAX);
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(*end, u' ');
}

TEST(WideNumbers, WcstodReadsDecimalTextOnly) {
  struct Row {
    const char16_t* text;
    double expected;
    size_t end;
  } rows[] = {
      {u"  3.25e2xyz", 325.0, 8}, {u"-.5", -0.5, 3},   {u"1e", 1.0, 1},
      {u"1e+x", 1.0, 1},           {u"abc", 0.0, 0},    {u".", 0.0, 0},
      {u"0x10", 0.0, 1},           {u"inf", 0.0, 0},    {u"\u00a07", 7.0, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - rows));
    char16_t* end = nullptr;
    EXPECT_EQ(wcstod(row.text, &end), row.expected);
    EXPECT_EQ(size_t(end - row.text), row.end);
  }
  errno = no_error;
  EXPECT_EQ(wcstod(u"1e400", nullptr), HUGE_VAL);
  EXPECT_EQ(errno, ERANGE);
}

TEST(WideNumbers, NumbersToTextShowASignOnlyInDecimal) {
  char16_t buffer[72];
  struct Row {
    std::u16string actual;
    std::u16string expected;
  } rows[] = {
      {_itow(-255, buffer, 10), u"-255"},
      {_itow(-1, buffer, 16), u"ffffffff"},
      {_itow(255, buffer, 2), u"11111111"},
      {_itow(0, buffer, 10), u"0"},
      {_ltow(35, buffer, 36), u"z"},
      {_ltow(LONG_MIN, buffer, 10), u"-2147483648"},
      {_ultow(4294967295ul, buffer, 10), u"4294967295"},
      {_i64tow(LLONG_MIN, buffer, 10), u"-9223372036854775808"},
      {_i64tow(-1, buffer, 16), u"ffffffffffffffff"},
      {_ui64tow(ULLONG_MAX, buffer, 10), u"18446744073709551615"},
      {_itow(5, buffer, 1), u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - rows));
    EXPECT_EQ(row.actual, row.expected);
  }
}

}  // namespace
