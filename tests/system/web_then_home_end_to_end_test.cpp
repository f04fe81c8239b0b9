// The reader after the web page reader: a page read with the reading cursor and a move by link,
// then the browser closed with Back. The reading cursor ends with the browser, so the reader
// says once that it reads the application again ("application", as it said "reading cursor"
// when the cursor was taken), then the home screen and its row, and names no key: the Back key
// changed what is read, so it needs no echo. A page closed without the reading cursor taken
// leaves the reading mode as it was: no word of it. The home row, shown again, holds the
// programs as last used, the browser first and selected; made again, it still holds the browser
// and the contacts, and Right says the program it selects, as it does without the web steps.
#include "web_pages_on_the_phone.h"

namespace {

class WebThenHome : public phone_test::ReaderWithWebPages {
 protected:
  void SetUp() override {
    install_home_screen_scheme();
    ReaderWithWebPages::SetUp();
  }
};

TEST_F(WebThenHome, AfterThePageIsClosedBackAndTheHomeRowAreSaidWithoutKeyNames) {
  struct Step {
    const char* step;
    std::vector<std::string> said;
    bool first_lines_only = false;  // the list's item count may follow
  } steps[] = {
      {"start \\Program Files\\Contacts\\contacts.exe", {"Contacts", "Anna Berger"}, true},
      {"said 10000", {}},
      {"key back", {"Home", "contacts"}},
      {"said 10000", {}},
      {"start \\Windows\\browser.exe http://news/", {"Browser", "Town News", "Rain is expected this afternoon."}},
      {"page 10000", {}},
      {"key back", {"Home", "browser"}},
      {"said 10000", {}},
      {"start \\Windows\\browser.exe http://news/", {"Browser", "Town News", "Rain is expected this afternoon."}},
      {"page 10000", {}},
      {"key home", {"Smart keys mode."}},
      {"key enter", {"reading cursor", "Rain is expected this afternoon."}},
      {"key down", {"The market opens at nine."}},
      {"said 10000", {}},
      {"key home", {"Smart keys mode."}},
      {"key right", {"Weather details", "link"}},
      {"said 10000", {}},
      // The reading cursor ended with the page, once: the application's focus is read again, and
      // the home row shows the browser, the program last used.
      {"key back", {"application", "Home", "browser"}},
      {"said 10000", {}},
      // The row's plug-in made again: it holds both programs, the newest selected.
      {"scheme \\Windows\\homescreen.xml", {"browser"}},
      {"key right", {"contacts"}},
  };
  for (const Step& s : steps) {
    std::vector<std::string> lines = after(s.step);
    if (s.first_lines_only && lines.size() > s.said.size()) lines.resize(s.said.size());
    EXPECT_EQ(lines, s.said) << "after \"" << s.step << "\"";
  }
}

}  // namespace
