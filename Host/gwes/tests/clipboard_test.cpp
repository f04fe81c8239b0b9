// The clipboard: text handed over as a LocalAlloc block and read back; the block's owner after
// a successful and a failed hand-over; calls without an open clipboard; the switches.
#include "gwes_test_support.h"

#include <host/clipboard_switches.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace gwes_test;

namespace {

// A block of the text with its terminating zero, as a program copies to the clipboard.
HLOCAL text_block(const std::u16string& text) {
  size_t bytes = (text.size() + 1) * sizeof(WCHAR);
  auto* block = static_cast<WCHAR*>(LocalAlloc(LPTR, static_cast<UINT>(bytes)));
  if (block != nullptr) std::memcpy(block, text.c_str(), bytes);
  return block;
}

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override { host::reset_clipboard(); }
  void TearDown() override { host::reset_clipboard(); }
};

TEST_F(Clipboard, TextSetIsReadBack) {
  HWND owner = make_window();
  ASSERT_TRUE(OpenClipboard(owner));
  ASSERT_TRUE(EmptyClipboard());
  HLOCAL block = text_block(u"Meeting at nine\r\n");
  ASSERT_EQ(block, SetClipboardData(CF_UNICODETEXT, block));
  ASSERT_TRUE(CloseClipboard());

  ASSERT_TRUE(OpenClipboard(nullptr));
  auto* text = static_cast<const WCHAR*>(GetClipboardData(CF_UNICODETEXT));
  ASSERT_NE(nullptr, text);
  EXPECT_EQ(u"Meeting at nine\r\n", std::u16string(text));
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, GetClipboardData(CF_TEXT));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_FOUND), GetLastError());
  EXPECT_TRUE(CloseClipboard());
  DestroyWindow(owner);
}

TEST_F(Clipboard, BlockBelongsToTheClipboardOnlyAfterASuccessfulHandOver) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  HLOCAL kept = text_block(u"first");
  ASSERT_EQ(kept, SetClipboardData(CF_UNICODETEXT, kept));

  host::fail_next_clipboard_handovers(1);
  HLOCAL refused = text_block(u"second");
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, SetClipboardData(CF_UNICODETEXT, refused));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY), GetLastError());
  EXPECT_EQ(nullptr, LocalFree(refused)) << "a refused block is still the caller's to free";
  EXPECT_EQ(u"first", std::u16string(static_cast<const WCHAR*>(GetClipboardData(CF_UNICODETEXT))))
      << "a failed hand-over leaves the clipboard as it was";

  ASSERT_TRUE(EmptyClipboard());
  SetLastError(sentinel_error);
  EXPECT_EQ(0u, LocalSize(kept)) << "emptying freed the clipboard's block";
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_TRUE(CloseClipboard());
}

TEST_F(Clipboard, CallsWithoutTheClipboardOpenFail) {
  HLOCAL block = text_block(u"x");
  struct Case {
    const char* name;
    bool (*call)(HLOCAL);
  } cases[] = {
      {"EmptyClipboard", [](HLOCAL) { return EmptyClipboard() != FALSE; }},
      {"SetClipboardData", [](HLOCAL b) { return SetClipboardData(CF_UNICODETEXT, b) != nullptr; }},
      {"GetClipboardData", [](HLOCAL) { return GetClipboardData(CF_UNICODETEXT) != nullptr; }},
      {"CloseClipboard", [](HLOCAL) { return CloseClipboard() != FALSE; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(sentinel_error);
    EXPECT_FALSE(c.call(block));
    EXPECT_EQ(static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN), GetLastError());
  }
  EXPECT_EQ(nullptr, LocalFree(block));
}

TEST_F(Clipboard, OpenFailsWhileAnotherThreadHoldsItOrWhenMadeTo) {
  HANDLE holder_opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE holder = start_thread([&] {
    BOOL opened = OpenClipboard(nullptr);
    SetEvent(holder_opened);
    WaitForSingleObject(release, safety_limit_ms);
    if (opened) CloseClipboard();
    return DWORD(opened);
  });
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(holder_opened, safety_limit_ms));
  SetLastError(sentinel_error);
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  SetEvent(release);
  ASSERT_TRUE(finish_thread(holder));

  host::fail_next_clipboard_opens(1);
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_TRUE(OpenClipboard(nullptr)) << "only the next open was made to fail";
  EXPECT_TRUE(CloseClipboard());
  CloseHandle(holder_opened);
  CloseHandle(release);
}

TEST_F(Clipboard, BlocksAreFixedAsThePlatformOffersNoMovableMemory) {
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, LocalAlloc(LMEM_MOVEABLE, 16));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  ASSERT_TRUE(OpenClipboard(nullptr));
  int not_a_block = 0;
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, SetClipboardData(CF_UNICODETEXT, &not_a_block));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_TRUE(CloseClipboard());
}

}  // namespace
