// Letters of Latin-1, Latin Extended, Greek, Cyrillic and Japanese and the punctuation of a web
// page, read on the booted phone under the English voice (the phone's default) and then under
// the French and the German voices, chosen as a user chooses them (the reader menu's
// synthesiser language): the reading cursor and Down read the page's rows one by one, and what
// the engine's synthesiser got (the transcript) holds every letter and mark of each row as the
// page shows it, none dropped, in the chosen voice's language. Where the reading rules name a mark (a currency sign, a curly
// double quote) the engine gets its name.
#include "web_pages_on_the_phone.h"

#include <host/browser_switches.h>
#include <host/speech_engine_settings.h>

namespace {

using phone_test::joined_without_blanks;

struct LetterRow {
  const char* letters;  // which letters the row holds, for a failure's message
  std::string text;     // the row as the page shows it
  std::string heard;    // what the engine gets where a mark is named; empty: the text
};

const LetterRow rows[] = {
    {"French (Latin-1)", "T\u00e9l\u00e9rama et la Soci\u00e9t\u00e9 g\u00e9n\u00e9rale \u00e0 No\u00ebl, "
                         "\u0153uvre, fa\u00e7ade, ma\u00efs, o\u00f9, \u00e2me", ""},
    {"German (Latin-1)", "Stra\u00dfe f\u00fcr B\u00fccher, \u00d6l und \u00c4rger \u00fcber \u00dcbermut", ""},
    {"Czech (Latin Extended-A)", "\u017dena, kter\u00e1 zm\u011bnila \u010deskou v\u011bdu, \u0158eho\u0159, "
                                 "k\u016f\u0148, \u010f\u00e1bel, \u0161\u0165ov\u00edk", ""},
    {"Maori, Polish, Romanian and Vietnamese (Latin Extended)",
     "M\u0101ori, \u0141\u00f3d\u017a, \u021aara Rom\u00e2neasc\u0103, Vi\u1ec7t Nam, \u01a1n", ""},
    {"Greek", "\u0395\u03b9\u03b4\u03ae\u03c3\u03b5\u03b9\u03c2 \u03b1\u03c0\u03cc \u03c4\u03b7\u03bd \u0391\u03b8\u03ae\u03bd\u03b1 \u03ba\u03b1\u03b9 \u03c4\u03bf\u03c5\u03c2 \u03c3\u03c4\u03b1\u03b8\u03bc\u03bf\u03cd\u03c2", ""},
    {"Cyrillic", "\u041d\u043e\u0432\u043e\u0441\u0442\u0438 \u041a\u0430\u0437\u0430\u043d\u0438: \u0451\u043b\u043a\u0430, \u0407\u0436\u0430\u043a \u0456 \u0491\u0430\u043d\u043e\u043a", ""},
    {"Japanese (kanji, hiragana, katakana)", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3068\u3072\u3089\u304c\u306a", ""},
    {"Japanese beside Latin letters", "\u6771\u4eac\u306f\u6674\u308c Tokyo", ""},
    {"Japanese brackets and full-width marks", "\u300c\u6771\u4eac\u300d\u306f\u6674\u308c\uff01\uff08\u672c\u5f53\uff1f\uff09", ""},
    {"dashes, the ellipsis and a bullet", "Zpr\u00e1vy \u2013 \u017dena \u2014 v\u011bda\u2026 \u2022 konec", ""},
    // The curly double quotes are named, the single ones said as they stand (the closing one as
    // the apostrophe); angle quotes enclose a quotation and are not said.
    {"quotation marks", "\u201eUvozovky\u201c \u2018a\u2019 \u201cb\u201d \"c\" \u00abd\u00bb",
     "low quote Uvozovky left quote \u2018a' left quote b right quote \"c\" d"},
    // A no-break space is a space; currency signs are named.
    {"no-break spaces, currency signs and Spanish marks",
     "John\u00a0Gruber 5\u00a0\u20ac \u00a3 \u00bfQu\u00e9? \u00a1S\u00ed!", "John Gruber 5 euro pound \u00bfQu\u00e9? \u00a1S\u00ed!"},
};

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

std::string page_of_rows() {
  std::string page =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
      "<title>Letters</title></head><body>\n";
  for (const LetterRow& row : rows) page += "<p>" + row.text + "</p>\n";
  return page + "</body></html>\n";
}

// A voice the user chooses: its row in the synthesiser language's list, its engine language.
struct Voice {
  const char* name;
  const char* list_digit;  // empty: the phone's default voice, not chosen
  const char* language;
};

// The engine offers these three languages, in this order: the list of synthesiser languages
// holds them in the same order.
const Voice voices[] = {{"English", "", "en-GB"}, {"French", "2", "fr-FR"}, {"German", "3", "de-DE"}};

class WebLetters : public phone_test::ReaderWithWebPages {
 protected:
  void SetUp() override {
    host::speech_engine::offer_languages({0x10001, 0x30000, 0x40000});
    ReaderWithWebPages::SetUp();
    if (HasFatalFailure()) return;
    root_.write_file("Web/letters/index.html", page_of_rows());
  }
  void TearDown() override {
    ReaderWithWebPages::TearDown();
    host::speech_engine::offer_installed_languages();
  }

  // Plays one scenario line; the lines said after it, and the engine languages they were said in.
  std::vector<std::string> after_in(const std::string& step, std::vector<std::string>& languages) {
    play(*player_, step + "\n");
    std::vector<std::string> lines;
    for (const host::TranscriptLine& line : spoken_transcript()) {
      size_t first = line.text.find_first_not_of(' ');
      if (first == std::string::npos || line.text == "Zym Installed") continue;
      lines.push_back(line.text.substr(first));
      languages.push_back(line.language);
    }
    return lines;
  }

  // Chooses the voice's language through the reader menu, which is then closed again.
  void choose(const Voice& voice) {
    after("key home");
    after("key softleft");
    after("key 4");
    std::vector<std::string> list = after("key 2");
    ASSERT_FALSE(list.empty()) << "the list of synthesiser languages said nothing";
    after(std::string("key ") + voice.list_digit);
    for (int up = 0; up < 3; ++up) after("key back");
  }

  // Opens the page, reads its rows with the reading cursor and Down and closes it again.
  void read_rows(const Voice& voice) {
    after("start \\Windows\\browser.exe http://letters/");
    after("page 10000");
    ASSERT_TRUE(host::wait_for_browser_page(10000)) << "the page did not complete";
    after("key home");
    std::vector<std::string> languages;
    std::vector<std::string> lines = after_in("key enter", languages);
    ASSERT_FALSE(lines.empty()) << "the reading cursor said nothing";
    EXPECT_EQ(lines[0], "reading cursor") << shown(lines);
    for (size_t index = 0; index < std::size(rows); ++index) {
      const LetterRow& row = rows[index];
      size_t first = index == 0 ? 1 : 0;
      if (index > 0) {
        languages.clear();
        lines = after_in("key down", languages);
      }
      std::string failure = "row " + std::to_string(index + 1) + " (" + row.letters + ") under the " + voice.name +
                            " voice said " + shown(lines);
      EXPECT_EQ(joined_without_blanks(lines, first), joined_without_blanks({row.heard.empty() ? row.text : row.heard}))
          << failure;
      // The row's text in the voice's language; a mark's name in the language of the names.
      if (row.heard.empty()) {
        for (size_t at = first; at < languages.size(); ++at) EXPECT_EQ(languages[at], voice.language) << failure;
      }
    }
    after("key back");
    after("wait 500");
  }
};

TEST_F(WebLetters, EveryLetterAndMarkOfEachRowReachesTheEngineUnderTheEnglishFrenchAndGermanVoices) {
  for (const Voice& voice : voices) {
    SCOPED_TRACE(voice.name);
    if (*voice.list_digit != 0) choose(voice);
    if (HasFatalFailure()) return;
    read_rows(voice);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
