// Into and out of the town news page's form on the booted phone, each row a step with the words
// a user must hear: a password field typed into (the typed letters are never said as
// themselves), a check box said with its kind and state and, toggled, said again, a select box
// said by its chosen option and its option changed; then the link followed (the next page's
// title and first text) and Back to the page before (its title and first text), and Back on the
// first page closes the browser.
#include "web_pages_on_the_phone.h"

namespace {

using phone_test::Heard;
using phone_test::PAGE_KEYS;
using phone_test::SMART_KEYS;
using WebFormSteps = phone_test::WebStepsOnThePhone;

TEST_F(WebFormSteps, APasswordACheckBoxASelectBoxALinkFollowedAndBack) {
  play_rows({
      {"start \\Windows\\browser.exe http://news/", Heard::in_order, {"Town News", "Rain is expected this afternoon."},
       "the page opened: its title, then its first text"},
      {"page 10000", Heard::exactly, {}, "the page complete: nothing again"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key enter", Heard::exactly, {"reading cursor", "Rain is expected this afternoon."}, "the reading cursor"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key down", Heard::exactly, {"Sign in"}, "the next heading"},
      {"key down", Heard::exactly, {"Name"}, "the name field's label"},
      {"key down", Heard::unchecked, {}, "the empty name field"},
      {"key down", Heard::exactly, {"Password"}, "the password field's label"},
      {"key down", Heard::unchecked, {}, "the empty password field"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key enter", Heard::unchecked, {}, "the password field activated"},
      {"type abcd", Heard::none_of, {"a", "b", "c", "d", "ab", "abc", "abcd"},
       "typed into the password field: what a protected field says, never the letters"},
      {"key down", Heard::exactly, {"check box not checked"}, "the check box: its kind and state"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key enter", Heard::exactly, {"check box checked"}, "the check box toggled: said again"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key enter", Heard::exactly, {"check box not checked"}, "toggled back"},
      {"key down", Heard::exactly, {"Remember me"}, "the check box's text"},
      {"key down", Heard::exactly, {"Edition"}, "the select box's label"},
      {"key down", Heard::exactly, {"Evening"}, "the select box: its chosen option"},
      {"key down", Heard::exactly, {"Send"}, "the button: its caption"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key enter", Heard::exactly, {}, "the button pressed: the form goes nowhere, nothing changes"},
      {"key up", Heard::exactly, {"Evening"}, "the reader stayed on the button: the element before"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key up", Heard::exactly, {"Sign in"}, "the previous heading"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key left", Heard::exactly, {"Weather details"}, "the previous link"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key enter", Heard::in_order, {"Weather", "Sunny spells after the rain."}, "the link followed: title, first text"},
      {"page 10000", Heard::exactly, {}, "the page complete: nothing again"},
      {"key back", Heard::exactly, {"Town News", "Rain is expected this afternoon."},
       "Back: the page before, its title, then its first text"},
      {"page 10000", Heard::exactly, {}, "the page complete: nothing again"},
      {"key back", Heard::in_order, {"Home"}, "Back on the first page closes the browser"},
  });
}

// A select box's option changed with the reader's keys: the page keys' Enter gives the box the
// page's focus, the reading cursor's Enter (interact with the control) sends its Left and Right
// to the box, which chooses the option before or after; the chosen option is said before the
// change and after each one, once; Down leaves the box for the button after it.
TEST_F(WebFormSteps, TheSelectBoxsOptionIsChanged) {
  play_rows({
      {"start \\Windows\\browser.exe http://news/", Heard::in_order, {"Town News"}, "the page opened"},
      {"page 10000", Heard::exactly, {}, "the page complete"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key enter", Heard::exactly, {"reading cursor", "Rain is expected this afternoon."}, "the reading cursor"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key down", Heard::exactly, {"Sign in"}, "the next heading"},
      {"key down", Heard::exactly, {"Name"}, "the name field's label"},
      {"key down", Heard::unchecked, {}, "the empty name field"},
      {"key down", Heard::exactly, {"Password"}, "the password field's label"},
      {"key down", Heard::unchecked, {}, "the empty password field"},
      {"key down", Heard::exactly, {"check box not checked"}, "the check box: its kind and state"},
      {"key down", Heard::exactly, {"Remember me"}, "the check box's text"},
      {"key down", Heard::exactly, {"Edition"}, "the select box's label"},
      {"key down", Heard::exactly, {"Evening"}, "the select box: its chosen option"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key enter", Heard::exactly, {}, "the select box activated"},
      {"key enter", Heard::exactly, {}, "interact with the control: its keys go to the select box"},
      {"key right", Heard::exactly, {"Weekend"}, "the next option chosen: said"},
      {"key left", Heard::exactly, {"Evening"}, "the option before chosen: said"},
      {"key left", Heard::exactly, {"Morning"}, "and the first"},
      {"key left", Heard::none_of, {"Morning", "Evening", "Weekend"},
       "before the first option: nothing changes, no option is said again"},
      {"key down", Heard::exactly, {"Send"}, "out of the select box: the button after it"},
  });
}

}  // namespace
