// The corpus of pages made from real sites' markup (data/Web, their shown elements in
// web_corpus_pages.txt) played on the booted phone, each step judged against the page as it
// shows. Each page is opened four times, each opening judged (the title, then the first shown
// text): from the opening itself, with no reading cursor taken, five next and two previous
// links or controls, three next headings and the find (a word the page holds once further on,
// then a text it does not hold, and a Down from there), the first of these a link, a heading or
// a find by turns from page to page; the reading cursor and Down through the page (21 Downs, or
// to its end); from the reading cursor taken at the top the same keys, and the elements list's
// first five items; and reading on from the page's opening to "end of document" and the focus.
// Every move says something, in page order, once, whole, with the element's kind, and nothing
// hidden; reading on says every shown element in page order.
//
// The pages are played in groups (page_groups below), each group a test of its own that the
// suite runs in a process of its own (system_web_corpus_tests_<group>), so that the groups run
// side by side and each process's memory stays small (the page of over 1 MB plays alone). Each
// group prints a table of the judged and wrong steps per page and per fault.
//
// The steps still judged wrong are listed in web_corpus_known_wrong.txt, one line a step (page,
// move and its number on the page, faults, the lines said, and why). A group fails on a wrong
// step that the list lacks and on a listed step of its pages that no longer happens as listed,
// so that a mend shows and the list shrinks. To write the list anew from what the phone says
// now (and print the whole corpus table), after building system_web_corpus_tests:
//   tools/web_corpus.sh [build folder]
// It runs the groups through ctest with WEB_CORPUS_OUT=<folder>, where each group writes the
// wrong steps it found (<nn>_<group>_wrong.txt, a listed step keeping its note, a new one with the
// judge's note) and its table (<nn>_<group>_table.md), and puts the steps together in place of
// the list. Read the new lines' notes over before committing them.
// By hand: --gtest_filter='Corpus/WebCorpusOnThePhone.*/<group>' plays one group (one group a
// process: the reader starts once in a program); WEB_CORPUS_PAGES=<path>,<path> plays only its
// pages whose path begins with one of them.
#include "web_pages_on_the_phone.h"
#include "web_corpus_judge.h"
#include "web_corpus_known_wrong.h"

#include <host/browser_switches.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

using phone_test::wait_for_browser_closed;
using namespace web_corpus;

// ---- The judge on steps written here ----

Page small_page() {
  std::string problem;
  std::vector<Page> pages = read_pages(
      "page shop/index.html\n"
      "title Shop_Start\n"
      "link Home\n"
      "link Kopfhörer\n"
      "heading Offers of the week\n"
      "item Two for one\n"
      "label Your name\n"
      "edit Your name\n"
      "radio Pay by card\n"
      "radio Pay by invoice\n"
      "text The end of the offers.\n"
      "hidden Secret menu\n",
      problem);
  EXPECT_EQ(problem, "");
  return pages.empty() ? Page{} : pages[0];
}

struct JudgedStep {
  const char* what;
  Move move;
  int from;  // the element the reader was on
  std::vector<std::string> lines;
  std::set<Fault> faults;
  int to;  // where the judge follows the reader
};

