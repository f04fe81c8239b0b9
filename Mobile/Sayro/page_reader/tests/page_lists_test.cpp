// The page reader's lists for the elements list and its announcement of a completed page,
// against a scripted page server over the real page channel: which records each list holds, in
// page order with their texts and places, the server's cursor back where it was, choosing an
// element, and where the announcement leaves the cursor.
#include "page_reader_fixture.h"

#include <algorithm>

#include "heap_strings.h"
#include "focus_info.h"
#include "list_element.h"
#include "qvl_mem.h"
#include "utterance.h"

namespace page_reader_test {
namespace {

constexpr DWORD TAG_P = 64;  // a tag the lists pass over

Answers heading(std::u16string words) {
  return element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(words)}, {HEADING_MARK, {}}});
}
Answers plain(std::u16string words) { return element(PAGE_TEXT_BLOCK, 0, {{PAGE_CMD_ELEMENT_TEXT, text(words)}}); }
Answers input(const std::u16string& type, Answers more = {}) {
  more[PAGE_CMD_INPUT_TYPE] = text(type);
  return element(PAGE_ELEMENT, TAG_INPUT, more);
}

struct Listed {
  std::u16string text;
  DWORD value;  // the record's index
  RECT where;
  bool operator==(const Listed& other) const {
    return text == other.text && value == other.value && EqualRect(&where, &other.where);
  }
};

std::ostream& operator<<(std::ostream& out, const Listed& listed) {
  return out << std::string(listed.text.begin(), listed.text.end()) << " #" << listed.value << " at "
             << listed.where.left << "," << listed.where.top;
}

class PageLists : public PageReaderTest {
 protected:
  // A heading as the first record, an empty spacer, a link, an image link, a label and its
  // field, a hidden input, a heading in the middle, a password field without a label before it,
  // a select box, a check box, a button and a paragraph element; each record's index is its
  // position plus 10 and its rectangle its position's row.
  void typical_page() {
    scripted = ScriptedPage{};
    scripted.walks_kinds = true;
    scripted.page[PAGE_CMD_TITLE] = text(u"Town News");
    scripted.page[PAGE_CMD_STATUS] = word(4);
    scripted.elements = {
        heading(u"Town News"),
        plain(u"  "),
        element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_ELEMENT_TEXT, text(u"Weather &amp; more")}}),
        element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_ELEMENT_TEXT, text(u" ")}, {PAGE_CMD_VALUE_TEXT, text(u"Logo")}}),
        plain(u"Name"),
        input(u"text"),
        input(u"hidden"),
        heading(u"Sign in"),
        element(PAGE_ELEMENT, TAG_SELECT, {{PAGE_CMD_VALUE_TEXT, text(u"Red")}}),
        input(u"checkbox", {{PAGE_CMD_VALUE_TEXT, text(u"0")}}),
        input(u"submit", {{PAGE_CMD_VALUE_TEXT, text(u"Go")}}),
        element(PAGE_ELEMENT, TAG_P),
    };
    for (size_t at = 0; at < scripted.elements.size(); ++at) {
      scripted.elements[at][PAGE_CMD_INDEX] = word(static_cast<DWORD>(at + 10));
      scripted.elements[at][PAGE_CMD_RECT] = rect(row(at));
    }
  }
  static RECT row(size_t at) { return {0, static_cast<LONG>(20 * at), 200, static_cast<LONG>(20 * at + 16)}; }

  std::vector<Listed> list_of(PageReader* reader, unsigned long kind) {
    list_element* first = nullptr;
    list_element* last = nullptr;
    reader->create_list(&first, &last, kind);
    std::vector<Listed> made;
    while (first != nullptr) {
      list_element* e = first;
      made.push_back({e->text != nullptr ? std::u16string(e->text) : u"", e->value, {e->left, e->top, e->right, e->bottom}});
      first = static_cast<list_element*>(e->next);
      delete e;
    }
    return made;
  }
};

