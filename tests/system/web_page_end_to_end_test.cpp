// The web page reader on the phone: the scenario Host/device/scenarios/web.txt played a line at
// a time on the installed reader, with what the reader says after each line checked. The pages
// come from data/Web/news, the phone's own pages, and are served as http://news/.
#include "web_pages_on_the_phone.h"

#include <host/automation_strings.h>

#include <sstream>

namespace {

using phone_test::browser_frame_class;
using phone_test::wait_for_browser_closed;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// How the reader's lines after a step are checked.
enum class Said {
  anything,  // not checked
  exactly,   // these lines, in order
  holds,     // this line among them
  typed,     // typed text: the lines together give it once (each key's echo says what it added)
};

struct StepCheck {
  std::string step;
  Said said;
  std::string text;  // for `exactly`, lines separated by '|'
  const char* what;
};


const char smart_keys[] = "Smart keys mode.";
const char page_keys[] = "Extended keys mode.";

// The scenario's steps in order, each with what the reader says after it.
const StepCheck web_checks[] = {
    {"start \\Windows\\browser.exe http://news/", Said::holds, "Rain is expected this afternoon.",
     "the page opened: its first element"},
    {"page 10000", Said::anything, "", "the page complete"},
    {"key home", Said::exactly, smart_keys, "the key-timeout mode"},
    {"key enter", Said::exactly, "reading cursor|Rain is expected this afternoon.", "the reading cursor taken"},
    {"key down", Said::exactly, "The market opens at nine.", "the next element"},
    {"key up", Said::exactly, "Rain is expected this afternoon.", "the previous element"},
    {"key home", Said::exactly, smart_keys, "the key-timeout mode"},
    {"key right", Said::exactly, "Weather details|link", "the next link, past a plain text: its text and kind"},
    {"key home", Said::exactly, smart_keys, "the key-timeout mode"},
    {"key up", Said::exactly, page_keys, "the page keys"},
    {"key down", Said::exactly, "Sign in|heading", "the next heading, past a plain text"},
    {"key down", Said::exactly, "Name", "the field's label"},
    {"key down", Said::exactly, "Name|edit", "the empty field: its label and kind"},
    {"key home", Said::exactly, smart_keys, "the key-timeout mode"},
    {"key up", Said::exactly, page_keys, "the page keys"},
    {"key enter", Said::anything, "", "the field activated"},
    {"type Ann", Said::typed, "Ann", "the typed text"},
    {"key down", Said::exactly, "Password", "the password field's label"},
    {"key down", Said::exactly, "Password|password edit", "the empty password field: its label and kind"},
    {"key home", Said::exactly, smart_keys, "the key-timeout mode"},
    {"key up", Said::exactly, page_keys, "the page keys"},
    {"key enter", Said::anything, "", "the password field activated"},
    {"type abcd", Said::typed, "****", "the password typed: stars only"},
    {"key home", Said::exactly, smart_keys, "the key-timeout mode"},
    {"key left", Said::exactly, "Name|edit|Ann", "the previous control: the name field, its label, kind and text"},
    {"key home", Said::exactly, smart_keys, "the key-timeout mode"},
    {"key left", Said::exactly, "Weather details|link", "the previous link"},
    {"key home", Said::exactly, smart_keys, "the key-timeout mode"},
    {"key up", Said::exactly, page_keys, "the page keys"},
    {"key enter", Said::holds, "Sunny spells after the rain.", "the link followed: the next page's first element"},
    {"page 10000", Said::anything, "", "the next page complete"},
};

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, '|');) parts.push_back(part);
  return parts;
}

// Why the lines do not pass the check; empty when they do.
std::string mismatch(const StepCheck& check, const std::vector<std::string>& lines) {
  switch (check.said) {
    case Said::anything:
      return "";
    case Said::exactly:
      return lines == split(check.text) ? "" : "expected " + shown(split(check.text));
    case Said::holds:
      return std::find(lines.begin(), lines.end(), check.text) != lines.end() ? "" : "expected \"" + check.text + "\" among them";
    case Said::typed: {
      std::string together;
      for (const std::string& line : lines) together += line;
      return !lines.empty() && together == check.text ? "" : "expected the lines to give \"" + check.text + "\" once";
    }
  }
  return "unknown check";
}

// The scenario's step lines, without comments, blank lines and its waits for speech (the test
// waits for what each step says itself).
std::vector<std::string> scenario_steps(const std::string& file) {
  std::vector<std::string> steps;
  std::istringstream in(phone_test::source_file(file));
  for (std::string line; std::getline(in, line);) {
    size_t comment = line.find(" #");
    if (comment != std::string::npos) line.erase(comment);
    if (!line.empty() && line[0] == '#') continue;
    line.erase(line.find_last_not_of(" \t\r") + 1);
    if (!line.empty() && line.rfind("said ", 0) != 0) steps.push_back(line);
  }
  return steps;
}

using WebPages = phone_test::ReaderWithWebPages;

// Every step of the scenario, in the file's order, and what the reader says after each: the
// page's first element, the next and previous element, the next link and heading (each element
// with its kind), the typed text of a field and the stars of a password, the previous control
// and link, and the next
// page's first element once the link is followed. Back then shows the page before, Back again
// closes the browser, and the automation strings that the page reader, PageScout and the
// browser's objects made on the way are all freed: as many are live as before the page opened.
TEST_F(WebPages, TheWebScenarioIsReadStepByStepAndClosingThePageFreesItsAutomationStrings) {
  const long live_before = host::live_automation_strings();
  const long made_before = host::automation_strings_made();
  std::vector<std::string> steps = scenario_steps("Host/device/scenarios/web.txt");
  ASSERT_EQ(steps.size(), std::size(web_checks)) << "the scenario and its checks differ in length";
  for (size_t index = 0; index < steps.size(); ++index) {
    const StepCheck& check = web_checks[index];
    ASSERT_EQ(steps[index], check.step) << "step " << index + 1 << " of web.txt is not the checked step";
    std::vector<std::string> lines = after(check.step);
    EXPECT_EQ(mismatch(check, lines), "") << "step " << index + 1 << " \"" << check.step << "\" (" << check.what
                                          << ") said " << shown(lines);
  }

  ASSERT_NE(FindWindowW(browser_frame_class, nullptr), nullptr) << "the browser before Back";
  EXPECT_GT(host::automation_strings_made(), made_before) << "the page was read without automation strings";
  // Back shows the page before; Back on it closes the browser.
  after("key back");
  after("page 10000");
  ASSERT_NE(FindWindowW(browser_frame_class, nullptr), nullptr) << "Back on the followed link's page closed the browser";
  after("key back");
  ASSERT_TRUE(wait_for_browser_closed(2000)) << "Back did not close the browser";
  EXPECT_EQ(host::live_automation_strings(), live_before) << "automation strings left live once the page closed";
}

}  // namespace