TEST(WebCorpusJudge, EachFaultOfAStepIsNamedAndAGoodStepHasNone) {
  const Page page = small_page();
  const JudgedStep steps[] = {
      {"the next element, its kind after it", Move::down, 0, {"Kopfhörer", "link"}, {}, 1},
      {"an empty anchor", Move::down, 0, {}, {SILENT}, 0},
      {"blank", Move::down, 0, {"blank"}, {SILENT}, 0},
      {"a separator alone", Move::down, 0, {"|"}, {SILENT}, 0},
      {"back to the element before", Move::down, 1, {"Home", "link"}, {ORDER}, 0},
      {"the same element again", Move::down, 1, {"Kopfhörer", "link"}, {ORDER}, 1},
      {"a shown element passed over", Move::down, 0, {"Offers of the week", "heading"}, {PASSED_OVER}, 2},
      {"said twice", Move::down, 1, {"Offers of the week", "Offers of the week", "heading"}, {TWICE}, 2},
      {"the window's title first", Move::next_link, 0, {"Browser", "Kopfhörer", "link"}, {TITLE}, 1},
      {"a list item named a heading", Move::down, 2, {"Two for one", "heading item"}, {WRONG_KIND}, 3},
      {"a numbered list's item", Move::down, 2, {"Two for one", "numbered item"}, {}, 3},
      {"a link without its kind", Move::down, 0, {"Kopfhörer"}, {WRONG_KIND}, 1},
      {"the mark dropped", Move::down, 0, {"Kopfhorer", "link"}, {LETTERS}, 1},
      {"the mark left apart", Move::down, 0, {"Kopfho\u0308rer", "link"}, {LETTERS}, 1},
      {"a field by its label", Move::down, 3, {"Your name", "edit"}, {}, 5},
      {"the label, then the field alone", Move::down, 4, {"edit"}, {CUT}, 5},
      {"a radio button by the first word of its label", Move::down, 5,
       {"radio button not selected", "Pay"}, {CUT}, 6},
      {"the next radio button whole", Move::down, 6, {"radio button not selected", "Pay by invoice"}, {}, 7},
      {"hidden text", Move::down, 7, {"Secret menu"}, {HIDDEN}, 7},
      {"text the page does not show", Move::down, 7, {"Advert"}, {STRAY}, 7},
      {"a text in two pieces, the first", Move::down, 7, {"The end"}, {}, 8},
      {"the next link or control passes texts", Move::next_link, 1, {"Your name", "edit"}, {}, 5},
      {"the next link passes a link and a field", Move::next_link, 0, {"radio button not selected", "Pay by card"},
       {PASSED_OVER}, 6},
      {"the previous link", Move::previous_link, 5, {"Kopfhörer", "link"}, {}, 1},
      {"the previous link passes a field", Move::previous_link, 6, {"Kopfhörer", "link"}, {PASSED_OVER}, 1},
      {"the next heading stops on a list item", Move::next_heading, 2, {"Two for one"}, {WRONG_KIND}, 3},
      {"an item of the elements list", Move::list_item, 1, {"Offers of the week Heading"}, {}, 2},
      {"an item of the elements list without its kind", Move::list_item, 1, {"Offers of the week"}, {WRONG_KIND}, 2},
      {"the elements list opened on its first item", Move::list_item, -1,
       {"Elements list", "9", "items in Shop", "Home Link"}, {}, 0},
      {"the elements list made and opened on its first item, its place said", Move::list_item, -1,
       {"Making the list", "application", "Elements list", "9", "items in Shop_Start", "Home Link", "1", "of", "9",
        "selected"}, {}, 0},
      {"the elements list's title said over lines of its own", Move::list_item, -1,
       {"Elements list", "9", "items in Shop", "_", "Start", "Home Link", "1", "of", "9", "selected"}, {}, 0},
      {"the elements list opened without its first item", Move::list_item, -1, {"Elements list", "9", "items"},
       {SILENT}, -1},
      {"a link in a list: its kind and the item's state", Move::down, 0, {"Kopfhörer", "link", "item"}, {}, 1},
      {"punctuation said by its name", Move::down, 8, {"radio button not selected", "Pay by invoice dot"}, {ORDER}, 7},
      {"a heading said by its kind alone", Move::down, 1, {"heading"}, {CUT}, 2},
      {"a separator said by its name", Move::down, 0, {"right angle quote"}, {SILENT}, 0},
      {"a field said by its value alone", Move::down, 4, {"Ann", "edit"}, {CUT}, 5},
      {"a date's dots said by their name, each on a line", Move::down, 7, {"The", "dot", "end", "dot"}, {}, 8},
      {"a field's value that holds its label", Move::down, 4, {"Your name", "edit", "Your name please"}, {}, 5},
      {"a field's label said twice", Move::down, 4, {"Your name", "Your name", "edit"}, {TWICE}, 5},
      {"an elements list row said over several lines, its kind alone", Move::list_item, 1,
       {"Offers of ", "the week", "Heading", "3", "of", "9", "selected"}, {}, 2},
      {"an elements list row cut short", Move::list_item, 1, {"Offers of the", "3", "of", "9", "selected"},
       {CUT, WRONG_KIND}, 2},
  };
  for (const JudgedStep& step : steps) {
    SCOPED_TRACE(step.what);
    Place place{step.from, 0};
    Verdict verdict = judge_move(page, step.move, step.lines, place);
    EXPECT_EQ(verdict.faults, step.faults) << verdict.note;
    EXPECT_EQ(place.at, step.to) << verdict.note;
  }
}

