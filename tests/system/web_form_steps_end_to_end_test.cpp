// Into and out of the town news page's form on the booted phone, each row a step with the words
// a user must hear: each element with its kind after its text (a heading, a text field, a
// password field, a select box, a button, a link), a password field typed into (the typed
// letters are never said as themselves), a check box said with its label, kind and state and,
// toggled, said again, a select box said by its label, kind and chosen option and its option
// changed (the new option alone); the form sent by its button (the page reached said, its title
// first) and Back to the form; then the link followed (the next page's title and first text)
// and Back to the page before (its title and first text), and Back on the first page closes
// the browser. The same
// steps under the other system schemes: a kind the scheme names is said once, in the scheme's
// words; "text only" names none.
#include "web_pages_on_the_phone.h"

namespace {

using phone_test::Heard;
using phone_test::PAGE_KEYS;
using phone_test::SMART_KEYS;
using phone_test::WebStep;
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
      {"key down", Heard::exactly, {"Sign in", "heading"}, "the next heading: its text and kind"},
      {"key down", Heard::exactly, {"Name"}, "the name field's label"},
      {"key down", Heard::exactly, {"Name", "edit"}, "the empty name field: its label and kind"},
      {"key down", Heard::exactly, {"Password"}, "the password field's label"},
      {"key down", Heard::exactly, {"Password", "password edit"}, "the empty password field: its label and kind"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key enter", Heard::exactly, {"Password", "password edit"}, "the password field activated: the field reached"},
      {"type abcd", Heard::none_of, {"a", "b", "c", "d", "ab", "abc", "abcd"},
       "typed into the password field: what a protected field says, never the letters"},
      {"key down", Heard::exactly, {"Remember me", "check box not checked"}, "the check box: its label, kind and state"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key enter", Heard::exactly, {"check box checked"}, "the check box toggled: said again"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key enter", Heard::exactly, {"check box not checked"}, "toggled back"},
      {"key down", Heard::exactly, {"Remember me"}, "the check box's text"},
      {"key down", Heard::exactly, {"Edition"}, "the select box's label"},
      {"key down", Heard::exactly, {"Edition", "drop down list", "Evening"}, "the select box: its label, kind and chosen option"},
      {"key down", Heard::exactly, {"Send", "button"}, "the button: its caption and kind"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key enter", Heard::in_order, {"Thank you", "Your details were sent."},
       "the button pressed: the form is sent, the page reached says its title, then its first text"},
      {"page 10000", Heard::exactly, {}, "the page complete: nothing again"},
      {"key back", Heard::exactly, {"Town News", "Rain is expected this afternoon."}, "Back: the form's page again"},
      {"page 10000", Heard::exactly, {}, "the page complete: nothing again"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key down", Heard::exactly, {"Sign in", "heading"}, "the next heading"},
      {"key down", Heard::exactly, {"Name"}, "the name field's label"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key up", Heard::exactly, {"Sign in", "heading"}, "the previous heading"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key left", Heard::exactly, {"Weather details", "link"}, "the previous link: its text and kind"},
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
// change and after each one, once, without the box's kind (the user changing the option listens
// for the option); Down leaves the box for the button after it.
TEST_F(WebFormSteps, TheSelectBoxsOptionIsChanged) {
  play_rows({
      {"start \\Windows\\browser.exe http://news/", Heard::in_order, {"Town News"}, "the page opened"},
      {"page 10000", Heard::exactly, {}, "the page complete"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key enter", Heard::exactly, {"reading cursor", "Rain is expected this afternoon."}, "the reading cursor"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key down", Heard::exactly, {"Sign in", "heading"}, "the next heading"},
      {"key down", Heard::exactly, {"Name"}, "the name field's label"},
      {"key down", Heard::exactly, {"Name", "edit"}, "the empty name field: its label and kind"},
      {"key down", Heard::exactly, {"Password"}, "the password field's label"},
      {"key down", Heard::exactly, {"Password", "password edit"}, "the empty password field: its label and kind"},
      {"key down", Heard::exactly, {"Remember me", "check box not checked"}, "the check box: its label, kind and state"},
      {"key down", Heard::exactly, {"Remember me"}, "the check box's text"},
      {"key down", Heard::exactly, {"Edition"}, "the select box's label"},
      {"key down", Heard::exactly, {"Edition", "drop down list", "Evening"}, "the select box: its label, kind and chosen option"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key enter", Heard::exactly, {"Edition", "drop down list", "Evening"}, "the select box activated: said again"},
      {"key enter", Heard::exactly, {}, "interact with the control: its keys go to the select box"},
      {"key right", Heard::exactly, {"Weekend"}, "the next option chosen: said alone, without the kind"},
      {"key left", Heard::exactly, {"Evening"}, "the option before chosen: said"},
      {"key left", Heard::exactly, {"Morning"}, "and the first"},
      {"key left", Heard::none_of, {"Morning", "Evening", "Weekend"},
       "before the first option: nothing changes, no option is said again"},
      {"key down", Heard::exactly, {"Send", "button"}, "out of the select box: the button after it"},
  });
}

// What one system scheme says of each element of the town news page's form, Down by Down.
struct SchemeWords {
  const char* name;                 // as the scheme is announced when chosen
  std::vector<WebStep> choose;      // the keys that choose it
  std::vector<std::string> link;    // the link, reached by Down
  std::vector<std::string> link_again;  // the link read again: no link before it
  std::vector<std::string> heading, name_field, password_field, check_box, select_box, button;
};

// The dial says the scheme in force as it opens.
std::vector<WebStep> dial(const char* digit, const char* scheme, const char* in_force) {
  return {{"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
          {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
          {"key 4", Heard::exactly, {"verbosity", in_force}, "the verbosity dial, saying the scheme in force"},
          {digit, Heard::exactly, {"verbosity", scheme}, "the scheme chosen by the dial"}};
}

// Schemes 2 and 3 name the kinds of links, fields and buttons themselves: the page reader
// leaves them to the scheme and names what the scheme does not (a heading), so each kind is said
// once; read again, with no description of the scheme's, the link is named by the reader. The
// select box's option is a list item to these schemes. Scheme 1 ("text only") names no kind:
// an empty field, the check box and the select box say their labels (the check box's state is
// not said either).
const SchemeWords other_schemes[] = {
    {"text and kind", dial("key 1", "text and kind", "standard"),
     {"Weather details", "link"}, {"Weather details", "link"}, {"Sign in", "heading"}, {"Name", "edit"},
     {"Password", "edit"},
     {"Remember me", "check box"}, {"Edition", "Evening", "list item"}, {"Send", "button"}},
    {"full", dial("key 2", "full", "text and kind"),
     {"Weather details", "link", "Press Enter to follow the link."}, {"Weather details", "link"},
     {"Sign in", "heading"}, {"Name", "edit", "Type text here."}, {"Password", "edit", "Type text here."},
     {"Remember me", "check box not checked", "Press Enter to check or uncheck."},
     {"Edition", "Evening", "list item", "With the reading cursor, use up and down to move through the list."},
     {"Send", "button", "Press Enter to activate."}},
    {"text only",
     {{"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key 4", Heard::exactly, {"verbosity", "full"}, "the verbosity dial, saying the scheme in force"},
      {"key 3", Heard::exactly, {"verbosity", "standard"}, "the standard scheme"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
      {"key 5", Heard::exactly, {"verbosity", "text only"}, "the next scheme after the standard one"}},
     {"Weather details"}, {"Weather details"}, {"Sign in"}, {"Name"}, {"Password"}, {"Remember me"}, {"Edition", "Evening"},
     {"Send"}},
};

TEST_F(WebFormSteps, UnderTheOtherSchemesEachKindIsSaidOnceAndTextOnlyNamesNone) {
  for (const SchemeWords& scheme : other_schemes) {
    SCOPED_TRACE(scheme.name);
    std::vector<WebStep> rows = scheme.choose;
    std::vector<WebStep> steps = {
        {"start \\Windows\\browser.exe http://news/", Heard::in_order, {"Town News", "Rain is expected this afternoon."},
         "the page opened: its title, then its first text"},
        {"page 10000", Heard::exactly, {}, "the page complete"},
        {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
        {"key enter", Heard::exactly, {"reading cursor", "Rain is expected this afternoon."}, "the reading cursor"},
        {"key down", Heard::exactly, {"The market opens at nine."}, "a plain text: no kind"},
        {"key down", Heard::exactly, scheme.link, "the link"},
        {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
        {"key left", Heard::exactly, scheme.link_again, "no link before the first: the link read again"},
        {"key down", Heard::exactly, {"Updated every hour."}, "the text after the link"},
        {"key down", Heard::exactly, scheme.heading, "the heading"},
        {"key down", Heard::exactly, {"Name"}, "the name field's label"},
        {"key down", Heard::exactly, scheme.name_field, "the empty name field"},
        {"key down", Heard::exactly, {"Password"}, "the password field's label"},
        {"key down", Heard::exactly, scheme.password_field, "the empty password field"},
        {"key down", Heard::exactly, scheme.check_box, "the check box"},
        {"key down", Heard::exactly, {"Remember me"}, "the check box's text"},
        {"key down", Heard::exactly, {"Edition"}, "the select box's label"},
        {"key down", Heard::exactly, scheme.select_box, "the select box"},
        {"key down", Heard::exactly, scheme.button, "the button"},
        {"key back", Heard::in_order, {"Home"}, "Back closes the browser"},
    };
    rows.insert(rows.end(), steps.begin(), steps.end());
    play_rows(rows);
  }
}

}  // namespace
