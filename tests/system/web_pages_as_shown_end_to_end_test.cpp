// Pages made from the markup of real sites (data/Web: style sheets and scripts in the body,
// "display:none" and noscript, nested layout tables, navigation bars, image links, headings in
// links, captions, forms with select boxes, entities and no-break spaces, French, German, Czech
// and Japanese text, broken markup) and one page of more than 1 MB that the test writes, opened
// on the booted phone: the reading cursor starts on the first text the page shows, the heading
// keys reach the article's heading and Down its first paragraph, every letter said, each
// element with its kind (an image link "link", a heading "heading"), nothing said that the page
// does not show; and a page opened ten times in a row stays on its page.
#include "web_pages_on_the_phone.h"

#include <host/browser_switches.h>

#include <sstream>

namespace {

using phone_test::wait_for_browser_closed;
using phone_test::joined_without_blanks;

const char error_page_text[] = "The page cannot be shown.";

struct PageCheck {
  const char* host;         // served as http://<host>/
  std::string first_text;   // said when the reading cursor is taken
  std::string first_kind;   // said after it: the kind of its element ("" for a plain text)
  std::string heading;      // the article's heading, reached by the heading keys
  std::string heading_kind; // said after it: "heading", or "link" for a link around a heading
  std::string paragraph;    // said by Down after the heading

  std::string first_said() const { return first_text + first_kind; }
  std::string heading_said() const { return heading + heading_kind; }
};

const PageCheck pages[] = {
    {"quotidien", "Mardi 15 d\u00e9cembre : \u00e9dition de Paris", "",
     "T\u00e9l\u00e9rama et la Soci\u00e9t\u00e9 des gens de lettres", "link",
     "Le conseil de la Soci\u00e9t\u00e9 a vot\u00e9 mardi, \u00e0 l'unanimit\u00e9, un texte sur les droits "
     "des auteurs & des traducteurs."},
    {"zeitung", "Die Zeitung", "link",
     "Stra\u00dfenbahn f\u00e4hrt \u00fcber die neue Br\u00fccke", "heading",
     "Die erste Fahrt \u00fcber die Isarbr\u00fccke fand am Montag statt."},
    // The English voice gets the Czech letters that its code page lacks whole too.
    {"zpravy", "Zpr\u00e1vy", "link", "\u017dena, kter\u00e1 zm\u011bnila \u010deskou v\u011bdu", "heading",
     "P\u0159\u00edb\u011bh profesorky \u017dofie \u0158\u00edhov\u00e9 za\u010d\u00edn\u00e1 v Brn\u011b."},
    // And the Japanese letters beside the Latin ones.
    {"nihon", "Tokyo Shimbun", "", "\u6771\u4eac\u306f\u6674\u308c Tokyo", "heading",
     "\u6771\u4eac\u90fd\u5fc3\u306f\u671d\u304b\u3089\u6674\u308c\u3066\u3001"},
    {"archiv", "Archiv der Meldungen, Seite 1", "", "Meldungen aus dem Jahr 2026", "heading",
     "Meldung 1: Die Stadt plant eine neue Br\u00fccke."},
};

// Fragments of what the pages hold but do not show: style sheets, scripts, hidden elements,
// escaped markup in a noscript, and the browser's error page.
const char* const never_said[] = {"display", "position:", "{", "}", "function", "document.", "<img", "&lt;",
                                  "cookies", "Publicit", "Aller au contenu", "blank", error_page_text};

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

std::string without_blanks(const std::string& text) { return joined_without_blanks({text}); }

// The page of more than 1 MB: a heading, then articles of links, headings and paragraphs with
// German letters and entities, in nested layout tables.
std::string large_page() {
  std::ostringstream page;
  page << "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
          "<title>Archiv</title></head><body>\n<p>Archiv der Meldungen, Seite 1</p>\n"
          "<div class=\"navi\"><a href=\"index.html\">Zur&uuml;ck</a> | <a href=\"index.html\">Weiter</a></div>\n"
          "<h1>Meldungen aus dem Jahr 2026</h1>\n";
  for (int n = 1; page.tellp() < (1 << 20) + 100000; ++n) {
    page << "<table width=\"100%\"><tr><td><table><tr><td><p>Meldung " << n
         << ": Die Stadt plant eine neue Br&uuml;cke.</p><style>.m" << n << " { display: none; }</style>"
         << "<p class=\"m" << n << "\" style=\"display:none\">versteckt</p>"
         << "<a href=\"index.html\"><h3>&Uuml;berschrift " << n << "</h3></a>"
         << "<p>Die B&uuml;rger&nbsp;stimmen im Fr&uuml;hjahr ab &amp; der Rat entscheidet.</p>"
         << "</td></tr></table></td></tr></table>\n";
  }
  page << "</body></html>\n";
  return page.str();
}

class WebPagesAsShown : public phone_test::ReaderWithWebPages {
 protected:
  void SetUp() override {
    ReaderWithWebPages::SetUp();
    if (HasFatalFailure()) return;
    std::string large = large_page();
    ASSERT_GT(large.size(), 1u << 20);
    root_.write_file("Web/archiv/index.html", large);
  }