TEST(WebCorpusJudge, ALinkWhoseTextIsAKindsWordIsSaidByItsTextThenItsKind) {
  std::string problem;
  std::vector<Page> pages =
      read_pages("page w/index.html\ntitle Wiki\nheading History\nlink edit\ntext Trams first ran in 1869.\n"
                 "link Button\n", problem);
  ASSERT_EQ(pages.size(), 1u);
  struct Case {
    const char* what;
    int from;
    std::vector<std::string> lines;
    std::set<Fault> faults;
    int to;
  };
  const Case cases[] = {
      {"the link's text, then its kind", 0, {"edit", "link"}, {}, 1},
      {"the reading cursor taken first", 0, {"reading cursor", "edit", "link"}, {}, 1},
      {"another word of a kind", 2, {"Button", "link"}, {}, 3},
      {"the kind alone", 0, {"link"}, {CUT}, 1},
      {"the text said as another kind", 0, {"edit"}, {STRAY}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place place{c.from, 0};
    Verdict verdict = judge_move(pages[0], Move::next_link, c.lines, place);
    EXPECT_EQ(verdict.faults, c.faults) << verdict.note;
    EXPECT_EQ(place.at, c.to);
  }
}

TEST(WebCorpusJudge, AMovePastTheLastElementItStopsAtSaysThatThePageEndsAndATextInPiecesGoesOn) {
  const Page page = small_page();
  Place place{8, 0};
  EXPECT_EQ(judge_move(page, Move::down, {"end of page"}, place).faults, std::set<Fault>{});
  EXPECT_EQ(judge_move(page, Move::down, {"The end of the offers."}, place).faults, std::set<Fault>{ORDER});
  // The next link or heading past the last says so too; before the last it must go on to it.
  place = {7, 0};
  EXPECT_EQ(judge_move(page, Move::next_link, {"end of page"}, place).faults, std::set<Fault>{});
  EXPECT_EQ(place.at, 7);
  EXPECT_EQ(judge_move(page, Move::next_heading, {"end of page"}, place).faults, std::set<Fault>{});
  place = {5, 0};
  EXPECT_EQ(judge_move(page, Move::next_link, {"end of page"}, place).faults, std::set<Fault>{STRAY});
  place = {0, 0};
  EXPECT_EQ(judge_move(page, Move::next_heading, {"end of page"}, place).faults, std::set<Fault>{STRAY});
  EXPECT_EQ(judge_move(page, Move::previous_link, {"end of page"}, place).faults, std::set<Fault>{STRAY});
  place = {7, 0};
  EXPECT_EQ(judge_move(page, Move::down, {"The end"}, place).faults, std::set<Fault>{});
  EXPECT_EQ(judge_move(page, Move::down, {"of the offers."}, place).faults, std::set<Fault>{});
  EXPECT_EQ(place.at, 8);
}

TEST(WebCorpusJudge, AReadingOnSaysEveryShownElementInOrderToTheEndOfDocumentAndTheFocus) {
  const Page page = small_page();
  const std::vector<std::string> whole = {"Home", "link", "Kopfhörer", "link", "Offers of the week", "heading",
                                          "Two for one", "Your name", "edit", "radio button not selected",
                                          "Pay by card", "radio button not selected", "Pay by invoice",
                                          "The end of the offers.", "end of document", "Shop_Start", "Home"};
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::set<Fault> faults;
  };
  std::vector<std::string> blank = whole;
  blank[2] = "blank";
  std::vector<std::string> stalled(whole.begin(), whole.begin() + 6);
  std::vector<std::string> no_focus(whole.begin(), whole.begin() + 15);
  std::vector<std::string> page_end = whole;
  page_end.insert(page_end.begin() + 14, "end of page");
  std::vector<std::string> hidden = whole;
  hidden.insert(hidden.begin() + 6, "Secret menu");
  std::vector<std::string> swapped = whole;
  std::swap(swapped[0], swapped[2]);
  const Case cases[] = {
      {"every element in order, the end and the focus", whole, {}},
      {"a link taken for a blank line", blank, {SILENT, PASSED_OVER}},
      {"stalled before the end", stalled, {PASSED_OVER, SILENT}},
      {"no focus after the end", no_focus, {SILENT}},
      {"a move's end before the end of document", page_end, {STRAY}},
      {"hidden text", hidden, {HIDDEN}},
      {"two elements the wrong way round", swapped, {PASSED_OVER}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(judge_reading(page, c.lines).faults, c.faults) << judge_reading(page, c.lines).note;
  }
  // A page that goes on past its listed elements is read over those alone, and stopped.
  Page long_page = page;
  long_page.continues = true;
  EXPECT_EQ(judge_reading(long_page, stalled).faults, std::set<Fault>{PASSED_OVER});
  std::vector<std::string> listed(whole.begin(), whole.begin() + 14);
  EXPECT_EQ(judge_reading(long_page, listed).faults, std::set<Fault>{});
}

TEST(WebCorpusJudge, AFindReachesTheNextTextOrLinkHoldingTheWordOrSaysThatThePageEnds) {
  const Page page = small_page();
  struct Case {
    const char* what;
    const char* typed;
    int from;
    std::vector<std::string> lines;
    std::set<Fault> faults;
    int to;
  };
  const Case cases[] = {
      {"the next element that holds it", "offers", 0, {"Offers of the week", "heading"}, {}, 2},
      {"the reading cursor taken first", "offers", -1, {"reading cursor", "Offers of the week", "heading"}, {}, 2},
      {"the next one after the cursor, not the one it is on", "offers", 2, {"The end of the offers."}, {}, 8},
      {"the element the cursor was on again", "offers", 2, {"Offers of the week", "heading"}, {ORDER}, 2},
      {"an element past it without the word", "offers", 0, {"Two for one"}, {PASSED_OVER}, 3},
      {"a later one that holds it", "offers", 0, {"The end of the offers."}, {PASSED_OVER}, 8},
      {"the found element without its kind", "week", 0, {"Offers of the week"}, {WRONG_KIND}, 2},
      {"not on the rest of the page: its end", "offers", 8, {"end of page"}, {}, 8},
      {"not on the page", absent_text, 3, {"end of page"}, {}, 3},
      {"not on the page, nothing said", absent_text, 3, {}, {SILENT}, 3},
      {"not on the page, an element said", absent_text, 3, {"Home", "link"}, {STRAY}, 3},
      {"on the page, its end said", "offers", 0, {"end of page"}, {STRAY}, 0},
      {"the piece of a text that holds it", "offers", 2, {"of the offers."}, {}, 8},
      {"a piece of a text without it", "offers", 2, {"The end"}, {CUT}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place place{c.from, 0};
    Verdict verdict = judge_find(page, c.typed, c.lines, place);
    EXPECT_EQ(verdict.faults, c.faults) << verdict.note;
    EXPECT_EQ(place.at, c.to);
  }
}

TEST(WebCorpusJudge, TheWordToFindStandsOnceOnThePageInATextOrLinkFurtherOn) {
  const Page page = small_page();
  struct Case {
    int after;
    const char* word;  // "" for none
    int element;
  };
  // "offers", "your" and "name" stand twice; "Kopfhörer" has a letter no key types; the radio
  // buttons' and the field's words are no text of the page's.
  const Case cases[] = {{-1, "week", 2}, {0, "week", 2}, {1, "end", 8}, {6, "end", 8}, {7, "", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    int element = -1;
    EXPECT_EQ(find_word(page, c.after, &element), c.word);
    EXPECT_EQ(element, c.element);
  }
  for (const Element& element : page.elements) EXPECT_EQ(lower_case(element.text).find(absent_text), std::string::npos);
}

TEST(WebCorpusJudge, LettersOfAScriptTheVoiceLacksAreChangedLettersNotACutText) {
  std::string problem;
  std::vector<Page> pages = read_pages(
      "page news/index.html\ntitle Ειδήσεις 2026\ntext Τετάρτη 16 Δεκεμβρίου 2026\nlink Ελλάδα\nhidden ¶\n", problem);
  ASSERT_EQ(pages.size(), 1u);
  Place place;
  EXPECT_EQ(judge_move(pages[0], Move::down, {"16", "2026"}, place).faults, std::set<Fault>{LETTERS});
  EXPECT_EQ(judge_move(pages[0], Move::down, {"link"}, place).faults, std::set<Fault>{LETTERS});
  EXPECT_EQ(place.at, 1);
  EXPECT_EQ(judge_opening(pages[0], {" ", "2026", "16", "2026"}).faults, std::set<Fault>{LETTERS});
}

TEST(WebCorpusJudge, AFormulasLetterSaidAtEachPlaceItStandsIsNotATextSaidTwice) {
  std::string problem;
  std::vector<Page> pages = read_pages("page f/index.html\ntitle Roots\ntext Solve\nformula x2-5x+6=0\n", problem);
  ASSERT_EQ(pages.size(), 1u);
  Place place{0, 0};
  EXPECT_EQ(judge_move(pages[0], Move::down, {"x", "2", "minus", "5", "x", "+6=0"}, place).faults, std::set<Fault>{});
  EXPECT_EQ(place.at, 1);
  place = {0, 0};
  EXPECT_EQ(judge_move(pages[0], Move::down, {"x2-5x+6=0", "x2-5x+6=0"}, place).faults, std::set<Fault>{TWICE});
}

TEST(WebCorpusJudge, AFormulasMathematicalSignsAreSaidByTheirNames) {
  std::string problem;
  std::vector<Page> pages = read_pages(
      "page q/index.html\ntitle Curl\ntext It holds that\nformula ∇⋅(∇×F)=0\ntext and\nformula f≠0\n", problem);
  ASSERT_EQ(pages.size(), 1u);
  struct Case {
    const char* what;
    int from;
    std::vector<std::string> lines;
    std::set<Fault> faults;
    int to;
  };
  const Case cases[] = {
      {"every sign by its name", 0, {"nabla dot (nabla times F) equals 0"}, {}, 1},
      {"the signs on lines of their own", 2, {"f", "not equal", "0"}, {}, 3},
      {"a sign said at each place it stands", 0, {"nabla", "dot", "(", "nabla", "times F", ")=0"}, {}, 1},
      {"the nabla dropped", 0, {"dot (times F) equals 0"}, {STRAY}, 0},
      {"not equal dropped", 2, {"f", "0"}, {STRAY}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place place{c.from, 0};
    EXPECT_EQ(judge_move(pages[0], Move::down, c.lines, place).faults, c.faults);
    EXPECT_EQ(place.at, c.to);
  }
}

TEST(WebCorpusJudge, SignsSaidByTheirNamesAreTheSignsThePageShows) {
  std::string problem;
  std::vector<Page> pages = read_pages(
      "page w/index.html\ntitle Weather\ntext Today −12°, snow.\ntext Price 129,00 € with tax\n"
      "text 4608 × 3456\ntext Heavy rain\n",
      problem);
  ASSERT_EQ(pages.size(), 1u);
  Place place;
  EXPECT_EQ(judge_move(pages[0], Move::down, {"Today minus", "12", "degree , snow."}, place).faults, std::set<Fault>{});
  EXPECT_EQ(judge_move(pages[0], Move::down, {"Price ", "129", "comma", "00", "euro with tax"}, place).faults,
            std::set<Fault>{});
  EXPECT_EQ(judge_move(pages[0], Move::down, {"4608", "times ", "3456"}, place).faults, std::set<Fault>{});
  EXPECT_EQ(place.at, 2);
  EXPECT_EQ(judge_move(pages[0], Move::down, {"Heavy snow"}, place).faults, std::set<Fault>{STRAY});
}

TEST(WebCorpusJudge, AnOpeningSaysTheWholeTitleOnceThenTheFirstText) {
  const Page page = small_page();
  EXPECT_EQ(judge_opening(page, {"Shop_Start", "Home"}).faults, std::set<Fault>{});
  EXPECT_EQ(judge_opening(page, {"Shop", "Home"}).faults, std::set<Fault>{TITLE});
  EXPECT_EQ(judge_opening(page, {"Shop", "_", "Start", "Home"}).faults, std::set<Fault>{});
  EXPECT_EQ(judge_opening(page, {"Shop_Start"}).faults, std::set<Fault>{SILENT});
  EXPECT_EQ(judge_opening(page, {"Shop_Start", "Shop_Start", "Home"}).faults, std::set<Fault>{TWICE});
}

TEST(WebCorpusJudge, AnUnderscoreSaidAsAPauseLeavesTheTitleWhole) {
  const Page page = small_page();
  EXPECT_EQ(judge_opening(page, {"Browser", "Shop Start", "Home"}).faults, std::set<Fault>{});
  EXPECT_EQ(judge_opening(page, {"Shop ", "Start", "Home"}).faults, std::set<Fault>{});
  EXPECT_EQ(judge_opening(page, {"Shop underscore Start", "Home"}).faults, std::set<Fault>{});
  // Still cut: the title said to its underscore only, or another word in its place.
  EXPECT_EQ(judge_opening(page, {"Shop", "Home"}).faults, std::set<Fault>{TITLE});
  EXPECT_EQ(judge_opening(page, {"Shop Stop", "Home"}).faults.count(TITLE), 1u);
  // A text that shows an underscore, said with a pause there.
  std::string problem;
  std::vector<Page> pages = read_pages("page f/index.html\ntitle Forum\ntext vlak_fan wrote:\nlink Reply\n", problem);
  ASSERT_EQ(pages.size(), 1u);
  Place place;
  EXPECT_EQ(judge_move(pages[0], Move::down, {"vlak fan wrote:"}, place).faults, std::set<Fault>{});
  place = {};
  EXPECT_EQ(judge_move(pages[0], Move::down, {"vlak wrote:"}, place).faults, std::set<Fault>{STRAY});
}

TEST(WebCorpusJudge, ASignSaidByItsInstalledNameWhereThePageShowsIt) {
  std::string problem;
  std::vector<Page> pages = read_pages(
      "page n/index.html\ntitle News\ntext 版权所有 © 2026 城市新闻网\ntext Copyright © 2026 日本気象ニュース\n"
      "text 权利 2026 新闻\nlink Brand™ shop\n",
      problem);
  ASSERT_EQ(pages.size(), 1u);
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int from;
    std::set<Fault> faults;
    int to;
  };
  const Case cases[] = {
      {"the name in the sign's place", {"版权所有 copyright ", "2026", "城市新闻网"}, -1, {}, 0},
      {"the sign passed over", {"版权所有 ", "2026", "城市新闻网"}, -1, {}, 0},
      {"the name after a word that is the same name", {"Copyright copyright ", "2026", "日本気象ニュース"}, 0, {}, 1},
      {"a name of two words", {"Brand trade mark shop", "link"}, 2, {}, 3},
      // Still wrong: another sign's name, or a sign's name where the page shows none.
      {"another sign's name", {"版权所有 registered ", "2026", "城市新闻网"}, -1, {LETTERS}, 0},
      {"a name where no sign shows", {"权利 copyright ", "2026", "新闻"}, 1, {LETTERS}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place place{c.from, 0};
    EXPECT_EQ(judge_move(pages[0], Move::down, c.lines, place).faults, c.faults);
    EXPECT_EQ(place.at, c.to);
  }
}

TEST(WebCorpusJudge, TheSignsNamesAreThoseOfTheInstalledCharacterTable) {
  std::istringstream table(phone_test::source_file("tools/install_data/english_characters.txt"));
  std::map<char32_t, std::string> first_descriptions;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '|');) {
      while (!field.empty() && field.front() == ' ') field.erase(field.begin());
      while (!field.empty() && field.back() == ' ') field.pop_back();
      fields.push_back(field);
    }
    if (fields.size() >= 4) first_descriptions[static_cast<char32_t>(std::stoul(fields[0], nullptr, 16))] = fields[3];
  }
  for (const SignName& sign : sign_names) {
    SCOPED_TRACE(sign.name);
    EXPECT_EQ(first_descriptions[sign.sign], sign.name);
  }
  for (const SignName& sign : formula_sign_names) {
    SCOPED_TRACE(sign.name);
    EXPECT_EQ(first_descriptions[sign.sign], sign.name);
  }
}

TEST(WebCorpusJudge, TheOpeningsOfTheCorpusTitlesWithUnderscoresAndSigns) {
  std::string problem;
  std::vector<Page> pages = read_pages(phone_test::source_file("tests/system/web_corpus_pages.txt"), problem);
  ASSERT_EQ(problem, "");
  auto page = [&](const std::string& path) {
    auto found = std::find_if(pages.begin(), pages.end(), [&](const Page& p) { return p.path == path; });
    return found == pages.end() ? Page{} : *found;
  };
  struct Case {
    const char* path;
    std::vector<std::string> lines;
    std::set<Fault> faults;
  };
  const Case cases[] = {
      {"xinwen/index.html", {"Browser", "城市新闻网 首页", "首页"}, {}},
      {"docs/index.html",
       {"Browser", "config options — Tramline ", "3", "point", "2", "documentation", "index", "item"}, {}},
      // The page's first link is the end of its title: said once for the title, once for the link.
      {"galerie/index.html", {"Browser", "IMG ", "2041", "dot jpg – Fotogalerie Jiřího", "Fotogalerie Jiřího"}, {}},
      {"galerie/index.html", {"Browser", "IMG ", "2041", "dot jpg – Fotogalerie Jiřího", "Alba 2026"},
       {PASSED_OVER}},
      {"xinwen/index.html", {"Browser", "城市新闻网 首页", "城市新闻网"}, {PASSED_OVER}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(judge_opening(page(c.path), c.lines).faults, c.faults);
  }
}

TEST(WebCorpusJudge, TheCorpusHasItsPagesWithTwentyElementsOrMoreAndTitles) {
  std::string problem;
  std::vector<Page> pages = read_pages(phone_test::source_file("tests/system/web_corpus_pages.txt"), problem);
  EXPECT_EQ(problem, "");
  EXPECT_GE(pages.size(), 20u);
  for (const Page& page : pages) {
    SCOPED_TRACE(page.path);
    EXPECT_FALSE(page.title.empty());
    EXPECT_GE(page.elements.size(), 20u);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(PHONE_SOURCE_DIR) / "data/Web" / page.path));
  }
}

