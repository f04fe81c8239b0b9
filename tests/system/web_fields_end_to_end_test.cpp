// The web page reader on the booted phone over the town news page's form and its first link:
// an empty text field under the reading cursor says its label and kind, a character typed into a field is
// said alone (not the field's whole text again), and a link move that finds no link leaves the
// cursor where it was and says its element again, as a move by element that finds nothing does.
#include "web_pages_on_the_phone.h"

namespace {

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

struct FieldStep {
  const char* step;
  std::vector<std::string> said;  // exactly these lines
  const char* what;
};

constexpr char smart_keys[] = "Smart keys mode.";
constexpr char page_keys[] = "Extended keys mode.";

class WebFields : public phone_test::ReaderWithWebPages {
 protected:
  void play_rows(const std::vector<FieldStep>& rows) {
    for (size_t index = 0; index < rows.size(); ++index) {
      const FieldStep& row = rows[index];
      std::vector<std::string> lines = after(row.step);
      EXPECT_EQ(lines, row.said) << "step " << index + 1 << " \"" << row.step << "\" (" << row.what
                                 << "): expected " << shown(row.said) << ", said " << shown(lines);
    }
  }
};

TEST_F(WebFields, EmptyFieldsSayTheirKindTypedCharactersAreSaidAloneAndAFailedLinkMoveStays) {
  after("start \\Windows\\browser.exe http://news/");
  after("page 10000");
  play_rows({
      {"key home", {smart_keys}, "the key-timeout mode"},
      {"key enter", {"reading cursor", "Rain is expected this afternoon."}, "the reading cursor on the first element"},
      // Up on the first element finds nothing: the element is said again.
      {"key up", {"Rain is expected this afternoon."}, "a move by element that finds nothing"},
      // Left (the previous link) before the first link: the same.
      {"key home", {smart_keys}, "the key-timeout mode"},
      {"key left", {"Rain is expected this afternoon."}, "no link before the first element"},
      {"key home", {smart_keys}, "the key-timeout mode"},
      {"key right", {"Weather details", "link"}, "the first link: its text and kind"},
      {"key home", {smart_keys}, "the key-timeout mode"},
      {"key left", {"Weather details", "link"}, "no link before the first link: the link again, not the text before it"},
      // The cursor stayed on the link: Down reaches the element after it.
      {"key down", {"Updated every hour."}, "the element after the link"},
      {"key down", {"Sign in", "heading"}, "the heading"},
      {"key down", {"Name"}, "the field's label"},
      {"key down", {"Name", "edit"}, "the empty text field: its label and kind"},
      {"key home", {smart_keys}, "the key-timeout mode"},
      {"key up", {page_keys}, "the page keys"},
      {"key enter", {"Name", "edit"}, "the field entered, said with its kind"},
      {"type A", {"A"}, "the first typed character"},
      {"type n", {"n"}, "the second, alone"},
      {"type n", {"n"}, "the third, alone"},
      {"key down", {"Password"}, "the password field's label"},
      {"key down", {"Password", "password edit"}, "the empty password field: its label and kind"},
      {"key home", {smart_keys}, "the key-timeout mode"},
      {"key up", {page_keys}, "the page keys"},
      {"key enter", {"Password", "password edit"}, "the password field entered, said with its kind"},
      {"type a", {"*"}, "a typed password character: its star"},
      {"type b", {"*"}, "the next star, alone"},
  });
}

}  // namespace