TEST_F(PageLists, EachListHoldsItsKindsInPageOrderAndTheCursorStaysWhereItWas) {
  typical_page();
  PageReader* reader = make_reader();
  struct Case {
    const char* name;
    unsigned long kind;
    std::vector<Listed> expected;
  } cases[] = {
      {"links, headings and fields together", PAGE_LIST_EVERYTHING,
       {{u"Town News", 10, row(0)}, {u"Weather & more", 12, row(2)}, {u"Logo", 13, row(3)}, {u"Name", 15, row(5)},
        {u"Sign in", 17, row(7)}, {u"Red", 18, row(8)}, {u"", 19, row(9)}, {u"Go", 20, row(10)}}},
      {"the links: an image link by its alternative text", PAGE_LIST_LINKS,
       {{u"Weather & more", 12, row(2)}, {u"Logo", 13, row(3)}}},
      {"the headings, the first record among them", PAGE_LIST_HEADINGS,
       {{u"Town News", 10, row(0)}, {u"Sign in", 17, row(7)}}},
      {"the fields: a field by the text before it, a hidden input left out", PAGE_LIST_FIELDS,
       {{u"Name", 15, row(5)}, {u"Red", 18, row(8)}, {u"", 19, row(9)}, {u"Go", 20, row(10)}}},
      {"a kind the page reader does not make", 5, {}},
      {"kind 0", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripted.cursor = 6;
    EXPECT_EQ(list_of(reader, c.kind), c.expected);
    EXPECT_EQ(scripted.cursor, 6u) << "the cursor back at its place";
  }
  delete reader;
}

// A check box or a radio button is named by the plain text after it, as pages lay them out;
// with no text after it, by the text before it; the walk goes on from the record after it.
TEST_F(PageLists, ACheckBoxOrARadioButtonIsNamedByTheTextAfterIt) {
  typical_page();
  scripted.elements = {
      plain(u"Password"),   input(u"password"), input(u"checkbox"), plain(u"Remember me"),
      plain(u"Edition"),    input(u"radio"),    plain(u"Evening"),  plain(u"Colour"),
      input(u"radio"),      input(u"submit", {{PAGE_CMD_VALUE_TEXT, text(u"Send")}}),
      input(u"checkbox"),   input(u"image", {{PAGE_CMD_ELEMENT_TEXT, text(u"Search")}}),
  };
  for (size_t at = 0; at < scripted.elements.size(); ++at) {
    scripted.elements[at][PAGE_CMD_INDEX] = word(static_cast<DWORD>(at + 10));
    scripted.elements[at][PAGE_CMD_RECT] = rect(row(at));
  }
  PageReader* reader = make_reader();
  scripted.cursor = 3;
  EXPECT_EQ(list_of(reader, PAGE_LIST_FIELDS),
            (std::vector<Listed>{{u"Password", 11, row(1)},
                                 {u"Remember me", 12, row(2)},
                                 {u"Evening", 15, row(5)},
                                 {u"Colour", 18, row(8)},
                                 {u"Send", 19, row(9)},
                                 {u"", 20, row(10)},
                                 {u"Search", 21, row(11)}}));
  EXPECT_EQ(scripted.cursor, 3u) << "the cursor back at its place";
  delete reader;
}

TEST_F(PageLists, APageWithNoneOfAKindGivesAnEmptyListAndAServerWithoutAMarkGivesNone) {
  typical_page();
  scripted.elements = {plain(u"Only text"), element(PAGE_ELEMENT, TAG_P)};
  PageReader* reader = make_reader();
  EXPECT_TRUE(list_of(reader, PAGE_LIST_EVERYTHING).empty());
  typical_page();
  scripted.walks_kinds = false;  // the mark is refused: the cursor could not be put back
  scripted.commands.clear();
  EXPECT_TRUE(list_of(reader, PAGE_LIST_LINKS).empty());
  EXPECT_EQ(scripted.commands, std::vector<DWORD>{PAGE_CMD_MARK});
  delete reader;
}

// A field, a check box and a select box are named by their whole label as the server records
// it (the label element, its for, aria-label), not by a word of the text around them; a button
// element without a value by its text; an anchor with nothing to say (no text, no image, no
// address) is no link of the list, which therefore opens on the first element a user can hear.
TEST_F(PageLists, AControlIsNamedByItsWholeLabelAndAnEmptyAnchorIsLeftOut) {
  typical_page();
  scripted.elements = {
      element(PAGE_ELEMENT, TAG_A),
      element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_ELEMENT_TEXT, text(u"Home")}}),
      element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_HREF, text(u"/top")}}),
      plain(u"Your"),
      input(u"text", {{PAGE_CMD_ELEMENT_TEXT, text(u"Your full name")}}),
      input(u"checkbox", {{PAGE_CMD_VALUE_TEXT, text(u"0")}, {PAGE_CMD_ELEMENT_TEXT, text(u"Keep me signed in")}}),
      plain(u"Keep"),
      element(PAGE_ELEMENT, TAG_SELECT,
              {{PAGE_CMD_VALUE_TEXT, text(u"UTC+1")}, {PAGE_CMD_ELEMENT_TEXT, text(u"Time zone")}}),
      element(PAGE_ELEMENT, TAG_BUTTON, {{PAGE_CMD_ELEMENT_TEXT, text(u"Open the menu")}}),
  };
  for (size_t at = 0; at < scripted.elements.size(); ++at) {
    scripted.elements[at][PAGE_CMD_INDEX] = word(static_cast<DWORD>(at + 10));
    scripted.elements[at][PAGE_CMD_RECT] = rect(row(at));
  }
  PageReader* reader = make_reader();
  EXPECT_EQ(list_of(reader, PAGE_LIST_EVERYTHING),
            (std::vector<Listed>{{u"Home", 11, row(1)},
                                 {u"/top", 12, row(2)},
                                 {u"Your full name", 14, row(4)},
                                 {u"Keep me signed in", 15, row(5)},
                                 {u"Time zone", 17, row(7)},
                                 {u"Open the menu", 18, row(8)}}));
  delete reader;
}

