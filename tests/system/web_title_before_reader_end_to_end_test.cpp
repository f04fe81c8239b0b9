// A page complete before the reader comes: the browser opens the town news page and has it
// complete before the reader starts, so the page's event went to no one; when the reader
// attaches to the page it still says the page's title, then its first shown text.
#include <host/browser_switches.h>

#include "web_pages_on_the_phone.h"

namespace {

class PageBeforeTheReader : public phone_test::WebStepsOnThePhone {
 protected:
  void before_reader_starts() override {
    install_web_pages();
    play(*player_, "start \\Windows\\browser.exe http://news/\npage 10000\n");
    page_complete_first_ = host::wait_for_browser_page(0);
  }
  bool page_complete_first_ = false;
};

TEST_F(PageBeforeTheReader, TheReaderAttachingToACompletePageSaysItsTitleThenItsFirstText) {
  ASSERT_TRUE(page_complete_first_) << "the page was complete before the reader started";
  std::vector<std::string> lines = started_lines_;
  EXPECT_EQ(phone_test::web_step_mismatch(
                {"reader started", phone_test::Heard::in_order, {"Town News", "Rain is expected this afternoon."}, ""}, lines),
            "")
      << "the reader's start said " << phone_test::shown_lines(lines);
  play_rows({
      {"key home", phone_test::Heard::exactly, {phone_test::SMART_KEYS}, "the key-timeout mode"},
      {"key enter", phone_test::Heard::exactly, {"reading cursor", "Rain is expected this afternoon."},
       "the reading cursor on the page's first text"},
  });
}

}  // namespace
