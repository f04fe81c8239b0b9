// The document state: attaching documents of both flavours, the facade that answers "no
// document", the cursor with anchors, the view and the page's extent, and the flags.
#include <host/html_switches.h>

#include "page_model_fixture.h"

using host::HtmlFlavour;
using page_test::make_document;
using page_test::narrow;
using page_test::PageModelTest;

namespace {

const HtmlFlavour both_flavours[] = {HtmlFlavour::mshtml, HtmlFlavour::compact};

const char* flavour_name(HtmlFlavour flavour) { return flavour == HtmlFlavour::mshtml ? "mshtml" : "compact"; }

std::string current_text(const DocumentState& state) {
  std::u16string text;
  return state.text(text) ? narrow(text) : "<none>";
}

class DocumentStateTest : public PageModelTest {};

TEST_F(DocumentStateTest, NothingIsAnsweredBeforeADocumentIsBuilt) {
  std::u16string text;
  LONG number = 0;
  EXPECT_FALSE(state.move_first());
  EXPECT_FALSE(state.text(text));
  EXPECT_FALSE(state.tag_id(number));
  EXPECT_FALSE(state.title());
  EXPECT_FALSE(state.url());
  // A compact document shown in no window is kept but not built.
  document = make_document("<title>Kept</title><p>one</p>", HtmlFlavour::compact);
  attach(document.get(), nullptr);
  EXPECT_EQ(u"Kept", state.title().value_or(u"<none>"));
  EXPECT_FALSE(state.has_document());
  EXPECT_FALSE(state.move_first());
  EXPECT_TRUE(model.elements().empty());
  // A null document changes nothing.
  state.attach_mshtml(nullptr, browser);
  EXPECT_EQ(u"Kept", state.title().value_or(u"<none>"));
}

TEST_F(DocumentStateTest, TheCursorMovesOverTheRecordsAndStopsAtTheEnds) {
  for (HtmlFlavour flavour : both_flavours) {
    SCOPED_TRACE(flavour_name(flavour));
    records_of("<p>one</p><p>two</p><p>three</p>", flavour);
    ASSERT_TRUE(state.has_document());
    EXPECT_EQ("one", current_text(state));
    EXPECT_FALSE(state.move_previous());
    EXPECT_EQ("one", current_text(state));
    EXPECT_TRUE(state.move_next());
    EXPECT_TRUE(state.move_next());
    EXPECT_EQ("three", current_text(state));
    EXPECT_FALSE(state.move_next());
    EXPECT_EQ("three", current_text(state));
    EXPECT_TRUE(state.move_to_index(1));
    LONG sequence = -1;
    ASSERT_TRUE(state.sequence(sequence));
    EXPECT_EQ(1, sequence);
    EXPECT_TRUE(state.move_first());
    EXPECT_TRUE(state.move_to_index(sequence));
    EXPECT_EQ("two", current_text(state));
    EXPECT_FALSE(state.move_to_index(7));
    EXPECT_EQ("three", current_text(state));
    EXPECT_TRUE(state.move_first());
    EXPECT_TRUE(state.move_last());
    EXPECT_EQ("three", current_text(state));
    // Reset empties the model and answers "no document" again; the document is kept.
    state.reset();
    EXPECT_FALSE(state.move_first());
    EXPECT_TRUE(model.elements().empty());
    EXPECT_TRUE(state.url());
  }
}

TEST_F(DocumentStateTest, InterfacesAreHandedOutWithTheirOwnReference) {
  records_of("<p>one</p>", HtmlFlavour::mshtml);
  IHTMLElement* element = nullptr;
  ASSERT_TRUE(state.html_element(&element));
  ASSERT_NE(nullptr, element);
  ICompactElement* compact = nullptr;
  EXPECT_TRUE(state.compact_element(&compact));
  EXPECT_EQ(nullptr, compact);
  state.reset();  // the model's references go; the handed-out one still holds the element
  BSTR text = nullptr;
  EXPECT_EQ(S_OK, element->get_innerText(&text));
  EXPECT_EQ(u"one", take_text(text));
  element->Release();
}

TEST_F(DocumentStateTest, TheUrlsFragmentPutsTheCursorOnTheAnchorOfThatName) {
  const std::string page = "<p>top</p><a name=\"first\">A</a><p>middle</p><a name=\"Second\">B</a><p>end</p>";
  struct {
    const char16_t* url;
    const char* current;
  } cases[] = {
      {u"http://www.example.com/a.htm#second", "B"},
      {u"http://www.example.com/a.htm#x#FIRST", "A"},
      {u"http://www.example.com/a.htm#missing", "top"},
      {u"http://www.example.com/a.htm#", "top"},
      {u"http://www.example.com/a.htm", "top"},
  };
  for (HtmlFlavour flavour : both_flavours) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(flavour_name(flavour)) + " " + narrow(c.url));
      document = make_document(page, flavour, true, c.url);
      attach(document.get(), browser);
      EXPECT_EQ(c.current, current_text(state));
    }
    state.go_to_anchor(u"FIRST");
    EXPECT_EQ("A", current_text(state));
    state.go_to_anchor(u"nowhere");
    EXPECT_EQ("top", current_text(state));
  }
}

TEST_F(DocumentStateTest, TheViewIsTheBrowserWindowAndThePageAtLeastTheView) {
  MoveWindow(browser, 0, 26, 240, 270, FALSE);
  struct {
    const char* name;
    std::string html;
    LONG at_least_width, at_least_height;
  } cases[] = {
      {"a short page is the view's size", "<p>short</p>", 240, 270},
      {"a long page is its height", std::string(60, 'x') + "<p>a</p><p>b</p><p>c</p><p>d</p>" + [] {
         std::string many;
         for (int i = 0; i < 40; ++i) many += "<p>line " + std::to_string(i) + "</p>";
         return many;
       }(), 240, 271},
      {"an element placed far right widens it",
       "<p>a</p><span style=\"position:absolute;left:1000px;top:5px\">far</span>", 1001, 270},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    records_of(c.html, HtmlFlavour::mshtml);
    EXPECT_EQ(26, state.windowTop);
    EXPECT_EQ(26, state.viewTop);
    EXPECT_EQ(296, state.viewBottom);
    EXPECT_EQ(0, state.viewLeft);
    EXPECT_EQ(240, state.viewRight);
    EXPECT_LE(c.at_least_width, state.pageWidth);
    EXPECT_LE(c.at_least_height, state.pageHeight);
    for (const auto& record : model.elements()) {
      EXPECT_LE(record->rect.right, state.pageWidth) << narrow(record->text);
      EXPECT_LE(record->rect.bottom, state.pageHeight) << narrow(record->text);
    }
    if (c.at_least_height == 270) EXPECT_EQ(270, state.pageHeight) << "not the screen's 320";
  }
}

TEST_F(DocumentStateTest, TheMshtmlFlavourIsSetByADocumentWithoutTheCompactInterfaceAndNeverCleared) {
  mshtmlFlavour = false;  // as at load; the tests share the process
  note_document_interfaces(true, true);
  note_document_interfaces(true, false);
  EXPECT_FALSE(mshtmlFlavour);
  note_document_interfaces(false, true);
  EXPECT_TRUE(mshtmlFlavour);
  note_document_interfaces(true, false);
  note_document_interfaces(false, false);
  EXPECT_TRUE(mshtmlFlavour);
  mshtmlFlavour = false;
}

}  // namespace