  // Opens the page and waits until it is complete; what was said on the way.
  std::vector<std::string> open(const PageCheck& page) {
    std::vector<std::string> said = after(std::string("start \\Windows\\browser.exe http://") + page.host + "/");
    std::vector<std::string> more = after("page 10000");
    said.insert(said.end(), more.begin(), more.end());
    return said;
  }

  // Back closes the browser; false when it stays.
  bool close() {
    after("key back");
    return wait_for_browser_closed(3000);
  }

  // Lines that hold a fragment the page does not show, each with the fragment.
  static std::string stray(const std::vector<std::string>& lines) {
    std::string found;
    for (const std::string& line : lines)
      for (const char* fragment : never_said)
        if (line.find(fragment) != std::string::npos) found += "\"" + line + "\" holds \"" + fragment + "\"; ";
    return found;
  }
};

// Each page: the reading cursor says its first shown text; the heading keys reach the article's
// heading and Down its first paragraph, every letter as written; nothing hidden is said. Then
// the pages whose first text stands between links and image links, opened ten times in a row:
// each time the page stays (no click follows a link by itself) and says its first text. The
// reader starts once in a program: one test.
TEST_F(WebPagesAsShown, EachPageIsReadAsItShowsAndTenOpeningsInARowStayOnTheirPages) {
  for (const PageCheck& page : pages) {
    SCOPED_TRACE(page.host);
    std::vector<std::string> heard = open(page);
    ASSERT_TRUE(host::wait_for_browser_page(10000)) << "the page did not complete";
    after("key home");
    std::vector<std::string> lines = after("key enter");
    heard.insert(heard.end(), lines.begin(), lines.end());
    EXPECT_TRUE(!lines.empty() && lines[0] == "reading cursor" && joined_without_blanks(lines, 1) == without_blanks(page.first_said()))
        << "taking the reading cursor said " << shown(lines);
    bool reached = false;
    std::vector<std::string> keys;
    for (int move = 0; move < 8 && !reached; ++move) {
      keys = after("key home");
      std::vector<std::string> mode = after("key up");
      keys.insert(keys.end(), mode.begin(), mode.end());
      lines = after("key down");
      heard.insert(heard.end(), lines.begin(), lines.end());
      reached = joined_without_blanks(lines) == without_blanks(page.heading_said());
      if (lines.empty()) break;
    }
    EXPECT_TRUE(reached) << "the heading keys did not reach \"" << page.heading_said() << "\"; the last said "
                         << shown(lines) << " after the mode keys said " << shown(keys);
    lines = after("key down");
    heard.insert(heard.end(), lines.begin(), lines.end());
    EXPECT_EQ(joined_without_blanks(lines).substr(0, without_blanks(page.paragraph).size()), without_blanks(page.paragraph))
        << "Down after the heading said " << shown(lines);
    EXPECT_EQ(stray(heard), "") << "said " << shown(heard);
    ASSERT_TRUE(close()) << "Back did not close the browser";
  }

  for (int opening = 1; opening <= 10; ++opening) {
    SCOPED_TRACE(opening);
    const PageCheck& page = pages[opening % 2 == 0 ? 0 : 1];
    std::vector<std::string> heard = open(page);
    ASSERT_TRUE(host::wait_for_browser_page(10000)) << "the page did not complete";
    std::vector<std::string> settled = after("said 10000");
    heard.insert(heard.end(), settled.begin(), settled.end());
    after("key home");
    std::vector<std::string> lines = after("key enter");
    heard.insert(heard.end(), lines.begin(), lines.end());
    EXPECT_TRUE(!lines.empty() && lines[0] == "reading cursor" && joined_without_blanks(lines, 1) == without_blanks(page.first_said()))
        << "said " << shown(heard);
    EXPECT_FALSE(holds(heard, error_page_text)) << "the page was left for the error page";
    ASSERT_TRUE(close()) << "Back did not close the browser";
  }
}

}  // namespace
