// What a user hears on web pages, step by step, on the booted phone with the phone's pages of
// data/Web: opening a page says its title once and then its first element that has text;
// following a link says the next page's title and first element; the elements list lists the
// page's links, headings and form fields, says each as it is focused, and moves the reader to
// the chosen one; a page with none of them says that the list is empty. Each row is one step
// with the words a user must hear, in order.
#include "web_pages_on_the_phone.h"

namespace {

using phone_test::Heard;
using phone_test::PAGE_KEYS;
using phone_test::SMART_KEYS;
using WebReaderHears = phone_test::WebStepsOnThePhone;

// The town news page: opened, its elements list, a heading chosen from it, the next element,
// the link followed to the weather page, and the weather page's empty list.
TEST_F(WebReaderHears, TitlesOnOpeningAndAfterALinkAndTheElementsListOfThePage) {
  play_rows({
      {"start \\Windows\\browser.exe http://news/", Heard::in_order, {"Town News", "Rain is expected this afternoon."},
       "the page opened: its title, then its first element"},
      {"page 10000", Heard::exactly, {}, "the page complete: nothing again"},
      {"said 10000", Heard::exactly, {}, "the speech ended: nothing more"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key enter", Heard::exactly, {"reading cursor", "Rain is expected this afternoon."}, "the reading cursor"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key softright", Heard::in_order, {"Weather details Link"}, "the elements list: its first item"},
      // The list's rows, each with its position and selection.
      {"key down", Heard::exactly, {"Sign in Heading", "2", "of", "7", "selected"}, "the next item"},
      {"key down", Heard::exactly, {"Name Edit", "3", "of", "7", "selected"}, "the next item"},
      {"key up", Heard::exactly, {"Sign in Heading", "2", "of", "7", "selected"}, "the item before"},
      {"key enter", Heard::in_order, {"Sign in", "heading"}, "Route: the reader on the heading, said with its kind"},
      {"said 10000", Heard::exactly, {}, "the speech ended: nothing more"},
      {"key down", Heard::exactly, {"Name"}, "the next element from the heading"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key left", Heard::exactly, {"Weather details", "link"}, "the previous link"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key enter", Heard::in_order, {"Weather", "Sunny spells after the rain."}, "the link followed: title, first element"},
      {"page 10000", Heard::exactly, {}, "the page complete: nothing again"},
      {"said 10000", Heard::exactly, {}, "the speech ended: nothing more"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key softright", Heard::in_order, {"No elements found"}, "the elements list of a page without any"},
  });
}

}  // namespace
