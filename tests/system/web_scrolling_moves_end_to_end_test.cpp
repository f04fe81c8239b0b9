// The web page reader's moves that scroll the page: the next heading on a page longer than the
// view scrolls the browser to it, and a line of the page then shows cut at the view's top. The
// heading is said once with its kind, without the browser window's title or the cut line
// before it; the next heading past the last says that the page ends, and so does the next link
// past the last.
#include "web_pages_on_the_phone.h"

#include <host/browser_switches.h>

namespace {

using phone_test::Heard;
using phone_test::PAGE_KEYS;
using phone_test::WebStep;
using phone_test::SMART_KEYS;
using WebScrollingMoves = phone_test::WebStepsOnThePhone;

TEST_F(WebScrollingMoves, AMoveThatScrollsSaysTheElementOnceAndTheEndIsSaid) {
  after("start \\Windows\\browser.exe http://blog/index.html");
  ASSERT_TRUE(host::wait_for_browser_page(30000));
  after("page 30000");
  after("said 10000");
  after("key home");
  EXPECT_EQ(after("key enter"), (std::vector<std::string>{"reading cursor", "Slow Rails", "link"}));
  std::vector<WebStep> rows;
  // The blog's four headings: two headings of posts (links), "Archives" and "Tags".
  for (const char* heading : {"Night train to Vienna", "Three branch lines in one day"}) {
    rows.push_back({"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"});
    rows.push_back({"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"});
    rows.push_back({"key down", Heard::exactly, {heading, "link"}, "the next heading, a post's link"});
  }
  for (const char* heading : {"Archives", "Tags"}) {
    rows.push_back({"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"});
    rows.push_back({"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"});
    rows.push_back({"key down", Heard::exactly, {heading, "heading"}, "the next heading"});
  }
  rows.push_back({"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"});
  rows.push_back({"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"});
  rows.push_back({"key down", Heard::exactly, {"end of page"}, "the next heading past the last"});
  // The links after "Tags": "Austria", "night trains", "Wales", then none.
  for (const char* link : {"Austria", "night trains", "Wales"}) {
    rows.push_back({"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"});
    rows.push_back({"key right", Heard::exactly, {link, "link"}, "the next link"});
  }
  rows.push_back({"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"});
  rows.push_back({"key right", Heard::exactly, {"end of page"}, "the next link past the last"});
  rows.push_back({"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"});
  rows.push_back({"key left", Heard::exactly, {"night trains", "link"}, "the previous link goes back from the last"});
  play_rows(rows);
}

}  // namespace