// ---- The pages on the phone ----

// The groups of pages, each played in a process of its own: about the same play each, the page
// of over 1 MB alone.
struct PageGroup {
  const char* name;
  std::vector<std::string> pages;
};

// The group by its name, in the test's name and in a failure's message.
void PrintTo(const PageGroup& group, std::ostream* out) { *out << group.name; }

const std::vector<PageGroup>& page_groups() {
  static const std::vector<PageGroup> groups = {
      {"tagblatt", {"tagblatt/index.html", "tagblatt/artikel.html", "encyclo/index.html"}},
      {"forum", {"forum/index.html", "blog/index.html", "konto/index.html"}},
      {"nastaveni", {"nastaveni/index.html", "formeln/index.html", "eidiseis/index.html"}},
      {"novosti", {"novosti/index.html", "xinwen/index.html", "tenki/index.html"}},
      {"cuisine", {"cuisine/index.html", "laden/index.html", "fahrplan/index.html"}},
      {"post", {"post/index.html", "docs/index.html", "radnice/index.html"}},
      {"mairie", {"mairie/index.html", "galerie/index.html", "faq/index.html"}},
      {"divergenz", {"divergenz/index.html", "bibliothek/index.html", "magazin/index.html"}},
      {"verein", {"verein/index.html", "moebel/index.html", "skript/index.html"}},
      {"liste", {"liste/index.html"}},
      {"handbuch", {"handbuch/index.html", "faehre/index.html"}},
  };
  return groups;
}

