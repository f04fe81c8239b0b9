// The corpus of pages made from real sites' markup (data/Web, their shown elements in
// web_corpus_pages.txt) played on the booted phone, each step judged against the page as it
// shows: the opening (the title, then the first shown text), the reading cursor, Down through
// the page, the next and previous link or control, the next heading and the elements list.
// Every move says something, in page order, once, whole, with the element's kind, and nothing
// hidden. The test prints a table of the judged and wrong steps per page and per fault;
// WEB_CORPUS_TABLE=<file> writes it to a file too, WEB_CORPUS_PAGES=<path>,<path> plays only the
// pages whose path begins with one of them.
#include "web_pages_on_the_phone.h"
#include "web_corpus_judge.h"

#include <host/browser_switches.h>

#include <cstdlib>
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

bool chosen(const Page& page) {
  const char* only = std::getenv("WEB_CORPUS_PAGES");
  if (only == nullptr || *only == 0) return true;
  std::istringstream in(only);
  for (std::string prefix; std::getline(in, prefix, ',');)
    if (!prefix.empty() && page.path.starts_with(prefix)) return true;
  return false;
}

HWND elements_list_dialog() { return FindWindowW(nullptr, u"Elements list"); }

class WebCorpusOnThePhone : public phone_test::ReaderWithWebPages {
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

  // Judges a move, tallies it and keeps a wrong step for the page's message.
  void judged(const Page& page, Move move, const std::vector<std::string>& lines, Place& place, Tally& tally,
              std::string& wrong) {
    Verdict verdict = move == Move::opening ? judge_opening(page, lines) : judge_move(page, move, lines, place);
    tally.add(verdict);
    moves_[static_cast<int>(move)].add(verdict);
    if (!verdict.faults.empty())
      wrong += std::string("  ") + move_names[static_cast<int>(move)] + ": said " + shown(lines) + ": " +
               faults_named(verdict.faults) + " (" + verdict.note + ")\n";
  }

  // Plays every step on the page; the steps judged wrong, a line each.
  std::string play_page(const Page& page, Tally& tally) {
    std::string wrong;
    Place place;
    judged(page, Move::opening, open(page), place, tally, wrong);

    // The reading cursor, and Down to the page's end or for DOWNS elements.
    std::vector<std::string> lines = keys({"key home", "key enter"});
    if (lines.empty() || lines[0] != "reading cursor") wrong += "  the reading cursor not taken: " + shown(lines) + "\n";
    judged(page, Move::reading_cursor, lines, place, tally, wrong);
    for (int down = 0; down < DOWNS; ++down) {
      bool at_end = true;
      for (int j = place.at + 1; j < static_cast<int>(page.elements.size()); ++j)
        if (!page.elements[j].optional()) at_end = false;
      lines = after("key down");
      judged(page, Move::down, lines, place, tally, wrong);
      if (at_end) break;
    }
    if (!close()) return wrong + "  Back did not close the browser\n";

    // From the top again: links and controls, back, and headings.
    // The reading cursor again, where the reader is taken from what it says (not judged twice).
    open(page);
    place = {};
    judge_move(page, Move::reading_cursor, keys({"key home", "key enter"}), place);
    for (int move = 0; move < NEXT_LINKS; ++move)
      judged(page, Move::next_link, keys({"key home", "key right"}), place, tally, wrong);
    for (int move = 0; move < PREVIOUS_LINKS; ++move)
      judged(page, Move::previous_link, keys({"key home", "key left"}), place, tally, wrong);
    for (int move = 0; move < NEXT_HEADINGS; ++move)
      judged(page, Move::next_heading, keys({"key home", "key up", "key down"}), place, tally, wrong);

    // The elements list from its first item.
    Place listed;
    judged(page, Move::list_item, keys({"key home", "key softright"}), listed, tally, wrong);
    if (elements_list_dialog() != nullptr) {
      for (int item = 1; item < LIST_ITEMS; ++item) judged(page, Move::list_item, after("key down"), listed, tally, wrong);
      after("key back");
      if (!wait_until([] { return elements_list_dialog() == nullptr; }, 3000)) wrong += "  the elements list stayed open\n";
    } else {
      wrong += "  no elements list\n";
    }
    if (!close()) wrong += "  Back did not close the browser\n";
    return wrong;
  }

  std::array<Tally, 7> moves_{};
};

// Each page of the corpus: every step judged against the page as it shows; the table of faults
// printed. The reader starts once in a program: one test.
TEST_F(WebCorpusOnThePhone, EveryStepOnEveryPageSaysWhatThePageShowsOnceInOrderWithItsKind) {
  std::string problem;
  std::vector<Page> pages = read_pages(phone_test::source_file("tests/system/web_corpus_pages.txt"), problem);
  ASSERT_EQ(problem, "");
  std::vector<std::pair<std::string, Tally>> rows;
  Tally total;
  for (const Page& page : pages) {
    if (!chosen(page)) continue;
    SCOPED_TRACE(page.path);
    Tally tally;
    std::string wrong = play_page(page, tally);
    if (!wrong.empty()) ADD_FAILURE() << page.path << ": " << tally.wrong << " of " << tally.judged << " steps wrong\n" << wrong;
    rows.push_back({page.path, tally});
    total.add(tally);
    // Each page's row as soon as it is played, so that a run cut short still gives its rows.
    std::cout << "web corpus row: " << fault_table({{page.path, tally}}).substr(fault_table({}).size()) << std::flush;
    if (!wait_for_browser_closed(0)) {
      ASSERT_TRUE(close()) << "the browser stayed open";
    }
  }
  rows.push_back({"all pages", total});
  std::string table = fault_table(rows);
  std::vector<std::pair<std::string, Tally>> by_move;
  for (size_t move = 0; move < moves_.size(); ++move) by_move.push_back({move_names[move], moves_[move]});
  std::string moves_table = fault_table(by_move);
  moves_table.replace(0, std::string("| page").size(), "| move");
  std::cout << "\nJudged steps per page and fault:\n" << table << "\nPer move:\n" << moves_table << std::flush;
  if (const char* file = std::getenv("WEB_CORPUS_TABLE"); file != nullptr && *file != 0)
    std::ofstream(file) << table << "\n" << moves_table;
}

}  // namespace
