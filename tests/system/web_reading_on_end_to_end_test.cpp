// Reading on over a web page on the booted phone, as a new user starts it straight after the page
// opens (the reader key, then Down; no reading cursor taken first): every element is said as the
// reading cursor's own moves say it, its text and then its kind (a link that begins a list item
// too, never "blank"), in page order to the page's end, where "end of document" is said once
// and then the focus. A button's label leaves out what is hidden from assistive technology (an
// icon's sign), as its reading and the elements list say it.
#include "web_pages_on_the_phone.h"
#include "web_corpus_judge.h"

#include <host/browser_switches.h>

namespace {

using phone_test::wait_for_browser_closed;

// The lines whole, however many: a reading says more than a printed vector shows.
std::string shown_lines(const std::vector<std::string>& lines) {
  std::string all = "{";
  for (const std::string& line : lines) all += " \"" + line + "\"";
  return all + " }";
}

// Buttons that show a sign hidden from assistive technology: alone, after a caption, and with
// an aria-label.
const char notices[] =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><title>Pool notices</title>"
    "</head><body>\n<h1>Notices</h1>\n<p>The pool is closed on Monday.</p>\n"
    "<button type=\"button\" class=\"close\"><span aria-hidden=\"true\">&times;</span></button>\n"
    "<p>The sauna opens at noon.</p>\n"
    "<button type=\"button\">Dismiss <span aria-hidden=\"true\">&times;</span></button>\n"
    "<p>Towels are on loan at the desk.</p>\n"
    "<button type=\"button\" aria-label=\"Close\"><span aria-hidden=\"true\">&times;</span></button>\n"
    "<p>End of the notices.</p>\n</body></html>\n";

class WebReadingOn : public phone_test::WebStepsOnThePhone {
 protected:
  void SetUp() override {
    WebStepsOnThePhone::SetUp();
    if (HasFatalFailure()) return;
    root_.write_file("Web/notices/index.html", notices);
  }

  // Opens the page as a user does and waits until it is complete and said.
  std::vector<std::string> open(const std::string& address) {
    std::vector<std::string> said = after("start \\Windows\\browser.exe " + address);
    EXPECT_TRUE(host::wait_for_browser_page(30000)) << address << " did not complete";
    for (const char* step : {"page 30000", "said 10000"}) {
      std::vector<std::string> more = after(step);
      said.insert(said.end(), more.begin(), more.end());
    }
    return said;
  }

  void close() {
    after("key back");
    EXPECT_TRUE(wait_for_browser_closed(5000)) << "Back did not close the browser";
  }
};

// Where `words` stand one after another in `lines` (each the whole line), from `from`; the index
// after them, or npos when they do not.
size_t run_of(const std::vector<std::string>& lines, const std::vector<std::string>& words, size_t from = 0) {
  for (size_t at = from; at + words.size() <= lines.size(); ++at)
    if (std::equal(words.begin(), words.end(), lines.begin() + static_cast<long>(at))) return at + words.size();
  return std::string::npos;
}

web_corpus::Page corpus_page(const std::string& path) {
  std::string problem;
  for (const web_corpus::Page& page :
       web_corpus::read_pages(phone_test::source_file("tests/system/web_corpus_pages.txt"), problem))
    if (page.path == path) return page;
  return {};
}

// The rowing club's page: its navigation links begin list items. Read on from its opening, each
// of them is said with its kind, every element of the page in its order, and the reading ends
// with "end of document" and the focus.
TEST_F(WebReadingOn, ReadingOnFromTheOpeningSaysEveryElementToTheEndOfDocumentAndTheFocus) {
  const web_corpus::Page page = corpus_page("verein/index.html");
  ASSERT_FALSE(page.elements.empty());
  std::vector<std::string> opened = open("http://verein/");
  ASSERT_FALSE(opened.empty()) << "the page said nothing as it opened";

  std::vector<std::string> read = read_on();
  // The judge of the corpus: every shown element in page order, nothing blank, no move's end.
  web_corpus::Verdict verdict = web_corpus::judge_reading(page, read);
  EXPECT_TRUE(verdict.faults.empty()) << verdict.note << "\nsaid " << shown_lines(read);
  // The links that begin the list items, each said with its kind as Down says it.
  for (const char* link : {"The club", "News", "Join us"})
    EXPECT_NE(run_of(read, {link, "link"}), std::string::npos) << link << " in " << shown_lines(read);
  for (const char* never : {"blank", "end of page"})
    EXPECT_EQ(std::count(read.begin(), read.end(), never), 0) << never << " in " << shown_lines(read);
  // The end: "end of document" once, after the page's last text, then the focus the reading
  // comes back to.
  auto end = std::find(read.begin(), read.end(), std::string("end of document"));
  ASSERT_NE(end, read.end()) << shown_lines(read);
  EXPECT_EQ(std::count(read.begin(), read.end(), "end of document"), 1) << shown_lines(read);
  std::vector<std::string> focus(end + 1, read.end());
  EXPECT_FALSE(focus.empty()) << "no focus said after the end: " << shown_lines(read);

  // The focus is where the reading ended: the page's last element.
  EXPECT_EQ(focus, (std::vector<std::string>{"Eastbrook Rowing Club, Mill Lane, Eastbrook"})) << shown_lines(read);

  // The reading has ended by itself: Back closes the browser.
  close();
}

// Buttons whose sign is hidden from assistive technology: the sign is no part of the label. Read
// on, the icon's button says its kind alone, the captioned one its caption and kind, the
// labelled one its aria-label and kind; the elements list names them the same way.
TEST_F(WebReadingOn, AButtonsSignHiddenFromAssistiveTechnologyIsNotSaid) {
  std::vector<std::string> opened = open("http://notices/");
  ASSERT_FALSE(opened.empty()) << "the page said nothing as it opened";

  // The elements list from the page's opening: the buttons' rows name no sign.
  std::vector<std::string> list = after("key home\nkey softright");
  for (int down = 0; down < 3; ++down) {
    std::vector<std::string> more = after("key down");
    list.insert(list.end(), more.begin(), more.end());
  }
  std::string all;
  for (const std::string& line : list) all += line + "|";
  EXPECT_EQ(all.find("times"), std::string::npos) << "the hidden sign said: " << shown_lines(list);
  EXPECT_NE(all.find("Dismiss"), std::string::npos) << shown_lines(list);
  EXPECT_NE(all.find("Close"), std::string::npos) << shown_lines(list);
  after("key back");
  EXPECT_TRUE(wait_until([] { return FindWindowW(nullptr, u"Elements list") == nullptr; }, 3000));

  // Read on: the icon's button by its kind alone, the captioned one by its caption, the labelled
  // one by its aria-label, each then its kind.
  std::vector<std::string> read = read_on();
  struct Step {
    std::vector<std::string> words;
    const char* what;
  } const steps[] = {
      {{"The pool is closed on Monday.", "button", "The sauna opens at noon."}, "the icon's button by its kind alone"},
      {{"The sauna opens at noon.", "Dismiss", "button", "Towels are on loan at the desk."},
       "the captioned button without its sign"},
      {{"Towels are on loan at the desk.", "Close", "button", "End of the notices."}, "the aria-label"},
  };
  for (const Step& step : steps)
    EXPECT_NE(run_of(read, step.words), std::string::npos) << step.what << ": expected " << shown_lines(step.words)
                                                          << " in " << shown_lines(read);
  for (const std::string& line : read)
    EXPECT_EQ(line.find("times"), std::string::npos) << "the hidden sign said: " << shown_lines(read);
  close();
}

}  // namespace