std::string list_of_names(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ",") + name;
  return out;
}

TEST(WebCorpusJudge, EveryPageIsPlayedInOneGroupAndTheSuiteRunsEveryGroup) {
  std::string problem;
  std::vector<Page> pages = read_pages(phone_test::source_file("tests/system/web_corpus_pages.txt"), problem);
  ASSERT_EQ(problem, "");
  std::map<std::string, int> groups_of_page;
  std::vector<std::string> names;
  for (const PageGroup& group : page_groups()) {
    names.push_back(group.name);
    for (const std::string& path : group.pages) ++groups_of_page[path];
  }
  for (const Page& page : pages) {
    EXPECT_EQ(groups_of_page[page.path], 1) << page.path << " is not in exactly one group";
    groups_of_page.erase(page.path);
  }
  EXPECT_TRUE(groups_of_page.empty()) << "a group names a page the corpus lacks: " << groups_of_page.begin()->first;
  // The suite's entries, one a group, are made from the list the build gives here.
  EXPECT_EQ(list_of_names(names), WEB_CORPUS_SUITE_GROUPS);
}

// ---- The list of the steps known to be wrong ----

TEST(WebCorpusKnownWrong, AStepsLineReadsBackAsWrittenWithQuotesBackslashesAndNothingSaid) {
  const WrongStep steps[] = {
      {"konto/index.html", "down 4", "cut", {"edit"}, "the label said on the Down before"},
      {"faq/index.html", "next link 2", "passed over, kind", {"Say \"hi\" | now", "a\\b", "link"}, "why | with a bar"},
      {"novosti/index.html", "opening 1", "silent", {}, "nothing said"},
      {"xinwen/index.html", "down 1", "letters", {"\u65b0\u95fb 2026"}, "letters the voice lacks"},
  };
  for (const WrongStep& step : steps) {
    SCOPED_TRACE(list_line(step));
    std::string problem;
    std::vector<WrongStep> read = read_wrong_steps("# a comment\n\n" + list_line(step) + "\n", problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].key(), step.key());
    EXPECT_EQ(read[0].said, step.said);
    EXPECT_EQ(read[0].why, step.why);
  }
}

