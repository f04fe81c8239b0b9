// The reader core's focus links as the settings lookup reaches them.
#include <windows.h>

#include <gtest/gtest.h>

#include "focus_links.h"

namespace {

MCHAR focused = {};
int reruns = 0;

const MCHAR* rerun_and_read() {
  ++reruns;
  return &focused;
}

TEST(FocusLinks, WithoutTheReaderCoreThereIsNoTextFocus) {
  set_reader_focus_links(nullptr);
  focus_refresh_flag = 0;
  EXPECT_EQ(character_at_reading_position(), nullptr);
  EXPECT_EQ(focus_refresh_flag, 1);
}

TEST(FocusLinks, InstalledLinksRerunTheFocusStages) {
  static const READER_FOCUS_LINKS links = {rerun_and_read};
  set_reader_focus_links(&links);
  reruns = 0;
  focus_refresh_flag = 0;
  EXPECT_EQ(character_at_reading_position(), &focused);
  EXPECT_EQ(reruns, 1);
  EXPECT_EQ(focus_refresh_flag, 1);
  set_reader_focus_links(nullptr);
  EXPECT_EQ(character_at_reading_position(), nullptr);
  EXPECT_EQ(reruns, 1);
}

}  // namespace
