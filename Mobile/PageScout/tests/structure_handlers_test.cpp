// The structural moves and the list and select-box queries through the page channel, on a test
// browser showing the host's documents: where the cursor lands and what the reader is told.
#include <host/html_switches.h>

#include "browser_page_fixture.h"
#include "element_table.h"
#include "page_structure.h"

using host::HtmlFlavour;

namespace {

using page_test::narrow;
using page_test::REFUSED;

// Headings, paragraphs, two tables (the first with a paragraph in a cell and a table nested in
// its last row) and nested lists.
const char structured_page[] =
    "<body><h1>Title</h1><p><b>Bold</b> intro</p>"
    "<table id=t1><tr><th>Name</th><th>Age</th></tr><tr><td>Ann</td><td>30</td></tr>"
    "<tr><td>Bob</td><td><p>cell para</p></td></tr>"
    "<tr><td>Cy</td><td><table><tr><td>nested</td></tr></table></td></tr></table>"
    "<p>Between</p><h2>Lists <span>sub <a href=x.htm>x</a> more</span></h2><div><span>div span</span></div>"
    "<ol start=5><li>five</li><li>six<ul><li>inner one</li><li>inner two</li></ul></li><li>seven</li></ol>"
    "<p>After list</p><ul><li>u1</li><li>u2</li></ul>"
    "<table id=t2><tr><td>t2a</td></tr><tr><td>t2b</td></tr></table><div>End</div></body>";

struct MoveCase {
  DWORD command;
  const char16_t* from;
  const char* lands_on;
  const char* why;
};

class StructureHandlersTest : public page_test::BrowserPageTest {
 protected:
  // Puts the cursor on the first record with that text.
  void go_to_text(const std::u16string& text) {
    const auto& records = documentState->model().elements();
    for (size_t i = 0; i < records.size(); ++i)
      if (records[i]->text == text) {
        ASSERT_TRUE(documentState->move_to_index(static_cast<LONG>(i)));
        return;
      }
    FAIL() << "no record " << narrow(text);
  }
  void go_to_select() {
    const auto& records = documentState->model().elements();
    for (size_t i = 0; i < records.size(); ++i)
      if (records[i]->tagId == TAG_SELECT) {
        ASSERT_TRUE(documentState->move_to_index(static_cast<LONG>(i)));
        return;
      }
    FAIL() << "no select record";
  }
  // The current record's element in the flavour in use.
  IUnknown* select_element() {
    const ElementRecord* record = documentState->model().current();
    return mshtmlFlavour ? static_cast<IUnknown*>(record->htmlElement.get())
                         : static_cast<IUnknown*>(record->compactElement.get());
  }
  // An element of the page of either flavour by its id.
  ComRef<IUnknown> element_by_id(const char16_t* id) {
    if (mshtmlFlavour) return query<IUnknown>(element(id).get(), IID_IUnknown);
    ComRef<ICompactDocument> compact = query<ICompactDocument>(page.get(), IID_ICompactDocument);
    ComRef<ICompactCollection> all;
    if (!compact || FAILED(compact->get_all(all.out()))) return {};
    LONG length = 0;
    all->get_length(&length);
    for (LONG i = 0; i < length; ++i) {
      VARIANT name{}, index{};
      name.vt = VT_I4;
      name.lVal = i;
      index.vt = VT_I4;
      ComRef<IDispatch> item;
      if (FAILED(all->item(name, index, item.out()))) continue;
      ComRef<ICompactElement> candidate = query<ICompactElement>(item.get(), IID_ICompactElement);
      if (candidate && read_text(candidate.get(), &ICompactElement::get_id) == id)
        return query<IUnknown>(candidate.get(), IID_IUnknown);
    }
    return {};
  }
  std::string current_text() {
    std::u16string text;
    return documentState->text(text) ? narrow(text) : "<none>";
  }
  // The text of the record the move leaves the cursor on; "<refused>" when it is refused.
  std::string after_move(DWORD command, const std::u16string& from) {
    go_to_text(from);
    LONG reply = answer(command);
    if (reply == REFUSED) return "<refused>";
    EXPECT_EQ(0, reply) << "a move answers done without data";
    return current_text();
  }
  void expect_moves(const std::vector<MoveCase>& cases) {
    for (const MoveCase& c : cases) {
      SCOPED_TRACE(std::to_string(c.command) + " from " + narrow(c.from) + ": " + c.why);
      EXPECT_EQ(c.lands_on, after_move(c.command, c.from));
    }
  }
  LONG answer_on(DWORD command, const std::u16string& from) {
    go_to_text(from);
    return answer(command);
  }
};

TEST_F(StructureHandlersTest, BlockMovesStopAtHeadingsParagraphsAndNewTablesOrLists) {
  load(structured_page);
  std::vector<MoveCase> cases = {
      {PAGE_CMD_NEXT_BLOCK, u"Title", "Bold", "a bold word that opens a paragraph"},
      {PAGE_CMD_NEXT_BLOCK, u"Bold", "Name", "not the paragraph's later text, but the table after it"},
      {PAGE_CMD_NEXT_BLOCK, u"Ann", "cell para", "a paragraph inside the table that holds the cursor"},
      {PAGE_CMD_NEXT_BLOCK, u"Cy", "Between", "a table nested in the start's table is not new"},
      {PAGE_CMD_NEXT_BLOCK, u"Between", "Lists", "a heading"},
      {PAGE_CMD_NEXT_BLOCK, u"Lists", "sub", "a span's first text directly inside a heading"},
      {PAGE_CMD_NEXT_BLOCK, u"x", "five", "neither the span's later text nor a span in a div"},
      {PAGE_CMD_NEXT_BLOCK, u"After list", "u1", "a following list"},
      {PAGE_CMD_NEXT_BLOCK, u"u2", "t2a", "a following table"},
      {PAGE_CMD_NEXT_BLOCK, u"End", "End", "nothing after: stays"},
      {PAGE_CMD_PREVIOUS_BLOCK, u"End", "t2a", "from plain text after a table: the table's first record"},
      {PAGE_CMD_PREVIOUS_BLOCK, u"Between", "Name", "the first record of the table before"},
      {PAGE_CMD_PREVIOUS_BLOCK, u"Cy", "cell para", "a paragraph inside the table that holds the cursor"},
      {PAGE_CMD_PREVIOUS_BLOCK, u"five", "sub", "the span's first text in the heading before"},
      {PAGE_CMD_PREVIOUS_BLOCK, u"Name", "Bold", "the paragraph before the table"},
      {PAGE_CMD_PREVIOUS_BLOCK, u"Title", "Title", "nothing before: stays"},
  };
  expect_moves(cases);
}

TEST_F(StructureHandlersTest, PreviousBlockFromTextAfterATableThatBeginsThePageLandsOnItsFirstRecord) {
  load("<body><table><tr><td>first</td></tr><tr><td>last</td></tr></table><div>after</div></body>");
  EXPECT_EQ("first", after_move(PAGE_CMD_PREVIOUS_BLOCK, u"after"));
}

TEST_F(StructureHandlersTest, ItemMovesStepThroughRowsAndItemsAndWrapAround) {
  load(structured_page);
  std::vector<MoveCase> cases = {
      {PAGE_CMD_NEXT_ITEM, u"Name", "Ann", "the next row"},
      {PAGE_CMD_NEXT_ITEM, u"Ann", "Bob", "the next row"},
      {PAGE_CMD_NEXT_ITEM, u"Cy", "Name", "from the last row to the table's first record"},
      {PAGE_CMD_PREVIOUS_ITEM, u"Bob", "Ann", "the previous row's first record"},
      {PAGE_CMD_PREVIOUS_ITEM, u"Name", "Cy", "from the first row to the last row's first record"},
      {PAGE_CMD_NEXT_ITEM, u"five", "six", "the next item"},
      {PAGE_CMD_NEXT_ITEM, u"seven", "five", "from the last item to the list's first record"},
      {PAGE_CMD_NEXT_ITEM, u"u2", "u1", "from the last item to the list's first record"},
      {PAGE_CMD_NEXT_ITEM, u"inner one", "inner two", "an item of a nested list"},
      {PAGE_CMD_PREVIOUS_ITEM, u"u2", "u1", "the previous item"},
      {PAGE_CMD_PREVIOUS_ITEM, u"u1", "u2", "from the first item after text to the last item"},
      {PAGE_CMD_PREVIOUS_ITEM, u"five", "seven", "the last item also past a list nested before it"},
      {PAGE_CMD_PREVIOUS_ITEM, u"seven", "six", "the previous item past its nested list"},
      {PAGE_CMD_NEXT_ITEM, u"intro", "Name", "outside lists and tables: the next record in a cell"},
      {PAGE_CMD_NEXT_ITEM, u"After list", "u1", "outside lists and tables: the next record in an item"},
      {PAGE_CMD_PREVIOUS_ITEM, u"End", "t2b", "outside: the start of the row before"},
      {PAGE_CMD_PREVIOUS_ITEM, u"After list", "seven", "outside: the start of the item before"},
      {PAGE_CMD_NEXT_ITEM, u"End", "End", "nothing after: stays"},
      {PAGE_CMD_PREVIOUS_ITEM, u"Title", "Title", "nothing before: stays"},
      {PAGE_CMD_PREVIOUS_ITEM, u"intro", "intro", "no item or cell before: stays"},
  };
  expect_moves(cases);
}

TEST_F(StructureHandlersTest, ListLevelCountsTheItemsAboveTheItemsList) {
  load(structured_page);
  EXPECT_EQ(0, answer_on(PAGE_CMD_LIST_LEVEL, u"five"));
  EXPECT_EQ(1, answer_on(PAGE_CMD_LIST_LEVEL, u"inner two"));
  EXPECT_EQ(0, answer_on(PAGE_CMD_LIST_LEVEL, u"u1"));
  EXPECT_EQ(REFUSED, answer_on(PAGE_CMD_LIST_LEVEL, u"intro")) << "not an item";
}

TEST_F(StructureHandlersTest, ItemNumberCountsFromTheListsStart) {
  struct Case {
    const char* html;
    const char16_t* on;
    LONG number;
  };
  const Case cases[] = {
      {"<ol start=5><li>a</li><li>b</li><li>c</li></ol>", u"c", 7},
      {"<ol><li>a</li><li>b</li></ol>", u"a", 1},
      {"<ol start=3><li>a</li><li><b>bold</b> b</li></ol>", u"bold", 4},
      {"<ul><li>a</li><li>b</li></ul>", u"b", REFUSED},
      {"<ol type=\"\"><li>a</li></ol>", u"a", REFUSED},
      {"<ol type=\"\"><li type=i>a</li></ol>", u"a", 1},
      {"<p>plain</p>", u"plain", REFUSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    load(std::string("<body>") + c.html + "</body>");
    EXPECT_EQ(c.number, answer_on(PAGE_CMD_ITEM_NUMBER, c.on));
  }
}

// The walk gives a select box a record of its own only while it is empty: the options are
// moved into it after the read.
const char select_page[] =
    "<body><p>Pick</p><form><select id=s size=3></select></form>"
    "<div><select><option id=o1>a</option><option id=o2>b</option></select></div></body>";

TEST_F(StructureHandlersTest, SelectSizeAndOptionCountAnswerOnASelectInBothFlavours) {
  for (HtmlFlavour flavour : {HtmlFlavour::mshtml, HtmlFlavour::compact}) {
    SCOPED_TRACE(flavour == HtmlFlavour::mshtml ? "mshtml" : "compact");
    mshtmlFlavour = false;
    load(select_page, flavour);
    go_to_select();
    EXPECT_EQ(3, answer(PAGE_CMD_SELECT_SIZE));
    EXPECT_EQ(0, answer(PAGE_CMD_OPTION_COUNT));
    IUnknown* select = select_element();
    for (const char16_t* option : {u"o1", u"o2"})
      ASSERT_TRUE(host::move_html_element(element_by_id(option).get(), select, 9));
    EXPECT_EQ(2, answer(PAGE_CMD_OPTION_COUNT));
    go_to_text(u"Pick");
    EXPECT_EQ(REFUSED, answer(PAGE_CMD_SELECT_SIZE)) << "not a select";
    EXPECT_EQ(REFUSED, answer(PAGE_CMD_OPTION_COUNT)) << "not a select";
  }
}

TEST_F(StructureHandlersTest, TheCompactFlavourRefusesListQueriesAndItemMovesAndKeepsTheCursorOnBlockMoves) {
  load("<body><h1>Head</h1><ol><li>one</li><li>two</li></ol><p>para</p></body>", HtmlFlavour::compact);
  ASSERT_TRUE(documentState->move_to_index(1));
  std::u16string text;
  ASSERT_TRUE(documentState->text(text));
  ASSERT_EQ(u"one", text);
  for (DWORD command : {PAGE_CMD_LIST_LEVEL, PAGE_CMD_ITEM_NUMBER, PAGE_CMD_NEXT_ITEM, PAGE_CMD_PREVIOUS_ITEM})
    EXPECT_EQ(REFUSED, answer(command)) << command;
  for (DWORD command : {PAGE_CMD_NEXT_BLOCK, PAGE_CMD_PREVIOUS_BLOCK}) {
    EXPECT_EQ(0, answer(command)) << command;
    EXPECT_EQ("one", current_text()) << command;
  }
}

TEST_F(StructureHandlersTest, AMoveBudgetAllowsAsManyMovesAsThePageHasRecords) {
  load(structured_page);
  size_t records = documentState->model().elements().size();
  MoveBudget budget(*documentState);
  for (size_t i = 0; i < records; ++i) ASSERT_TRUE(budget.spend()) << i;
  EXPECT_FALSE(budget.spend());
}

TEST_F(StructureHandlersTest, MovesOnAPageWhoseDomChangedAfterTheReadEndOnARecordAndAnswer) {
  const DWORD moves[] = {PAGE_CMD_NEXT_BLOCK, PAGE_CMD_PREVIOUS_BLOCK, PAGE_CMD_NEXT_ITEM, PAGE_CMD_PREVIOUS_ITEM};
  const char16_t* starts[] = {u"Title", u"Ann", u"Cy", u"nested", u"six", u"inner one", u"seven", u"u2", u"End"};
  const char* changes[] = {"the first table removed", "the second table moved into the first"};
  for (const char* change : changes) {
    load(structured_page);
    if (change == changes[0]) ASSERT_TRUE(host::remove_html_element(element(u"t1").get()));
    else ASSERT_TRUE(host::move_html_element(element(u"t2").get(), element(u"t1").get(), 0));
    size_t records = documentState->model().elements().size();
    for (const char16_t* start : starts)
      for (DWORD command : moves) {
        SCOPED_TRACE(std::string(change) + ": " + std::to_string(command) + " from " + narrow(start));
        go_to_text(start);
        EXPECT_EQ(0, answer(command));
        LONG sequence = current_sequence();
        EXPECT_TRUE(sequence >= 0 && static_cast<size_t>(sequence) < records);
      }
  }
}


TEST_F(StructureHandlersTest, FailingDomCallsLeaveTheirPartEmptyAndNeverFailAMove) {
  load(structured_page);
  host::fail_html_member("IHTMLTableRow", "get_rowIndex");
  EXPECT_EQ("Name", after_move(PAGE_CMD_NEXT_ITEM, u"Name")) << "no row anywhere: nothing found";
  EXPECT_EQ("six", after_move(PAGE_CMD_NEXT_ITEM, u"five")) << "lists do not need rows";
  host::fail_html_member("IHTMLLIElement", "get_type");
  load("<body><ol start=3><li>a</li><li><b>bold</b> b</li></ol></body>");
  EXPECT_EQ(REFUSED, answer_on(PAGE_CMD_ITEM_NUMBER, u"a")) << "the item's type cannot be read";
  EXPECT_EQ(4, answer_on(PAGE_CMD_ITEM_NUMBER, u"bold")) << "inside an item the type is not read";
  host::clear_html_member_failures();
}

TEST_F(StructureHandlersTest, FirstTextLeafIsTheFirstChildlessElementWithTextDepthFirst) {
  load("<body><div id=empty><p></p></div>"
       "<div id=deep><p></p><span><b id=b>x</b></span><i>y</i></div><h1 id=head>Head</h1>"
       "<table id=table><tr><td><br></td><td id=cell>c</td></tr></table></body>");
  struct Case {
    const char16_t* of;
    const char16_t* leaf;  // null: none
  };
  const Case cases[] = {{u"deep", u"b"}, {u"head", u"head"}, {u"table", u"cell"}, {u"empty", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.of));
    ComRef<IHTMLElement> leaf = first_text_leaf(element(c.of).get());
    if (c.leaf == nullptr) EXPECT_FALSE(leaf);
    else EXPECT_TRUE(same_element(element(c.leaf).get(), leaf.get()));
  }
}

}  // namespace