TEST(WebCorpusKnownWrong, ALineNotUnderstoodIsNamed) {
  const char* const lines[] = {
      "konto/index.html | down 4 | cut",
      "konto/index.html | down 4 | cut | \"edit | the label",
      "konto/index.html | down 4 | cut | edit | the label",
      "konto/index.html | down 4 | cut | \"edit\" | ",
      " | down 4 | cut | \"edit\" | the label",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    std::string problem;
    EXPECT_TRUE(read_wrong_steps(std::string("# first\n") + line + "\n", problem).empty());
    EXPECT_TRUE(problem.starts_with("line 2: ")) << problem;
  }
}

TEST(WebCorpusKnownWrong, AStepWrongAndUnlistedOrListedAndGoneIsADifferenceAndAnUnplayedPageIsNot) {
  const WrongStep listed_step{"blog/index.html", "down 3", "twice", {"Archiv", "Archiv", "link"}, "said twice"};
  const WrongStep other_page{"faq/index.html", "down 1", "stray", {"Anzeige"}, "not shown"};
  const std::vector<WrongStep> listed = {listed_step, other_page};
  const std::set<std::string> played = {"blog/index.html"};
  EXPECT_EQ(differences(listed, {listed_step}, played), "");

  WrongStep said_otherwise = listed_step;
  said_otherwise.said = {"Archiv", "link", "Archiv"};
  said_otherwise.why = "the judge's note";
  EXPECT_EQ(differences(listed, {said_otherwise}, played),
            "wrong and not listed: " + list_line(said_otherwise) + "\n" +
                "listed but no longer wrong as listed (remove its line): " + list_line(listed_step) + "\n");
  EXPECT_EQ(differences(listed, {}, played),
            "listed but no longer wrong as listed (remove its line): " + list_line(listed_step) + "\n");
  WrongStep another_fault = listed_step;
  another_fault.faults = "twice, kind";
  EXPECT_NE(differences(listed, {another_fault}, played), "");
  // The same step found twice where it is listed once.
  EXPECT_EQ(differences(listed, {listed_step, listed_step}, played),
            "wrong and not listed: " + list_line(listed_step) + "\n");

  // Written anew: a listed step keeps its note, a new one has its own.
  EXPECT_EQ(list_text({said_otherwise, listed_step}, listed), list_line(said_otherwise) + "\n" + list_line(listed_step) + "\n");
  WrongStep found_again = listed_step;
  found_again.why = "the judge's note";
  EXPECT_EQ(list_text({found_again}, listed), list_line(listed_step) + "\n");
}

TEST(WebCorpusKnownWrong, TheListNamesPagesOfTheCorpusAndStepsThePlayMakes) {
  std::string problem;
  std::vector<Page> pages = read_pages(phone_test::source_file("tests/system/web_corpus_pages.txt"), problem);
  ASSERT_EQ(problem, "");
  std::vector<WrongStep> listed =
      read_wrong_steps(phone_test::source_file("tests/system/web_corpus_known_wrong.txt"), problem);
  ASSERT_EQ(problem, "");
  for (const WrongStep& step : listed) {
    SCOPED_TRACE(list_line(step));
    EXPECT_TRUE(std::any_of(pages.begin(), pages.end(), [&](const Page& page) { return page.path == step.page; }));
    EXPECT_TRUE(std::any_of(std::begin(move_names), std::end(move_names), [&](const char* move) {
      return step.step.starts_with(std::string(move) + " ") &&
             std::all_of(step.step.begin() + static_cast<long>(std::string(move).size()) + 1, step.step.end(),
                         [](char c) { return c >= '0' && c <= '9'; });
    }));
    std::istringstream faults(step.faults);
    for (std::string fault; std::getline(faults, fault, ',');) {
      if (fault.starts_with(" ")) fault.erase(0, 1);
      EXPECT_TRUE(std::find(std::begin(fault_names), std::end(fault_names), fault) != std::end(fault_names)) << fault;
    }
  }
}

