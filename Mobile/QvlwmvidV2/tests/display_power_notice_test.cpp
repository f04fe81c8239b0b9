// The display power notice posts display on for state 0 and display off for states 1 to 4 to
// the reader window, finds that window once through the situation library, and posts nothing
// without a window or for anything but a 4-byte state.
#include <reader_contract.h>
#include <testing/build_paths.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "display_power_notice.h"
#include "test_device_root.h"
#include "test_window.h"

namespace {

struct NoticeCase {
  const char* name;
  ULONG out_size;
  bool with_buffer;
  uint32_t state;
  WPARAM posted_code;  // 0: nothing posted
};

const NoticeCase notice_cases[] = {
    {"state 0 is display on", 4, true, 0, RSIT_DISPLAY_ON},
    {"state 1 is display off", 4, true, 1, RSIT_DISPLAY_OFF},
    {"state 2 is display off", 4, true, 2, RSIT_DISPLAY_OFF},
    {"state 3 is display off", 4, true, 3, RSIT_DISPLAY_OFF},
    {"state 4 is display off", 4, true, 4, RSIT_DISPLAY_OFF},
    {"state 5 is none of them", 4, true, 5, 0},
    {"state -1 is none of them", 4, true, 0xFFFFFFFF, 0},
    {"three bytes", 3, true, 1, 0},
    {"eight bytes", 8, true, 1, 0},
    {"no output buffer", 4, false, 1, 0},
};

// The lookup the tests give the notice: the window below, counted.
HWND lookup_window = nullptr;
int lookups = 0;
HWND counted_lookup() {
  ++lookups;
  return lookup_window;
}

class DisplayPowerNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lookups = 0;
    lookup_window = reader.handle();
    ASSERT_NE(lookup_window, nullptr);
    notice.set_lookup(counted_lookup);
  }
  void send(ULONG out_size, const void* out) { notice.notice(out_size, out); }

  TestWindow reader;
  DisplayPowerNotice notice;
};

TEST_F(DisplayPowerNoticeTest, StateInAFourByteOutputChoosesTheEvent) {
  for (const NoticeCase& row : notice_cases) {
    SCOPED_TRACE(row.name);
    uint32_t buffer[2] = {row.state, 0};
    send(row.out_size, row.with_buffer ? buffer : nullptr);
    std::vector<MSG> posted = reader.take_posted(WM_READER_EVENT);
    if (row.posted_code == 0) {
      EXPECT_TRUE(posted.empty());
      continue;
    }
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, row.posted_code);
    EXPECT_EQ(posted[0].lParam, 0);
  }
}

TEST_F(DisplayPowerNoticeTest, ReaderWindowIsFoundOnceAndRemembered) {
  uint32_t off = 1;
  send(4, &off);
  send(4, &off);
  send(4, &off);
  EXPECT_EQ(lookups, 1);
  EXPECT_EQ(reader.take_posted(WM_READER_EVENT).size(), 3u);
}

TEST_F(DisplayPowerNoticeTest, NothingIsPostedWhileThereIsNoReaderWindow) {
  lookup_window = nullptr;
  uint32_t on = 0;
  send(4, &on);
  EXPECT_TRUE(reader.take_posted(WM_READER_EVENT).empty());
  lookup_window = reader.handle();
  send(4, &on);
  EXPECT_EQ(lookups, 2) << "a lookup that found no window is made again";
  EXPECT_EQ(reader.take_posted(WM_READER_EVENT).size(), 1u);
}

TEST_F(DisplayPowerNoticeTest, ReaderWindowThatIsGoneIsLookedUpAgain) {
  uint32_t on = 0;
  {
    TestWindow first_reader;
    lookup_window = first_reader.handle();
    send(4, &on);
    EXPECT_EQ(first_reader.take_posted(WM_READER_EVENT).size(), 1u);
  }
  lookup_window = reader.handle();
  send(4, &on);
  EXPECT_EQ(lookups, 2);
  EXPECT_EQ(reader.take_posted(WM_READER_EVENT).size(), 1u);
}

// The situation library as the interceptor finds it on the device.
class ReaderWindowLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    installed = test_device_root() / "Windows" / "qvl_sit.dll";
    fs::copy_file(fs::path(PHONE_BIN_DIR) / "reader_window_standin.dll", installed,
                  fs::copy_options::overwrite_existing);
    library = LoadLibraryW(READER_WINDOW_LIBRARY);
    ASSERT_NE(library, nullptr) << "error " << GetLastError();
    set_window = reinterpret_cast<void (*)(HWND)>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, u"standin_set_reader_window")));
    lookup_count = reinterpret_cast<LONG (*)()>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, u"standin_lookups")));
    ASSERT_TRUE(set_window != nullptr && lookup_count != nullptr);
  }
  void TearDown() override {
    if (library != nullptr) {
      set_window(nullptr);
      FreeLibrary(library);
    }
    std::filesystem::remove(installed);
  }

  std::filesystem::path installed;
  HMODULE library = nullptr;
  void (*set_window)(HWND) = nullptr;
  LONG (*lookup_count)() = nullptr;
};

TEST_F(ReaderWindowLookupTest, AsksTheSituationLibraryForTheReaderWindow) {
  TestWindow reader;
  set_window(reader.handle());
  LONG before = lookup_count();
  EXPECT_EQ(look_up_reader_window(), reader.handle());
  EXPECT_EQ(lookup_count() - before, 1);
}

TEST_F(ReaderWindowLookupTest, NoticeGoesToTheWindowTheLibraryReports) {
  TestWindow reader;
  set_window(reader.handle());
  DisplayPowerNotice notice;
  LONG before = lookup_count();
  uint32_t off = 4;
  notice.notice(4, &off);
  notice.notice(4, &off);
  std::vector<MSG> posted = reader.take_posted(WM_READER_EVENT);
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].wParam, static_cast<WPARAM>(RSIT_DISPLAY_OFF));
  EXPECT_EQ(lookup_count() - before, 1) << "found once for both notices";
}

TEST(ReaderWindowLookup, MissingLibraryGivesNoWindow) {
  test_device_root();
  std::filesystem::remove(test_device_root() / "Windows" / "qvl_sit.dll");
  EXPECT_EQ(look_up_reader_window(), nullptr);
}

}  // namespace
