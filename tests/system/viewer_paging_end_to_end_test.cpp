// Continuous reading paging the viewer's document view on the booted phone: the view is a
// window of its own that the shipped map makes a scrolling area, so the reading runs the page
// key and reads on after each page arrives.
#include "reader_on_the_phone.h"

namespace {

class ViewerPaging : public phone_test::ReaderOnThePhone {
 protected:
  // The reader's lines heard within `steps` steps of 100 ms of the virtual clock, ending early
  // once the speech settled for `quiet` steps.
  static std::vector<std::string> heard(int steps, int quiet) {
    std::vector<std::string> lines;
    int silent = 0;
    for (int step = 0; step < steps && silent < quiet; ++step) {
      Sleep(100);
      std::string more;
      for (const host::TranscriptLine& line : host::take_transcript()) more += line.text + "\n";
      std::vector<std::string> said = readers_lines(more);
      silent = said.empty() && !lines.empty() ? silent + 1 : 0;
      lines.insert(lines.end(), said.begin(), said.end());
    }
    return lines;
  }
};

// The viewer's 48 lines cycle through six sentences; each drawn line is cut at the view's edge
// and its number is not said (the synthesiser stand-in lists no character set).
constexpr size_t viewer_lines = 48;
const char* const sentence_starts[] = {
    ". The river rose slowly in", ". Nobody in the village ha", ". By morning the bridge w",
    ". The baker opened his sh", ". Children watched the bo", ". The mayor called for sa",
};

// The view's first line, as its scroll bar holds it.
int first_visible_line() {
  HWND application = FindWindowW(u"Viewer", nullptr);
  HWND view = application != nullptr ? GetDlgItem(application, 1) : nullptr;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  return view != nullptr && GetScrollInfo(view, SB_VERT, &info) ? info.nPos : -1;
}

// The reading key reads the view's first page, runs the page key when the visible lines are
// used up, reads on from the line the page step left at the top, and so on to the last page:
// every line once, in order, then the end prompt, and the view stands at its last page.
TEST_F(ViewerPaging, ReadingPagesTheViewerToItsLastPageAndItsEndPrompt) {
  after("start \\Program Files\\Viewer\\viewer.exe");
  ASSERT_EQ(first_visible_line(), 0);
  EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
  play(*player_, "key down\n");
  std::vector<std::string> read = heard(3000, 100);
  std::string all = testing::PrintToString(read);
  std::vector<std::string> sentences;
  size_t numbers = 0;
  for (const std::string& line : read) {
    if (line.rfind(". ", 0) == 0) sentences.push_back(line);
    if (line == "Line ") ++numbers;
  }
  ASSERT_EQ(sentences.size(), viewer_lines) << all;
  EXPECT_EQ(numbers, viewer_lines) << all;
  for (size_t i = 0; i < sentences.size(); ++i)
    EXPECT_EQ(sentences[i].rfind(sentence_starts[i % 6], 0), 0u) << "line " << i + 1 << " in " << all;
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read.back(), "end of document") << all;
  EXPECT_EQ(std::count(read.begin(), read.end(), "end of document"), 1) << all;
  EXPECT_EQ(first_visible_line(), static_cast<int>(viewer_lines) - 16) << "the last page";
}

}  // namespace