constexpr int DOWNS = 21;           // Downs after the reading cursor, at most (fewer when the page ends)
constexpr int NEXT_LINKS = 5;
constexpr int PREVIOUS_LINKS = 2;
constexpr int NEXT_HEADINGS = 3;
constexpr int LIST_ITEMS = 5;       // the elements list's first item and the Downs after it

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

std::string faults_named(const std::set<Fault>& faults) {
  std::string names;
  for (Fault fault : faults) names += (names.empty() ? "" : ", ") + std::string(fault_names[fault]);
  return names;
}

bool chosen(const Page& page, const PageGroup& group) {
  if (std::find(group.pages.begin(), group.pages.end(), page.path) == group.pages.end()) return false;
  const char* only = std::getenv("WEB_CORPUS_PAGES");
  if (only == nullptr || *only == 0) return true;
  std::istringstream in(only);
  for (std::string prefix; std::getline(in, prefix, ',');)
    if (!prefix.empty() && page.path.starts_with(prefix)) return true;
  return false;
}

HWND elements_list_dialog() { return FindWindowW(nullptr, u"Elements list"); }

class WebCorpusOnThePhone : public phone_test::ReaderWithWebPages, public testing::WithParamInterface<PageGroup> {
 protected:
  std::vector<std::string> open(const Page& page) {
    std::vector<std::string> said = after("start \\Windows\\browser.exe http://" + page.path);
    EXPECT_TRUE(host::wait_for_browser_page(30000)) << page.path << " did not complete";
    for (const char* step : {"page 30000", "said 10000"}) {
      std::vector<std::string> more = after(step);
      said.insert(said.end(), more.begin(), more.end());
    }
    return said;
  }

  bool close() {
    after("key back");
    return wait_for_browser_closed(5000);
  }

  // Plays the keys; the lines said after the last of them.
  std::vector<std::string> keys(std::initializer_list<const char*> steps) {
    std::vector<std::string> lines;
    for (const char* step : steps) lines = after(step);
    return lines;
  }

  // Judges a move, tallies it and keeps a wrong step, numbered among the page's moves of its kind.
  void judged(const Page& page, Move move, const std::vector<std::string>& lines, Place& place, Tally& tally,
              const std::string& typed = "") {
    Verdict verdict = move == Move::opening      ? judge_opening(page, lines, &place)
                      : move == Move::reading_on ? judge_reading(page, lines)
                      : move == Move::find       ? judge_find(page, typed, lines, place)
                                                 : judge_move(page, move, lines, place);
    tally.add(verdict);
    moves_[static_cast<int>(move)].add(verdict);
    int number = ++moves_on_page_[static_cast<int>(move)];
    if (!verdict.faults.empty())
      wrong_.push_back({page.path, move_names[static_cast<int>(move)] + (" " + std::to_string(number)),
                        faults_named(verdict.faults), lines, verdict.note});
  }

  // Opens the page and judges its opening; the place of its first text, where the keys move from.
  Place opened(const Page& page, Tally& tally) {
    Place place;
    judged(page, Move::opening, open(page), place, tally);
    return place;
  }

  // The find as a user plays it: the reader key, then hash, which asks for the text ("Find", and
  // the text sought last, which the typing replaces), the text typed key by key, then Enter. The
  // lines said after Enter.
  std::vector<std::string> find(const std::string& text, std::string& trouble) {
    std::vector<std::string> asked = keys({"key home", "key hash"});
    if (asked.empty() || asked[0] != "Find") trouble += "  the find did not ask for its text: " + shown(asked) + "\n";
    for (char c : text) after(std::string("key ") + c);
    return after("key enter");
  }

  // The page's link, heading and find keys from `place`, each judged: the next links or
  // controls, the previous ones, the next headings, then the find of a word the page holds
  // once further on, of a text it does not hold, and a Down from where that left the reader.
  // `first` rotates which of the three kinds of key comes first; on a page that goes on past its
  // listed elements the find comes last, so that no move after it leaves them.
  void page_keys(const Page& page, Place& place, Tally& tally, int first, std::string& trouble) {
    if (page.continues) first = 0;
    for (int turn = 0; turn < 3; ++turn) {
      switch ((first + turn) % 3) {
        case 0:
          for (int move = 0; move < NEXT_LINKS; ++move)
            judged(page, Move::next_link, keys({"key home", "key right"}), place, tally);
          for (int move = 0; move < PREVIOUS_LINKS; ++move)
            judged(page, Move::previous_link, keys({"key home", "key left"}), place, tally);
          break;
        case 1:
          for (int move = 0; move < NEXT_HEADINGS; ++move)
            judged(page, Move::next_heading, keys({"key home", "key up", "key down"}), place, tally);
          break;
        case 2: {
          std::string word = find_word(page, place.at);
          if (!word.empty()) judged(page, Move::find, find(word, trouble), place, tally, word);
          // Past its listed elements a page that goes on is not known: no text is known to be
          // absent from it.
          if (page.continues) break;
          judged(page, Move::find, find(absent_text, trouble), place, tally, absent_text);
          judged(page, Move::down, after("key down"), place, tally);
          break;
        }
      }
    }
  }