TEST_F(PageLists, TheListsAreOfferedByIdAndChoosingOneMovesTheCursorToItsRecord) {
  typical_page();
  PageReader* reader = make_reader();
  EXPECT_EQ(reader->list_capabilities(), static_cast<int>(PAGE_LIST_CAPABILITIES));
  for (unsigned long id : {0ul, 5ul, 17ul}) EXPECT_EQ(reader->list_id(id), 0u) << id;
  for (unsigned long id = PAGE_LIST_EVERYTHING; id <= PAGE_LIST_FIELDS; ++id) EXPECT_EQ(reader->list_id(id), id);

  List2* head = nullptr;
  List2* tail = nullptr;
  auto* sign_in = new list_element(u"Sign in", nullptr, 0, 0, 17, 0, 0, 1, 1, &head, &tail);
  auto* gone = new list_element(u"Gone", nullptr, 0, 1, 99, 0, 0, 1, 1, &head, &tail);
  scripted.cursor = 2;
  EXPECT_EQ(reader->select_list_item(sign_in, LIST_ACTION_MOVE, PAGE_LIST_HEADINGS), 1);
  EXPECT_EQ(scripted.cursor, 7u);
  EXPECT_EQ(reader->select_list_item(sign_in, LIST_ACTION_RIGHT_CLICK, PAGE_LIST_HEADINGS), 0) << "no right click";
  EXPECT_EQ(reader->select_list_item(gone, LIST_ACTION_MOVE, PAGE_LIST_HEADINGS), 0) << "no such record";
  EXPECT_EQ(reader->select_list_item(nullptr, LIST_ACTION_MOVE, PAGE_LIST_HEADINGS), 0);
  delete sign_in;
  delete gone;

  WCHAR* title = nullptr;
  ASSERT_EQ(reader->get_list_title(reinterpret_cast<wchar_t**>(&title)), 1);
  EXPECT_EQ(std::u16string(title), u"Town News");
  DeleteString(&title);
  scripted.page[PAGE_CMD_TITLE] = text(u"   ");
  EXPECT_EQ(reader->get_list_title(reinterpret_cast<wchar_t**>(&title)), 0) << "a blank title names nothing";
  EXPECT_EQ(title, nullptr);
  delete reader;
}

