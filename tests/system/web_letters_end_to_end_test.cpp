// Letters of Latin-1, Latin Extended and Japanese on a web page, read by the English voice (the
// phone's default) on the booted phone: the reading cursor and Down read the page's rows one by
// one, and what the engine's synthesiser got (the transcript) holds every letter of each row as
// the page shows it, none dropped and none replaced by another.
#include "web_pages_on_the_phone.h"

#include <host/browser_switches.h>

namespace {

using phone_test::joined_without_blanks;

struct LetterRow {
  const char* letters;  // which letters the row holds, for a failure's message
  std::string text;     // the row as the page shows it
};

const LetterRow rows[] = {
    {"French (Latin-1)", "T\u00e9l\u00e9rama et la Soci\u00e9t\u00e9 g\u00e9n\u00e9rale \u00e0 No\u00ebl, "
                         "\u0153uvre, fa\u00e7ade, ma\u00efs, o\u00f9, \u00e2me"},
    {"German (Latin-1)", "Stra\u00dfe f\u00fcr B\u00fccher, \u00d6l und \u00c4rger \u00fcber \u00dcbermut"},
    {"Czech (Latin Extended-A)", "\u017dena, kter\u00e1 zm\u011bnila \u010deskou v\u011bdu, \u0158eho\u0159, "
                                 "k\u016f\u0148, \u010f\u00e1bel, \u0161\u0165ov\u00edk"},
    {"Maori, Polish, Romanian and Vietnamese (Latin Extended)",
     "M\u0101ori, \u0141\u00f3d\u017a, \u021aara Rom\u00e2neasc\u0103, Vi\u1ec7t Nam, \u01a1n"},
    {"Japanese (kanji, hiragana, katakana)", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3068\u3072\u3089\u304c\u306a"},
    {"Japanese beside Latin letters", "\u6771\u4eac\u306f\u6674\u308c Tokyo"},
};

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

std::string page_of_rows() {
  std::string page =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
      "<title>Letters</title></head><body>\n";
  for (const LetterRow& row : rows) page += "<p>" + row.text + "</p>\n";
  return page + "</body></html>\n";
}

class WebLetters : public phone_test::ReaderWithWebPages {
 protected:
  void SetUp() override {
    ReaderWithWebPages::SetUp();
    if (HasFatalFailure()) return;
    root_.write_file("Web/letters/index.html", page_of_rows());
  }
};

TEST_F(WebLetters, EveryLetterOfEachRowReachesTheEngineUnderTheEnglishVoice) {
  after("start \\Windows\\browser.exe http://letters/");
  after("page 10000");
  ASSERT_TRUE(host::wait_for_browser_page(10000)) << "the page did not complete";
  after("key home");
  std::vector<std::string> lines = after("key enter");
  ASSERT_FALSE(lines.empty()) << "the reading cursor said nothing";
  EXPECT_EQ(lines[0], "reading cursor") << shown(lines);
  for (size_t index = 0; index < std::size(rows); ++index) {
    const LetterRow& row = rows[index];
    if (index > 0) lines = after("key down");
    std::string heard = joined_without_blanks(lines, index == 0 ? 1 : 0);
    EXPECT_EQ(heard, joined_without_blanks({row.text})) << "row " << index + 1 << " (" << row.letters << ") said " << shown(lines);
  }
}

}  // namespace
