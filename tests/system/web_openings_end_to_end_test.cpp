// No page is left by itself: each page of data/Web opened twice, ten openings in a row on the
// booted phone, and each time the reader says the page's title and then its first shown text,
// the browser stays on the page (no click of the reader's follows a link, no error page), and
// Back closes it.
#include "web_pages_on_the_phone.h"

#include <host/browser_switches.h>

namespace {

using phone_test::browser_frame_class;
using phone_test::wait_for_browser_closed;

const char error_page_text[] = "The page cannot be shown.";

struct Opening {
  const char* host;         // served as http://<host>/
  std::string title;        // as the English voice says it
  std::string first_text;   // the first text the page shows
};

// As the English voice says them: every letter whole, and the en dash between a title's parts
// as the page writes it.
const Opening pages[] = {
    {"news", "Town News", "Rain is expected this afternoon."},
    {"quotidien", "Le Quotidien \u2013 Actualit\u00e9s", "Mardi 15 d\u00e9cembre : \u00e9dition de Paris"},
    {"zeitung", "Die Zeitung \u2013 Einstellungen und Nachrichten", "Die Zeitung"},
    {"zpravy", "Zpr\u00e1vy \u2013 \u017dena a spole\u010dnost", "Zpr\u00e1vy"},
    {"nihon", "\u65e5\u672c\u306e\u30cb\u30e5\u30fc\u30b9 Nihon News", "Tokyo Shimbun"},
};

std::string without_blanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// Why the lines do not say the title and then the first text; empty when they do. A number in
// the text is said as a run of its own, so the text may come in several lines.
std::string title_then_first_text(const Opening& page, const std::vector<std::string>& lines) {
  auto title = std::find(lines.begin(), lines.end(), page.title);
  if (title == lines.end()) return "no title \"" + page.title + "\"";
  if (std::count(lines.begin(), lines.end(), page.title) > 1) return "the title said more than once";
  std::string after;
  for (auto line = title + 1; line != lines.end(); ++line) after += without_blanks(*line);
  std::string first = without_blanks(page.first_text);
  if (after.compare(0, first.size(), first) != 0) return "the first text \"" + page.first_text + "\" not next";
  if (after.find(first, first.size()) != std::string::npos) return "the first text said more than once";
  return "";
}

using WebOpenings = phone_test::ReaderWithWebPages;

TEST_F(WebOpenings, TenOpeningsInARowEachSayTheTitleThenTheFirstTextAndStayOnThePage) {
  for (int opening = 0; opening < 10; ++opening) {
    const Opening& page = pages[opening % std::size(pages)];
    SCOPED_TRACE(std::to_string(opening + 1) + " " + page.host);
    std::vector<std::string> heard = after(std::string("start \\Windows\\browser.exe http://") + page.host + "/");
    ASSERT_TRUE(host::wait_for_browser_page(10000)) << "the page did not complete";
    std::vector<std::string> more = after("wait 1500");
    heard.insert(heard.end(), more.begin(), more.end());
    EXPECT_EQ(title_then_first_text(page, heard), "") << "opening said " << phone_test::shown_lines(heard);
    EXPECT_FALSE(holds(heard, error_page_text)) << "the page was left for the error page";
    ASSERT_NE(FindWindowW(browser_frame_class, nullptr), nullptr) << "the browser closed by itself";
    after("key back");
    ASSERT_TRUE(wait_for_browser_closed(3000)) << "Back did not close the browser";
    after("wait 500");
  }
}

}  // namespace