// Left Click, the list's Enter, reaches the element and activates it as the page keys' Enter does:
// a link is followed, and its new page says itself (the list says nothing of it); a field, a
// check box or a button is activated and said by the list; a heading, which nothing activates,
// is reached as by Route.
TEST_F(PageLists, LeftClickReachesTheElementAndActivatesIt) {
  struct Case {
    const char* name;
    DWORD value;          // the element's index
    bool activates;       // the server answers the activation
    int answer;
  } cases[] = {
      {"a link: followed, says itself", 12, true, LIST_ITEM_SAYS_ITSELF},
      {"a text field: takes the focus", 15, true, 1},
      {"a check box", 19, true, 1},
      {"a button", 20, true, 1},
      {"a heading: nothing activates it, it is reached", 17, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    typical_page();
    if (c.activates) scripted.elements[c.value - 10][PAGE_CMD_ACTIVATE] = {};
    PageReader* reader = make_reader();
    List2* head = nullptr;
    List2* tail = nullptr;
    auto* chosen = new list_element(u"chosen", nullptr, 0, 0, c.value, 0, 0, 1, 1, &head, &tail);
    scripted.cursor = 1;
    scripted.commands.clear();
    EXPECT_EQ(reader->select_list_item(chosen, LIST_ACTION_LEFT_CLICK, PAGE_LIST_EVERYTHING), c.answer);
    EXPECT_EQ(scripted.cursor, c.value - 10) << "the server's cursor on the element";
    EXPECT_EQ(std::count(scripted.commands.begin(), scripted.commands.end(), PAGE_CMD_ACTIVATE), 1)
        << "activated once, on the element";
    scripted.commands.clear();
    EXPECT_EQ(reader->select_list_item(chosen, LIST_ACTION_MOVE, PAGE_LIST_EVERYTHING), 1);
    EXPECT_EQ(std::count(scripted.commands.begin(), scripted.commands.end(), PAGE_CMD_ACTIVATE), 0)
        << "Route only moves";
    delete chosen;
    delete reader;
  }
}

// ---- The announcement of a completed page ----

TEST_F(PageLists, TheFirstElementWithTextIsFoundFromTheCursorWhichStaysWhereItWas) {
  struct Case {
    const char* name;
    std::vector<Answers> elements;
    std::u16string first;  // empty: none
    DWORD index;
  } cases[] = {
      {"blank text and a spacer image are passed over",
       {plain(u" \u00A0"), element(PAGE_ELEMENT, TAG_IMG), plain(u"Rain")}, u"Rain", 2},
      {"an option's text is no text of the page",
       {element(PAGE_TEXT_BLOCK, TAG_OPTION, {{PAGE_CMD_ELEMENT_TEXT, text(u"Red")}}), plain(u"Rain")}, u"Rain", 1},
      {"an image link by its alternative text",
       {element(PAGE_ELEMENT, TAG_A, {{PAGE_CMD_ELEMENT_TEXT, text(u"")}, {PAGE_CMD_VALUE_TEXT, text(u"Home")}}),
        plain(u"Rain")}, u"Home", 0},
      {"an image with its alternative text as a text block",
       {element(PAGE_TEXT_BLOCK, TAG_IMG, {{PAGE_CMD_ELEMENT_TEXT, text(u"")}, {PAGE_CMD_VALUE_TEXT, text(u"Logo")}})},
       u"Logo", 0},
      {"a button by its caption", {element(PAGE_ELEMENT, TAG_P), input(u"submit", {{PAGE_CMD_VALUE_TEXT, text(u"Go")}})},
       u"Go", 1},
      {"an image button by its alternative text",
       {element(PAGE_ELEMENT, TAG_P), input(u"image", {{PAGE_CMD_ELEMENT_TEXT, text(u"Sign in")}})}, u"Sign in", 1},
      {"a text field shows no text of its own", {input(u"text", {{PAGE_CMD_VALUE_TEXT, text(u"typed")}}), plain(u"Rain")},
       u"Rain", 1},
      {"entities are replaced", {plain(u"Caf&eacute;")}, u"Caf\u00E9", 0},
      {"a page without text", {element(PAGE_ELEMENT, TAG_P), plain(u""), element(PAGE_ELEMENT, TAG_P)}, u"", PAGE_NO_ELEMENT},
  };
  PageReader* reader = make_reader();  // the channel open
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripted = ScriptedPage{};
    scripted.elements = c.elements;
    for (size_t at = 0; at < scripted.elements.size(); ++at) scripted.elements[at][PAGE_CMD_INDEX] = word(static_cast<DWORD>(at));
    scripted.cursor = 0;
    DWORD index = 0;
    WCHAR* found = first_text(&index);
    EXPECT_EQ(std::u16string(found != nullptr ? found : u""), c.first);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(scripted.cursor, 0u) << "the cursor back where it was";
    qvl_delete(found);
  }
  delete reader;
}