  // Plays every step on the page; what went wrong that no step's judgement holds (a key that
  // did not open or close what it should), a line each. Each pass opens the page anew, its
  // opening judged each time; `number` is the page's place in the corpus.
  std::string play_page(const Page& page, Tally& tally, int number) {
    moves_on_page_ = {};
    std::string trouble;

    // From the page's opening, no reading cursor taken: the link, heading and find keys, the
    // first of them another kind on each page.
    Place place = opened(page, tally);
    page_keys(page, place, tally, number % 3, trouble);
    if (!close()) return trouble + "  Back did not close the browser\n";

    // The reading cursor, and Down to the page's end or for DOWNS elements.
    place = opened(page, tally);
    place = {};
    std::vector<std::string> lines = keys({"key home", "key enter"});
    if (lines.empty() || lines[0] != "reading cursor") trouble += "  the reading cursor not taken: " + shown(lines) + "\n";
    judged(page, Move::reading_cursor, lines, place, tally);
    for (int down = 0; down < DOWNS; ++down) {
      bool at_end = true;
      for (int j = place.at + 1; j < static_cast<int>(page.elements.size()); ++j)
        if (!page.elements[j].optional()) at_end = false;
      lines = after("key down");
      judged(page, Move::down, lines, place, tally);
      if (at_end) break;
    }
    if (!close()) return trouble + "  Back did not close the browser\n";

    // From a reading cursor taken at the top: the same keys, the next heading first, and the
    // elements list from its first item. The reading cursor, where the reader is taken from
    // what it says, is not judged twice.
    opened(page, tally);
    place = {};
    judge_move(page, Move::reading_cursor, keys({"key home", "key enter"}), place);
    page_keys(page, place, tally, 1, trouble);
    Place listed;
    judged(page, Move::list_item, keys({"key home", "key softright"}), listed, tally);
    if (elements_list_dialog() != nullptr) {
      for (int item = 1; item < LIST_ITEMS; ++item) judged(page, Move::list_item, after("key down"), listed, tally);
      after("key back");
      if (!wait_until([] { return elements_list_dialog() == nullptr; }, 3000)) trouble += "  the elements list stayed open\n";
    } else {
      trouble += "  no elements list\n";
    }
    if (!close()) trouble += "  Back did not close the browser\n";

    // Reading on from the page's opening (the reader key, then Down) to "end of document" and the
    // focus; a page that goes on past its listed elements is stopped once they are said.
    place = opened(page, tally);
    judged(page, Move::reading_on, read_on(page.continues ? page.elements.size() * 3 : 0), place, tally);
    if (!close()) trouble += "  Back did not close the browser after reading on\n";
    return trouble;
  }

  std::array<Tally, MOVE_COUNT> moves_{};
  std::array<int, MOVE_COUNT> moves_on_page_{};
  std::vector<WrongStep> wrong_;  // the wrong steps of every page played
};

// The pages of one group: every step judged against the page as it shows, each page's wrong
// steps printed with the table of faults; the test fails where the wrong steps differ from the
// list of those known. The reader starts once in a program: one group a process.
TEST_P(WebCorpusOnThePhone, EveryStepOnEveryPageSaysWhatThePageShowsOnceInOrderWithItsKind) {
  const PageGroup& group = GetParam();
  std::string problem;
  std::vector<Page> pages = read_pages(phone_test::source_file("tests/system/web_corpus_pages.txt"), problem);
  ASSERT_EQ(problem, "");
  const std::vector<WrongStep> listed =
      read_wrong_steps(phone_test::source_file("tests/system/web_corpus_known_wrong.txt"), problem);
  ASSERT_EQ(problem, "") << "web_corpus_known_wrong.txt";
  std::vector<std::pair<std::string, Tally>> rows;
  std::set<std::string> played;
  Tally total;
  for (const Page& page : pages) {
    if (!chosen(page, group)) continue;
    SCOPED_TRACE(page.path);
    Tally tally;
    size_t first_wrong = wrong_.size();
    std::string trouble = play_page(page, tally, static_cast<int>(&page - pages.data()));
    if (!trouble.empty()) ADD_FAILURE() << page.path << ":\n" << trouble;
    played.insert(page.path);
    rows.push_back({page.path, tally});
    total.add(tally);
    // Each page's row and wrong steps as soon as it is played, so that a run cut short still
    // gives them.
    std::cout << "web corpus row: " << fault_table({{page.path, tally}}).substr(fault_table({}).size());
    for (size_t at = first_wrong; at < wrong_.size(); ++at) std::cout << "  wrong: " << list_line(wrong_[at]) << "\n";
    std::cout << std::flush;
    if (!wait_for_browser_closed(0)) {
      ASSERT_TRUE(close()) << "the browser stayed open";
    }
  }
  EXPECT_FALSE(played.empty()) << "no page of the group chosen";
  EXPECT_EQ(differences(listed, wrong_, played), "")
      << "the wrong steps differ from web_corpus_known_wrong.txt; after a mend, or to take a new fault in, write "
         "the list anew with tools/web_corpus.sh";

  rows.push_back({"all pages", total});
  std::string table = fault_table(rows);
  std::vector<std::pair<std::string, Tally>> by_move;
  for (size_t move = 0; move < moves_.size(); ++move) by_move.push_back({move_names[move], moves_[move]});
  std::string moves_table = fault_table(by_move);
  moves_table.replace(0, std::string("| page").size(), "| move");
  std::cout << "\nJudged steps per page and fault:\n" << table << "\nPer move:\n" << moves_table << std::flush;
  if (const char* folder = std::getenv("WEB_CORPUS_OUT"); folder != nullptr && *folder != 0) {
    size_t index = 0;
    while (index < page_groups().size() && page_groups()[index].name != std::string(group.name)) ++index;
    std::filesystem::create_directories(folder);
    std::string number = std::to_string(index + 1);
    std::string stem = std::string(folder) + "/" + std::string(2 - std::min<size_t>(number.size(), 2), '0') + number +
                       "_" + group.name;
    std::ofstream(stem + "_table.md") << table << "\n" << moves_table;
    std::ofstream(stem + "_wrong.txt") << list_text(wrong_, listed);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, WebCorpusOnThePhone, testing::ValuesIn(page_groups()),
                         [](const testing::TestParamInfo<PageGroup>& info) { return std::string(info.param.name); });

}  // namespace
