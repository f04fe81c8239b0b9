// The element queries on one page of each flavour: (cursor, command) against the reply, the
// answers without a current record, and password values.
#include <string.h>

#include "element_lookups.h"
#include "element_table.h"
#include "page_command_fixture.h"
#include "page_lock.h"

using host::HtmlFlavour;
using page_test::PageCommandTest;
using page_test::REFUSED;

namespace {

// Text replies are printed as text, the others as words.
enum class Reply { text, words };

struct QueryCase {
  const char* at;  // the record's text, or "#position"
  DWORD command;
  Reply reply;
  std::string expected;
};

constexpr char MSHTML_PAGE[] =
    "<title>Queries</title><body>"
    "<p>Some <b>bold</b> text</p>"
    "<p><a href=\"/news.htm\">News <b>today</b></a></p>"
    "<form><input type=\"text\" value=\"typed\"><input type=\"password\" value=\"abcd\">"
    "<input type=\"checkbox\" checked><input type=\"checkbox\"><input type=\"submit\" value=\"Send\"></form>"
    "<textarea>line one\r\nline two</textarea>"
    "<img src=\"pic.gif\" alt=\"Picture\" width=\"30\" height=\"20\"><img src=\"nolabel.gif\">"
    "<ol><li>one</li><li>two</li><li>three</li><li>four</li><li>five</li></ol>"
    "<ol><li><b>first</b> item</li><li>second</li></ol>"
    "<ul><li>a</li><li>b</li></ul>"
    "</body>";

class ElementQueries : public PageCommandTest {
 protected:
  void expect_replies(const std::vector<QueryCase>& cases) {
    for (const QueryCase& c : cases) {
      SCOPED_TRACE(std::string(c.at) + " / command " + std::to_string(c.command));
      go_to(c.at);
      EXPECT_EQ(c.expected, c.reply == Reply::text ? text(c.command) : words(c.command));
    }
  }
};

TEST_F(ElementQueries, MshtmlRecordsAnswerFromTheirRecordAndTheLiveDom) {
  load(MSHTML_PAGE, HtmlFlavour::mshtml);
  expect_replies({
      // A paragraph with children gives its recorded run, never the live inner text.
      {"Some", PAGE_CMD_ELEMENT_TEXT, Reply::text, "Some"},
      {"Some", PAGE_CMD_TAG_ID, Reply::words, "64"},
      {"Some", PAGE_CMD_ELEMENT_KIND, Reply::words, "0"},
      {"Some", PAGE_CMD_VALUE_TEXT, Reply::text, REFUSED},
      {"Some", PAGE_CMD_INPUT_TYPE, Reply::text, REFUSED},
      {"Some", PAGE_CMD_TITLE, Reply::text, "Queries"},
      {"Some", PAGE_CMD_IN_LINK, Reply::words, "0"},
      {"Some", PAGE_CMD_IMAGE_SIZE, Reply::words, REFUSED},
      {"Some", PAGE_CMD_INDEX, Reply::words, "0"},
      {"Some", PAGE_CMD_HREF, Reply::text, REFUSED},
      {"Some", PAGE_CMD_ORDERED_LIST_COUNT, Reply::words, REFUSED},
      {"Some", PAGE_CMD_LIST_COUNT, Reply::words, REFUSED},
      {"bold", PAGE_CMD_ELEMENT_TEXT, Reply::text, "bold"},
      {"bold", PAGE_CMD_INDEX, Reply::words, "1"},
      // The link, one A record with its whole text.
      {"News today", PAGE_CMD_TAG_ID, Reply::words, "1"},
      {"News today", PAGE_CMD_ELEMENT_TEXT, Reply::text, "News today"},
      {"News today", PAGE_CMD_IN_LINK, Reply::words, "1"},
      {"News today", PAGE_CMD_HREF, Reply::text, "http://www.example.com/news.htm"},
      // Form fields: values from the DOM.
      {"#4", PAGE_CMD_VALUE_TEXT, Reply::text, "typed"},
      {"#4", PAGE_CMD_INPUT_TYPE, Reply::text, "text"},
      {"#4", PAGE_CMD_ELEMENT_KIND, Reply::words, "1"},
      {"#5", PAGE_CMD_VALUE_TEXT, Reply::text, "****"},
      {"#5", PAGE_CMD_INPUT_TYPE, Reply::text, "password"},
      {"#6", PAGE_CMD_VALUE_TEXT, Reply::text, "1"},
      {"#6", PAGE_CMD_INPUT_TYPE, Reply::text, "checkbox"},
      {"#7", PAGE_CMD_VALUE_TEXT, Reply::text, "0"},
      {"#8", PAGE_CMD_VALUE_TEXT, Reply::text, "Send"},
      {"#8", PAGE_CMD_INPUT_TYPE, Reply::text, "submit"},
      // CR LF line ends arrive as one blank each.
      {"#9", PAGE_CMD_VALUE_TEXT, Reply::text, "line one line two"},
      {"#9", PAGE_CMD_INPUT_TYPE, Reply::text, "textarea"},
      // Images: alt, else src.
      {"#10", PAGE_CMD_VALUE_TEXT, Reply::text, "Picture"},
      {"#10", PAGE_CMD_IMAGE_SIZE, Reply::words, "30 20"},
      // An image without alternative text says nothing and is passed over: the list's first
      // item follows the labelled image (the compact page below still records one; its value
      // is its address).
      {"#11", PAGE_CMD_ELEMENT_TEXT, Reply::text, "one"},
      // Items of an ordered list of five; an unordered list answers only the list count.
      {"one", PAGE_CMD_ORDERED_LIST_COUNT, Reply::words, "5"},
      {"five", PAGE_CMD_ORDERED_LIST_COUNT, Reply::words, "5"},
      {"one", PAGE_CMD_LIST_COUNT, Reply::words, REFUSED},
      {"a", PAGE_CMD_ORDERED_LIST_COUNT, Reply::words, REFUSED},
      {"a", PAGE_CMD_LIST_COUNT, Reply::words, "2"},
      // An item's first text leaf begins it; the item's own run after it does not.
      {"first", PAGE_CMD_ORDERED_LIST_COUNT, Reply::words, "2"},
      {"item", PAGE_CMD_ORDERED_LIST_COUNT, Reply::words, REFUSED},
  });
}

TEST_F(ElementQueries, AChildlessElementGivesItsLiveTextAfterAChange) {
  load("<body><p>para</p><textarea>before</textarea></body>", HtmlFlavour::mshtml);
  go_to("#1");  // the text area's record holds its label, the paragraph beside it
  EXPECT_EQ("before", text(PAGE_CMD_ELEMENT_TEXT));
  {
    PageLockHold hold;
    ComRef<IHTMLElement> element;
    ASSERT_TRUE(state.html_element(element.out()));
    auto area = query<IHTMLTextAreaElement>(element.get(), IID_IHTMLTextAreaElement);
    BSTR changed = SysAllocString(u"after");
    ASSERT_EQ(S_OK, area->put_value(changed));
    SysFreeString(changed);
  }
  EXPECT_EQ("after", text(PAGE_CMD_ELEMENT_TEXT));
}

// A button element is said by its whole label: its aria-label before the sign it shows, else
// the text it shows.
TEST_F(ElementQueries, AButtonElementGivesItsLabelBeforeTheSignItShows) {
  load("<body><p>trip</p><button type=\"button\" aria-label=\"Swap start and destination\">\xE2\x87\x85</button>"
       "<button type=\"button\">Search</button></body>",
       HtmlFlavour::mshtml);
  go_to("#1");
  EXPECT_EQ("15", words(PAGE_CMD_TAG_ID));
  EXPECT_EQ("Swap start and destination", text(PAGE_CMD_ELEMENT_TEXT));
  go_to("#2");
  EXPECT_EQ("Search", text(PAGE_CMD_ELEMENT_TEXT));
}

// The MSHTML walk records a select box as one record; the compact walk records its options,
// and the box gets a record here, as a page whose select shows no options would give.
TEST_F(ElementQueries, ASelectBoxGivesItsSelectedOptionsText) {
  for (HtmlFlavour flavour : {HtmlFlavour::mshtml, HtmlFlavour::compact}) {
    SCOPED_TRACE(flavour == HtmlFlavour::mshtml ? "mshtml" : "compact");
    load("<body><p>pick</p><select><option value=\"v1\">First</option><option value=\"v2\" selected>Second"
         "</option></select></body>",
         flavour);
    if (flavour == HtmlFlavour::mshtml) {
      go_to("#1");  // the walk records the select box, not its options
      EXPECT_EQ("71", words(PAGE_CMD_TAG_ID));
    } else {
      go_to("First");
      PageLockHold hold;
      const ElementRecord& option = *state.model().current();
      auto select = std::make_unique<ElementRecord>();
      select->tagId = TAG_SELECT;
      select->kind = RECORD_ELEMENT;
      if (option.compactElement) {
        ASSERT_EQ(S_OK, option.compactElement->get_parentElement(select->compactElement.out()));
      } else {
        ASSERT_EQ(S_OK, option.htmlElement->get_parentElement(select->htmlElement.out()));
      }
      state.model().append_record(std::move(select));
      state.model().move_last();
    }
    EXPECT_EQ("Second", text(PAGE_CMD_VALUE_TEXT));
    EXPECT_EQ(REFUSED, text(PAGE_CMD_INPUT_TYPE));
  }
}

TEST_F(ElementQueries, AnMshtmlRectangleIsMovedToThePageViewsPlaceOnTheScreen) {
  MoveWindow(browser, 7, 30, 200, 250, FALSE);
  load(MSHTML_PAGE, HtmlFlavour::mshtml);
  go_to("News today");
  std::optional<RECT> box;
  {
    PageLockHold hold;
    box = bounding_rect_now(state.model().current()->htmlElement2.get());
  }
  ASSERT_TRUE(box);
  EXPECT_EQ(std::to_string(box->left + 7) + " " + std::to_string(box->top + 30) + " " +
                std::to_string(box->right + 7) + " " + std::to_string(box->bottom + 30),
            words(PAGE_CMD_RECT));
}

// An image element of the compact flavour whose width call faults.
class FaultingImage final : public ICompactElement, public ICompactImage {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (IsEqualIID(riid, IID_ICompactImage)) *object = static_cast<ICompactImage*>(this);
    else if (IsEqualIID(riid, IID_ICompactElement) || IsEqualIID(riid, IID_IUnknown))
      *object = static_cast<ICompactElement*>(this);
    else return (*object = nullptr), E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override { return --references; }  // lives on the test's stack
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP get_innerHTML(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP get_innerText(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP get_children(ICompactCollection**) override { return E_NOTIMPL; }
  STDMETHODIMP get_parentElement(ICompactElement** p) override { return (*p = nullptr), S_OK; }
  STDMETHODIMP get_id(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP get_style(IDispatch**) override { return E_NOTIMPL; }
  STDMETHODIMP focus() override { return E_NOTIMPL; }
  STDMETHODIMP click() override { return E_NOTIMPL; }
  STDMETHODIMP get_alt(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP get_src(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP get_width(LONG* p) override {
    *p = 99;
    *reinterpret_cast<volatile int*>(0x10) = 1;
    return S_OK;
  }
  STDMETHODIMP get_height(LONG* p) override { return (*p = 20), S_OK; }
  ULONG references = 1;
};

TEST_F(ElementQueries, AFaultInTheImagesWidthCallLeavesTheWidthZero) {
  load("<body><p>pic</p></body>", HtmlFlavour::compact);
  FaultingImage image;
  {
    PageLockHold hold;
    auto record = std::make_unique<ElementRecord>();
    record->tagId = TAG_IMG;
    record->kind = RECORD_ELEMENT;
    record->compactElement = ComRef<ICompactElement>::shared(&image);
    state.model().append_record(std::move(record));
    state.model().move_last();
  }
  EXPECT_EQ("0 20", words(PAGE_CMD_IMAGE_SIZE));
  go_to("pic");
  EXPECT_EQ("pic", text(PAGE_CMD_ELEMENT_TEXT)) << "the server serves on";
  state.reset();  // the records go before the image does
}

TEST_F(ElementQueries, WithoutACurrentRecordOnlyTextAndTagIdAnswer) {
  struct Case {
    DWORD command;
    Reply reply;
    std::string expected;
  } cases[] = {
      {PAGE_CMD_ELEMENT_TEXT, Reply::text, ""},  {PAGE_CMD_TAG_ID, Reply::words, "-1"},
      {PAGE_CMD_ELEMENT_KIND, Reply::words, REFUSED}, {PAGE_CMD_VALUE_TEXT, Reply::text, REFUSED},
      {PAGE_CMD_INPUT_TYPE, Reply::text, REFUSED},   {PAGE_CMD_IN_LINK, Reply::words, REFUSED},
      {PAGE_CMD_IMAGE_SIZE, Reply::words, REFUSED},  {PAGE_CMD_BOLD, Reply::words, REFUSED},
      {PAGE_CMD_ITALIC, Reply::words, REFUSED},      {PAGE_CMD_FONT_SIZE, Reply::words, REFUSED},
      {PAGE_CMD_COLOUR, Reply::words, REFUSED},      {PAGE_CMD_RECT, Reply::words, REFUSED},
      {PAGE_CMD_INDEX, Reply::words, REFUSED},       {PAGE_CMD_HREF, Reply::text, REFUSED},
      {PAGE_CMD_ORDERED_LIST_COUNT, Reply::words, REFUSED}, {PAGE_CMD_LIST_COUNT, Reply::words, REFUSED},
  };
  // A page of records but no document: every query as without one; the title needs the
  // document itself.
  for (const char* page : {"", "<title>Empty</title><body></body>"}) {
    SCOPED_TRACE(page);
    if (*page != '\0') load(page, HtmlFlavour::mshtml);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.command);
      EXPECT_EQ(c.expected, c.reply == Reply::text ? text(c.command) : words(c.command));
    }
  }
  EXPECT_EQ("Empty", text(PAGE_CMD_TITLE));
  load("<body><p>untitled</p></body>", HtmlFlavour::mshtml);
  EXPECT_EQ(REFUSED, text(PAGE_CMD_TITLE));
}

}  // namespace

namespace {
constexpr char COMPACT_PAGE[] =
    "<title>Compact</title><body><p>Intro</p><a href=\"/news.htm\">News <b>today</b></a>"
    "<form><input type=\"text\" value=\"typed\"><input type=\"password\" value=\"abcd\">"
    "<input type=\"checkbox\" checked><input value=\"plain\"></form>"
    "<img src=\"pic.gif\" alt=\"Picture\"><img src=\"nolabel.gif\"><p>end</p></body>";
class CompactElementQueries : public ElementQueries {
 protected:
  // Control windows of the given classes and texts, in order; the last one with the password
  // style when `last_hides` is set. Earlier ones are destroyed.
  void make_controls(std::vector<std::pair<const char16_t*, const char16_t*>> controls, bool last_hides) {
    for (HWND old : windows) DestroyWindow(old);
    windows.clear();
    for (auto [class_name, text] : controls) {
      windows.push_back(child_window(browser, class_name));
      SetWindowTextW(windows.back(), text);
    }
    if (last_hides)
      SetWindowLongW(windows.back(), GWL_STYLE, GetWindowLongW(windows.back(), GWL_STYLE) | ES_PASSWORD);
  }
  std::vector<HWND> windows;
};

TEST_F(CompactElementQueries, ValuesComeFromTheDomOrTheControlWindows) {
  make_controls({{u"ATL:EDIT", u"from window"}, {u"ATL:sbedit", u"wxyz"}, {u"ATL:BUTTON", u""}}, false);
  load(COMPACT_PAGE, HtmlFlavour::compact);
  RECT place{};
  GetWindowRect(windows[0], &place);
  std::string text_rect = std::to_string(place.left) + " " + std::to_string(place.top) + " " +
                          std::to_string(place.right) + " " + std::to_string(place.bottom);
  expect_replies({
      {"Intro", PAGE_CMD_ELEMENT_KIND, Reply::words, "1"},
      {"Intro", PAGE_CMD_TITLE, Reply::text, "Compact"},
      {"Intro", PAGE_CMD_RECT, Reply::words, REFUSED},
      {"Intro", PAGE_CMD_ORDERED_LIST_COUNT, Reply::words, REFUSED},
      {"News ", PAGE_CMD_HREF, Reply::text, "http://www.example.com/news.htm"},
      {"today", PAGE_CMD_IN_LINK, Reply::words, "1"},
      {"today", PAGE_CMD_HREF, Reply::text, REFUSED},
      {"end", PAGE_CMD_IN_LINK, Reply::words, "0"},
      {"#3", PAGE_CMD_VALUE_TEXT, Reply::text, "typed"},
      {"#3", PAGE_CMD_INPUT_TYPE, Reply::text, "text"},
      {"#3", PAGE_CMD_RECT, Reply::words, text_rect},
      {"#4", PAGE_CMD_VALUE_TEXT, Reply::text, "****"},
      {"#5", PAGE_CMD_VALUE_TEXT, Reply::text, "1"},
      {"#5", PAGE_CMD_INPUT_TYPE, Reply::text, "checkbox"},
      {"#7", PAGE_CMD_VALUE_TEXT, Reply::text, "Picture"},
      {"#8", PAGE_CMD_VALUE_TEXT, Reply::text, "http://www.example.com/pages/nolabel.gif"},
  });
  // Once types are inferred, input values come from the control windows; a password shows by
  // its source text, its window class or its window's style.
  // Inferred types match every text field, the password too, with an edit window.
  make_controls({{u"ATL:EDIT", u"from window"}, {u"ATL:EDIT", u"wxyz"}, {u"ATL:BUTTON", u""},
                 {u"ATL:EDIT", u"secret"}},
                true);
  {
    PageLockHold hold;
    model.inputTypeMode = INPUT_TYPE_INFERRED;
  }
  load(COMPACT_PAGE, HtmlFlavour::compact);
  expect_replies({
      {"#3", PAGE_CMD_VALUE_TEXT, Reply::text, "from window"},
      {"#4", PAGE_CMD_VALUE_TEXT, Reply::text, "****"},
      {"#5", PAGE_CMD_VALUE_TEXT, Reply::text, "0"},
      {"#6", PAGE_CMD_VALUE_TEXT, Reply::text, "******"},
      {"#7", PAGE_CMD_VALUE_TEXT, Reply::text, "Picture"},
  });
}

}  // namespace
