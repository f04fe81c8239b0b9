// The document viewer on the booted phone as a new user meets it: its page has no focus, and the
// keys that scroll it say what comes into view, not the key's name.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// Page Down shows lines 16 to 31 (a page step keeps the last line in view): the new page's first
// line, 16, is said. Down then brings line 32 into view, Up line 16 again.
TEST_F(ReaderOnThePhone, TheViewersScrollingKeysSayWhatComesIntoView) {
  after("start \\Program Files\\Viewer\\viewer.exe");
  // A line is said as the synthesiser takes it: "Line ", its number, its sentence cut at the
  // view's edge (line n holds sentence (n - 1) % 6), and nothing else: not the key's name.
  const struct {
    const char* key;
    std::vector<std::string> heard;
  } steps[] = {{"key pagedown", {"Line ", "16", ". The baker opened his sh"}},
               {"key down", {"Line ", "32", ". Nobody in the village ha"}},
               {"key up", {"Line ", "16", ". The baker opened his sh"}}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.key);
    std::vector<std::string> heard = after(step.key);
    EXPECT_EQ(heard, step.heard) << shown(heard);
  }
}

}  // namespace
