// The web page reader's steps on the booted phone over pages of the faults users met: a page of
// formulas read with Down to its end, where every further Down says that the page ends (never
// its last element again); each Down in page order and each element once; a page that begins
// with an empty anchor and a separator says its title and then its first element that has
// text; a title written with underscores said whole; letters stored with combining marks (as
// characters and as character references) said as the composed letters.
#include "web_pages_on_the_phone.h"

#include <host/browser_switches.h>

namespace {

using phone_test::Heard;
using phone_test::joined_without_blanks;
using phone_test::shown_lines;
using phone_test::wait_for_browser_closed;

const char end_of_page[] = "end of page";

const char formulas[] =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><title>Formeln</title></head>"
    "<body>\n<h1>Quadratische Gleichungen</h1>\n<p>Eine quadratische Gleichung hat die Form</p>\n"
    "<math alttext=\"a x squared plus b x plus c equals zero\"><mi>a</mi><msup><mi>x</mi><mn>2</mn></msup><mo>+</mo>"
    "<mi>b</mi><mi>x</mi><mo>+</mo><mi>c</mi><mo>=</mo><mn>0</mn></math>\n<p>Ihre L&ouml;sungen sind</p>\n"
    "<math display=\"block\"><mi>x</mi><mo>=</mo><mfrac><mrow><mo>-</mo><mi>b</mi></mrow><mrow><mn>2</mn><mi>a</mi>"
    "</mrow></mfrac></math>\n<p>Die Diskriminante entscheidet.</p>\n<math><mi>D</mi><mo>=</mo><msup><mi>b</mi>"
    "<mn>2</mn></msup></math>\n</body></html>\n";

// The paragraphs of the formulas page in page order, as the reading cursor and Down say them.
const char* const formula_texts[] = {"Quadratische Gleichungen", "Eine quadratische Gleichung hat die Form",
                                     "Ihre L\u00f6sungen sind", "Die Diskriminante entscheidet."};

// An empty anchor and a separator before the first text; a paragraph whose umlaut is stored as
// the letter and a combining diaeresis, a heading whose umlaut is a character reference to the
// combining diaeresis.
const char marks[] =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
    "<title>Kopfh\u00f6rer_im_Test</title></head><body>\n<a id=\"top\"></a>\n<div>|</div>\n"
    "<p>Kopfho\u0308rer f\u00fcr die Reise.</p>\n<h1>Kopfho&#x308;rer im Test</h1>\n"
    "<p>Der letzte Absatz.</p>\n</body></html>\n";

class WebReaderSteps : public phone_test::WebStepsOnThePhone {
 protected:
  void SetUp() override {
    WebStepsOnThePhone::SetUp();
    if (HasFatalFailure()) return;
    root_.write_file("Web/formeln/index.html", formulas);
    root_.write_file("Web/marks/index.html", marks);
  }

  // Opens the page and waits until it is complete; what was said on the way.
  std::vector<std::string> open(const std::string& host) {
    std::vector<std::string> said = after("start \\Windows\\browser.exe http://" + host + "/");
    EXPECT_TRUE(host::wait_for_browser_page(10000)) << host << " did not complete";
    std::vector<std::string> more = after("wait 1500");
    said.insert(said.end(), more.begin(), more.end());
    return said;
  }

  void close() {
    after("key back");
    EXPECT_TRUE(wait_for_browser_closed(3000)) << "Back did not close the browser";
    after("wait 500");
  }
};

// Why the opening did not say the title and then the first text; empty when it did.
std::string title_then(const std::vector<std::string>& lines, const std::string& title, const std::string& first) {
  auto at = std::find(lines.begin(), lines.end(), title);
  if (at == lines.end()) return "no title \"" + title + "\"";
  std::string rest;
  for (++at; at != lines.end(); ++at) rest += *at;
  if (rest.rfind(first, 0) != 0) return "\"" + first + "\" not next";
  return "";
}

TEST_F(WebReaderSteps, DownGoesOnInPageOrderToTheEndAndOpeningSaysTheTitleThenTheFirstText) {
  // The page of formulas: the title and the heading; then Down to the page's end, each step a
  // text said once and the paragraphs in page order; past the end "end of page" every time.
  std::vector<std::string> heard = open("formeln");
  EXPECT_EQ(title_then(heard, "Formeln", formula_texts[0]), "") << shown_lines(heard);
  after("key home");
  std::vector<std::string> lines = after("key enter");
  EXPECT_EQ(lines, (std::vector<std::string>{"reading cursor", formula_texts[0], "heading"}));
  std::vector<std::string> said_texts = {joined_without_blanks({formula_texts[0]})};
  size_t paragraph = 1;
  int downs = 0;
  for (; downs < 20; ++downs) {
    lines = after("key down");
    if (lines == std::vector<std::string>{end_of_page}) break;
    ASSERT_FALSE(lines.empty()) << "Down " << downs + 1 << " said nothing";
    std::string text = joined_without_blanks(lines);
    EXPECT_EQ(std::count(said_texts.begin(), said_texts.end(), text), 0)
        << "Down " << downs + 1 << " said " << shown_lines(lines) << " again";
    said_texts.push_back(text);
    if (paragraph < std::size(formula_texts) && text.rfind(joined_without_blanks({formula_texts[paragraph]}), 0) == 0)
      ++paragraph;
  }
  EXPECT_EQ(paragraph, std::size(formula_texts)) << "the paragraphs not all said in page order: " << shown_lines(said_texts);
  EXPECT_LT(downs, 20) << "Down never reached the page's end";
  play_rows({
      {"key down", Heard::exactly, {end_of_page}, "Down past the end again: the page ends, not its last text again"},
      {"key down", Heard::exactly, {end_of_page}, "and again"},
  });
  // Up from the end goes back from the page's last element: to one said on the way down.
  lines = after("key up");
  EXPECT_EQ(std::count(said_texts.begin(), said_texts.end(), joined_without_blanks(lines)), 1)
      << "Up from the end said " << shown_lines(lines);
  close();

  // The page of marks: the title whole (its underscores as spaces), then the first text after
  // the empty anchor and the separator, its umlaut composed; Down to the heading whose umlaut is
  // a character reference.
  heard = open("marks");
  EXPECT_EQ(title_then(heard, "Kopfh\u00f6rer im Test", "Kopfh\u00f6rer f\u00fcr die Reise."), "") << shown_lines(heard);
  after("key home");
  play_rows({
      {"key enter", Heard::exactly, {"reading cursor", "Kopfh\u00f6rer f\u00fcr die Reise."}, "the reading cursor"},
      {"key down", Heard::exactly, {"Kopfh\u00f6rer im Test", "heading"}, "the heading, its umlaut composed"},
      {"key down", Heard::exactly, {"Der letzte Absatz."}, "the last paragraph"},
      {"key down", Heard::exactly, {end_of_page}, "the page's end"},
  });
  close();
}

}  // namespace