// A page at its view's first registration (no status asked, which would move the cursor): the title goes into the focus
// announcement's utterance, before its item. A completed page's event: what the focus
// announcement said of the page is not said again, and what the event said is not said by the
// focus announcement after it.
TEST_F(PageLists, TheTitleAndTheFirstElementAreSaidOnceWhicheverAnnouncementComesFirst) {
  typical_page();
  scripted.cursor = 0;
  PageReader* reader = make_reader();
  EXPECT_EQ(scripted.cursor, 0u);
  EXPECT_TRUE(page_reader_state.title_pending);
  EXPECT_EQ(reader->element_index, 10u);
  UString utterance;
  EXPECT_EQ(reader->announce_position(&utterance, nullptr), 0u) << "the item is the focus announcement's";
  WCHAR* said = utterance.plain_text(' ');
  EXPECT_EQ(std::u16string(said != nullptr ? said : u""), u"Town News ");
  DeleteString(&said);
  EXPECT_FALSE(page_reader_state.title_pending);
  EXPECT_EQ(page_reader_state.said_index, 10u);

  scripted.cursor = 5;
  PageReader* copy = static_cast<PageReader*>(reader->create_copy(reader->area, 0, &cursors));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(scripted.cursor, 5u) << "a registration for the same view announces nothing";
  EXPECT_FALSE(page_reader_state.title_pending);
  // The events of the page the focus announcement said, posted before it and taken after it
  // (a loaded machine): that page answered them, nothing is asked or said again.
  DWORD said_at = GetTickCount();
  host::clock::advance(5);
  for (LPARAM event : {PAGE_EVENT_NAVIGATION_STARTING, PAGE_EVENT_NAVIGATION_COMPLETE, PAGE_EVENT_TITLE_CHANGED,
                       PAGE_EVENT_DOCUMENT_READ}) {
    scripted.commands.clear();
    take_page_event(event, said_at - 1);
    EXPECT_TRUE(scripted.commands.empty()) << event;
  }
  EXPECT_EQ(page_reader_state.said_index, 10u) << "an old navigation's start forgets nothing";
  DWORD now = GetTickCount();
  for (LPARAM event : {PAGE_EVENT_TITLE_CHANGED, PAGE_EVENT_NAVIGATION_COMPLETE}) {
    scripted.commands.clear();
    take_page_event(event, now);
    EXPECT_TRUE(scripted.commands.empty()) << event;
  }
  scripted.cursor = 0;  // a document read puts the cursor on the first record
  scripted.commands.clear();
  take_page_event(PAGE_EVENT_DOCUMENT_READ, now);
  EXPECT_NE(std::find(scripted.commands.begin(), scripted.commands.end(), DWORD(PAGE_CMD_TITLE)), scripted.commands.end())
      << "the page read again after it was said: its event";
  EXPECT_EQ(scripted.cursor, 0u);
  EXPECT_EQ(page_reader_state.announced_index, PAGE_NO_ELEMENT) << "the focus announcement said the element";

  host::clock::advance(5);
  take_page_event(PAGE_EVENT_NAVIGATION_STARTING, GetTickCount());
  EXPECT_EQ(page_reader_state.said_index, PAGE_NO_ELEMENT);
  scripted.cursor = 0;
  take_page_event(PAGE_EVENT_DOCUMENT_READ, GetTickCount());
  EXPECT_EQ(page_reader_state.announced_index, 10u) << "said by the event";
  EXPECT_EQ(reader->same_control(nullptr, nullptr), 1) << "the element is no news to the focus announcement";
  UString after_event;
  EXPECT_EQ(reader->announce_position(&after_event, nullptr), static_cast<DWORD>(SELECTION_NO_CHANGE))
      << "the focus announcement does not say it again";
  EXPECT_EQ(after_event.block_count, 0u);
  EXPECT_EQ(reader->announce_position(&after_event, nullptr), 0u) << "once only";
  EXPECT_EQ(reader->same_control(nullptr, nullptr), 0);
  page_reader_state.announced_index = 10;
  reader->navigate(nullptr, 2);
  EXPECT_EQ(page_reader_state.announced_index, PAGE_NO_ELEMENT) << "a move of the user's ends it";
  delete copy;
  delete reader;
}

// A view registered while its page loads: the page has no title yet, so the focus announcement
// says no title and notes no element of it; the completed page's event then says the title and
// the first text, and the focus announcement that follows says nothing over them.
TEST_F(PageLists, APageStillLoadingAtTheRegistrationIsSaidWholeByItsEvent) {
  typical_page();
  Answers loaded_title = scripted.page;
  scripted.page.erase(PAGE_CMD_TITLE);
  scripted.cursor = 0;
  PageReader* reader = make_reader();
  UString loading;
  EXPECT_EQ(reader->announce_position(&loading, nullptr), 0u);
  EXPECT_EQ(loading.block_count, 0u) << "no title while the page loads";
  EXPECT_TRUE(page_reader_state.title_pending) << "the title waits for the page";
  EXPECT_EQ(page_reader_state.said_index, PAGE_NO_ELEMENT) << "an element of a loading page is not the page's";

  scripted.page = loaded_title;
  host::clock::advance(5);
  scripted.commands.clear();
  take_page_event(PAGE_EVENT_DOCUMENT_READ, GetTickCount());
  EXPECT_NE(std::find(scripted.commands.begin(), scripted.commands.end(), DWORD(PAGE_CMD_TITLE)), scripted.commands.end());
  EXPECT_FALSE(page_reader_state.title_pending);
  EXPECT_EQ(page_reader_state.announced_index, 10u) << "the event said the first text";
  UString after_event;
  EXPECT_EQ(reader->announce_position(&after_event, nullptr), static_cast<DWORD>(SELECTION_NO_CHANGE));
  EXPECT_EQ(after_event.block_count, 0u) << "nothing said over the page's title";
  delete reader;
}

}  // namespace
}  // namespace page_reader_test
