// A web page's text field is said once with its label by every move that reaches it: Down, the
// next and previous link or control, and the elements list. Say focus (the reader key, then 1)
// on the empty field says its label, once, as it says what any control shows (a link's text,
// without its kind). The town news page writes the label as text just before the field
// ("Name <input>"), the blog labels its search field by a label element of its own
// ("<label for=...>Search for:</label>"); the label the page gives the field is its label, not a
// text drawn near it on the screen.
#include "web_pages_on_the_phone.h"

namespace {

using phone_test::Heard;
using phone_test::SMART_KEYS;
using WebFieldLabels = phone_test::WebStepsOnThePhone;

TEST_F(WebFieldLabels, TheNewsPagesFieldsSayTheirLabelsOnceByEveryMove) {
  play_rows({
      {"start \\Windows\\browser.exe http://news/", Heard::in_order, {"Town News"}, "the page opened"},
      {"page 10000", Heard::unchecked, {}, "the page complete"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key enter", Heard::exactly, {"reading cursor", "Rain is expected this afternoon."}, "the reading cursor"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key right", Heard::exactly, {"Weather details", "link"}, "the first link"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key right", Heard::exactly, {"Name", "edit"}, "the next control: the name field, its label once"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key 1", Heard::exactly, {"Name"}, "Say focus on the field reached by the link move: its label, once (the mode left)"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key right", Heard::exactly, {"Password", "password edit"}, "the password field, its label once"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key left", Heard::exactly, {"Name", "edit"}, "back to the name field, its label once"},
      {"key up", Heard::exactly, {"Name"}, "the text before the field"},
      {"key down", Heard::exactly, {"Name", "edit"}, "Down onto the field says it as the link move did"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key 1", Heard::exactly, {"Name"}, "Say focus on the empty field reached by Down: its label, once (the mode left)"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key softright", Heard::in_order, {"Weather details Link"}, "the elements list: its first item"},
      {"key down", Heard::exactly, {"Sign in Heading", "2", "of", "7", "selected"}, "the heading"},
      {"key down", Heard::exactly, {"Name Edit", "3", "of", "7", "selected"}, "the name field's row, its label once"},
      {"key enter", Heard::exactly, {"reading cursor", "Name", "edit"}, "Left Click: the reading cursor on the field, its label once"},
      {"said 10000", Heard::exactly, {}, "nothing more"},
  });
}

TEST_F(WebFieldLabels, TheBlogsSearchFieldSaysItsLabelElementOnceByEveryMove) {
  play_rows({
      {"start \\Windows\\browser.exe http://blog/", Heard::in_order, {"Slow Rails – notes from a train window"},
       "the page opened"},
      {"page 10000", Heard::unchecked, {}, "the page complete"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key enter", Heard::exactly, {"reading cursor", "Slow Rails", "link"}, "the reading cursor on the first link"},
  });
  // The button and the links before the field, each said by its text (the button as labels
  // are spoken, its kind first).
  for (const char* control : {"Menu", "About", "Journeys", "Contact"}) {
    SCOPED_TRACE(control);
    after("key home");
    std::vector<std::string> lines = after("key right");
    EXPECT_NE(std::find(lines.begin(), lines.end(), control), lines.end()) << phone_test::shown_lines(lines);
  }
  play_rows({
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key right", Heard::exactly, {"Search for:", "edit"}, "the search field by its label element, once"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key 1", Heard::exactly, {"Search for:"}, "Say focus on the field reached by the link move: its label, once (the mode left)"},
      {"key down", Heard::exactly, {"Search", "button"}, "the button after it"},
      {"key up", Heard::exactly, {"Search for:", "edit"}, "back to the field, its label once"},
      {"key up", Heard::exactly, {"Search for:"}, "the label element as text"},
      {"key down", Heard::exactly, {"Search for:", "edit"}, "the field again, as the link move said it"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key 1", Heard::exactly, {"Search for:"}, "Say focus on the empty field reached by Down: its label, once (the mode left)"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key softright", Heard::in_order, {"Slow Rails Link"}, "the elements list: its first item"},
      {"key down", Heard::in_order, {"Menu Button"}, "the button"},
      {"key down", Heard::in_order, {"About Link"}, "a link"},
      {"key down", Heard::in_order, {"Journeys Link"}, "a link"},
      {"key down", Heard::in_order, {"Contact Link"}, "a link"},
      {"key down", Heard::exactly, {"Search for: Edit", "6", "of", "17", "selected"}, "the search field's row, its label once"},
      {"key enter", Heard::exactly, {"reading cursor", "Search for:", "edit"},
       "Left Click: the reading cursor on the field, its label once"},
      {"said 10000", Heard::exactly, {}, "nothing more"},
  });
}

}  // namespace
