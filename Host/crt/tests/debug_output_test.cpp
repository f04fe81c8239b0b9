#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/debug_sink.h"

#include <windows.h>

namespace {

class DebugOutput : public ::testing::Test {
 protected:
  void SetUp() override { host::debug_sink::clear(); }
  void TearDown() override {
    host::debug_sink::redirect({});
    host::debug_sink::clear();
  }
};

TEST_F(DebugOutput, OutputDebugStringIsKeptInTheSink) {
  OutputDebugStringW(u"first line\n");
  OutputDebugString(u"second \u00e9\n");
  EXPECT_EQ(host::debug_sink::contents(), u"first line\nsecond \u00e9\n");
  EXPECT_EQ(host::debug_sink::take(), u"first line\nsecond \u00e9\n");
  EXPECT_EQ(host::debug_sink::contents(), u"");
}

TEST_F(DebugOutput, NKDbgPrintfFormatsWithTheWideConversions) {
  NKDbgPrintfW(u"%s: status %08X, error: \"%S\"\n", u"eciNew", 0x42u, "no voice");
  EXPECT_EQ(host::debug_sink::take(), u"eciNew: status 00000042, error: \"no voice\"\n");
}

TEST_F(DebugOutput, RetailMessagesPrintOnlyWhenTheConditionHolds) {
  RETAILMSG(TRUE, (u"shown %d\n", 1));
  RETAILMSG(FALSE, (u"hidden %d\n", 2));
  EXPECT_EQ(host::debug_sink::take(), u"shown 1\n");
}

TEST_F(DebugOutput, ARedirectedSinkReceivesEveryWriteInstead) {
  std::vector<std::u16string> received;
  host::debug_sink::redirect([&](std::u16string_view text) { received.emplace_back(text); });
  OutputDebugStringW(u"one");
  NKDbgPrintfW(u"two %d", 2);
  EXPECT_EQ(received, (std::vector<std::u16string>{u"one", u"two 2"}));
  EXPECT_EQ(host::debug_sink::contents(), u"");

  host::debug_sink::redirect({});
  OutputDebugStringW(u"three");
  EXPECT_EQ(received.size(), 2u);
  EXPECT_EQ(host::debug_sink::contents(), u"three");
}

TEST_F(DebugOutput, TheBufferKeepsOnlyTheNewestText) {
  std::u16string old_text(host::debug_sink::buffer_limit, u'a');
  OutputDebugStringW(old_text.c_str());
  OutputDebugStringW(u"tail");
  std::u16string kept = host::debug_sink::contents();
  ASSERT_EQ(kept.size(), host::debug_sink::buffer_limit);
  EXPECT_EQ(kept.substr(kept.size() - 5), u"atail");
}

}  // namespace
