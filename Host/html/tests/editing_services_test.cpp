// The editing services of the MSHTML flavour: markup positions of the selection and of
// elements, display pointers with their lines, and the caret that typing follows.
#include <host/html_page_view.h>
#include <host/html_switches.h>

#include "html_test_support.h"

using namespace html_test;

namespace {

const char area_page[] = "<body>xy<textarea id=area>ab\ncd</textarea><p id=para>text</p><input id=field value=hello></body>";

// The services and elements of a small page with a text area holding "ab" CR LF "cd".
class EditingServices : public ::testing::Test {
 protected:
  void SetUp() override {
    document = document_from(area_page);
    area = element_by_id(document.get(), u"area");
    ASSERT_TRUE(area);
    markup = as<IMarkupServices>(document.get(), IID_IMarkupServices);
    display = as<IDisplayServices>(document.get(), IID_IDisplayServices);
    ASSERT_TRUE(markup);
    ASSERT_TRUE(display);
  }
  void focus(const char16_t* id) {
    ASSERT_EQ(S_OK, as<IHTMLElement2>(element_by_id(document.get(), id).get(), IID_IHTMLElement2)->focus());
  }
  Ref<IMarkupPointer2> new_pointer() {
    Ref<IMarkupPointer> pointer;
    EXPECT_EQ(S_OK, markup->CreateMarkupPointer(pointer.out()));
    return as<IMarkupPointer2>(pointer.get(), IID_IMarkupPointer2);
  }
  static LONG position_of(IMarkupPointer2* pointer) {
    LONG position = -99;
    EXPECT_EQ(S_OK, pointer->GetMarkupPosition(&position));
    return position;
  }
  LONG content_start(IHTMLElement* element) {
    Ref<IMarkupPointer2> pointer = new_pointer();
    EXPECT_EQ(S_OK, pointer->MoveToContent(element, TRUE));
    return position_of(pointer.get());
  }
  // The positions of the selection's start and end, read through a range of it.
  std::pair<LONG, LONG> selection_positions() {
    Ref<IHTMLDocument2> html = as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2);
    Ref<IHTMLSelectionObject> selection;
    Ref<IDispatch> range;
    EXPECT_EQ(S_OK, html->get_selection(selection.out()));
    EXPECT_EQ(S_OK, selection->createRange(range.out()));
    Ref<IHTMLTxtRange> text_range = as<IHTMLTxtRange>(range.get(), IID_IHTMLTxtRange);
    Ref<IMarkupPointer2> start = new_pointer(), end = new_pointer();
    EXPECT_EQ(S_OK, markup->MovePointersToRange(text_range.get(), start.get(), end.get()));
    return {position_of(start.get()), position_of(end.get())};
  }
  // A display pointer at a markup pointer placed before the end of the text area's content.
  Ref<IDisplayPointer> display_pointer_at(IMarkupPointer2* pointer) {
    Ref<IDisplayPointer> result;
    EXPECT_EQ(S_OK, display->CreateDisplayPointer(result.out()));
    EXPECT_EQ(S_OK, result->SetDisplayGravity(DISPLAY_GRAVITY_NextLine));
    EXPECT_EQ(S_OK, result->MoveToMarkupPointer(pointer, nullptr));
    return result;
  }
  std::u16string area_value() {
    BSTR value = nullptr;
    EXPECT_EQ(S_OK, as<IHTMLTextAreaElement>(area.get(), IID_IHTMLTextAreaElement)->get_value(&value));
    return taken(value);
  }

  Ref<IUnknown> document;
  Ref<IHTMLElement> area;
  Ref<IMarkupServices> markup;
  Ref<IDisplayServices> display;
};

TEST_F(EditingServices, CaretPlacesInATextAreaNumberCharactersWithALineBreakAsOne) {
  focus(u"area");
  LONG start = content_start(area.get());
  struct Case {
    LONG caret;  // index in "ab\r\ncd"
    LONG after_content_start;
  } cases[] = {{0, 0}, {2, 2}, {4, 3}, {6, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caret);
    ASSERT_TRUE(host::set_html_selection(document.get(), c.caret, c.caret));
    EXPECT_EQ(std::make_pair(start + c.after_content_start, start + c.after_content_start), selection_positions());
  }
  ASSERT_TRUE(host::set_html_selection(document.get(), 1, 5));
  EXPECT_EQ(std::make_pair(start + 1, start + 4), selection_positions());
}

TEST_F(EditingServices, ElementBoundariesAndCharactersTakeOneNumberEach) {
  Ref<IHTMLDocument2> html = as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2);
  Ref<IHTMLElement> body;
  ASSERT_EQ(S_OK, html->get_body(body.out()));
  Ref<IMarkupPointer2> pointer = new_pointer();
  ASSERT_EQ(S_OK, pointer->MoveAdjacentToElement(body.get(), ELEM_ADJ_AfterBegin));
  LONG body_content = position_of(pointer.get());
  LONG area_content = content_start(area.get());
  // "xy", then the text area's start.
  EXPECT_EQ(body_content + 3, area_content);
  struct Case {
    ELEMENT_ADJACENCY where;
    LONG from_area_content;
  } cases[] = {{ELEM_ADJ_BeforeBegin, -1}, {ELEM_ADJ_AfterBegin, 0}, {ELEM_ADJ_BeforeEnd, 5}, {ELEM_ADJ_AfterEnd, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ASSERT_EQ(S_OK, pointer->MoveAdjacentToElement(area.get(), c.where));
    EXPECT_EQ(area_content + c.from_area_content, position_of(pointer.get()));
  }
  // The paragraph after the area: its start, then "text".
  ASSERT_EQ(S_OK, pointer->MoveAdjacentToElement(element_by_id(document.get(), u"para").get(), ELEM_ADJ_BeforeEnd));
  EXPECT_EQ(area_content + 6 + 1 + 4, position_of(pointer.get()));
}

TEST_F(EditingServices, ATextFieldNumbersItsValueFromOneInAMarkupOfItsOwn) {
  focus(u"field");
  ASSERT_TRUE(host::set_html_selection(document.get(), 2, 2));
  EXPECT_EQ(std::make_pair(3L, 3L), selection_positions());
  ASSERT_TRUE(host::set_html_selection(document.get(), 0, 5));
  EXPECT_EQ(std::make_pair(1L, 6L), selection_positions());
}

TEST_F(EditingServices, WithoutAFocusedFieldTheRangeStandsAtTheBodysStart) {
  Ref<IHTMLDocument2> html = as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2);
  Ref<IHTMLElement> body;
  ASSERT_EQ(S_OK, html->get_body(body.out()));
  LONG body_content = content_start(body.get());
  EXPECT_EQ(std::make_pair(body_content, body_content), selection_positions());
}

// The active element is the field that has the focus, else the body.
TEST_F(EditingServices, TheActiveElementIsTheFocusedFieldOrTheBody) {
  Ref<IHTMLDocument2> html = as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2);
  Ref<IHTMLElement> body, active;
  ASSERT_EQ(S_OK, html->get_body(body.out()));
  ASSERT_EQ(S_OK, html->get_activeElement(active.out()));
  EXPECT_EQ(identity(body.get()), identity(active.get()));
  focus(u"field");
  ASSERT_EQ(S_OK, html->get_activeElement(active.out()));
  EXPECT_EQ(identity(element_by_id(document.get(), u"field").get()), identity(active.get()));
  focus(u"area");
  ASSERT_EQ(S_OK, html->get_activeElement(active.out()));
  EXPECT_EQ(identity(area.get()), identity(active.get()));
  EXPECT_EQ(E_POINTER, html->get_activeElement(nullptr));
}

TEST_F(EditingServices, PointersReportFailuresAndRefuseForeignElements) {
  Ref<IMarkupPointer2> pointer = new_pointer();
  LONG position = -99;
  BOOL positioned = TRUE;
  EXPECT_EQ(S_OK, pointer->IsPositioned(&positioned));
  EXPECT_FALSE(positioned);
  EXPECT_EQ(E_FAIL, pointer->GetMarkupPosition(&position));
  EXPECT_EQ(E_POINTER, pointer->GetMarkupPosition(nullptr));
  EXPECT_EQ(E_INVALIDARG, pointer->MoveAdjacentToElement(area.get(), static_cast<ELEMENT_ADJACENCY>(4)));
  EXPECT_EQ(E_INVALIDARG, pointer->MoveToContent(nullptr, TRUE));
  Ref<IUnknown> other = document_from(area_page);
  EXPECT_EQ(E_INVALIDARG, pointer->MoveToContent(element_by_id(other.get(), u"area").get(), TRUE));
  // An element taken out of the tree has no place any more.
  Ref<IHTMLElement> para = element_by_id(document.get(), u"para");
  ASSERT_EQ(S_OK, pointer->MoveToContent(para.get(), TRUE));
  ASSERT_TRUE(host::remove_html_element(para.get()));
  EXPECT_EQ(E_FAIL, pointer->GetMarkupPosition(&position));
  EXPECT_EQ(E_INVALIDARG, markup->MovePointersToRange(nullptr, pointer.get(), pointer.get()));
}

TEST_F(EditingServices, LineInfoGivesTheLaidOutLineOfTheTextAreasPointer) {
  Ref<IMarkupPointer2> pointer = new_pointer();
  struct Case {
    BOOL at_start;
    LONG line;
  } cases[] = {{TRUE, 0}, {FALSE, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(S_OK, pointer->MoveToContent(area.get(), c.at_start));
    Ref<IDisplayPointer> display_pointer = display_pointer_at(pointer.get());
    Ref<ILineInfo> line;
    ASSERT_EQ(S_OK, display_pointer->GetLineInfo(line.out()));
    LONG base_line = 0, text_height = 0, expected_base = 0, expected_height = 0;
    ASSERT_TRUE(host::html_text_area_line(area.get(), c.line, &expected_base, &expected_height));
    EXPECT_EQ(S_OK, line->get_baseLine(&base_line));
    EXPECT_EQ(S_OK, line->get_textHeight(&text_height));
    EXPECT_EQ(expected_base, base_line);
    EXPECT_EQ(16, text_height);
  }
  LONG first = 0, second = 0, height = 0;
  ASSERT_TRUE(host::html_text_area_line(area.get(), 0, &first, &height));
  ASSERT_TRUE(host::html_text_area_line(area.get(), 1, &second, &height));
  EXPECT_EQ(first + 16, second);
  // Outside a text area's content there is no line.
  ASSERT_EQ(S_OK, pointer->MoveAdjacentToElement(area.get(), ELEM_ADJ_AfterEnd));
  Ref<ILineInfo> none;
  EXPECT_EQ(E_FAIL, display_pointer_at(pointer.get())->GetLineInfo(none.out()));
  EXPECT_FALSE(none);
}

TEST_F(EditingServices, TheNextTypedCharacterLandsWhereTheCaretWasMoved) {
  Ref<IHTMLCaret> caret;
  ASSERT_EQ(S_OK, display->GetCaret(caret.out()));
  Ref<IMarkupPointer2> pointer = new_pointer();
  // The area is not focused yet: moving the caret into it focuses it.
  ASSERT_EQ(S_OK, pointer->MoveAdjacentToElement(area.get(), ELEM_ADJ_BeforeEnd));
  ASSERT_EQ(S_OK, caret->MoveCaretToPointerEx(display_pointer_at(pointer.get()).get(), TRUE, TRUE, CARET_DIRECTION_SAME));
  ASSERT_TRUE(host::html_type_character(document.get(), u'!'));
  EXPECT_EQ(u"ab\r\ncd!", area_value());
  // A pointer that a range put after the line break.
  ASSERT_TRUE(host::set_html_selection(document.get(), 4, 4));
  Ref<IMarkupPointer2> start = new_pointer(), end = new_pointer();
  Ref<IHTMLSelectionObject> selection;
  Ref<IDispatch> range;
  ASSERT_EQ(S_OK, as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2)->get_selection(selection.out()));
  ASSERT_EQ(S_OK, selection->createRange(range.out()));
  ASSERT_EQ(S_OK, markup->MovePointersToRange(as<IHTMLTxtRange>(range.get(), IID_IHTMLTxtRange).get(), start.get(),
                                              end.get()));
  ASSERT_TRUE(host::set_html_selection(document.get(), 0, 0));
  ASSERT_EQ(S_OK, caret->MoveCaretToPointerEx(display_pointer_at(start.get()).get(), TRUE, FALSE, CARET_DIRECTION_SAME));
  ASSERT_TRUE(host::html_type_character(document.get(), u'X'));
  EXPECT_EQ(u"ab\r\nXcd!", area_value());
  // Not into text that cannot be edited.
  ASSERT_EQ(S_OK, pointer->MoveToContent(element_by_id(document.get(), u"para").get(), TRUE));
  EXPECT_EQ(E_FAIL, caret->MoveCaretToPointerEx(display_pointer_at(pointer.get()).get(), TRUE, TRUE, CARET_DIRECTION_SAME));
  EXPECT_EQ(E_INVALIDARG, caret->MoveCaretToPointerEx(nullptr, TRUE, TRUE, CARET_DIRECTION_SAME));
}

TEST(EditingServicesScroll, MovingTheCaretScrollsItsLineIntoViewWhenAsked) {
  std::string page = "<body>";
  for (int i = 0; i < 40; ++i) page += "<p>filler line</p>";
  page += "<textarea id=area>one\ntwo</textarea></body>";
  Ref<IUnknown> document = document_from(page);
  Ref<IHTMLElement> area = element_by_id(document.get(), u"area");
  Ref<IMarkupServices> markup = as<IMarkupServices>(document.get(), IID_IMarkupServices);
  Ref<IDisplayServices> display = as<IDisplayServices>(document.get(), IID_IDisplayServices);
  Ref<IMarkupPointer> pointer;
  Ref<IDisplayPointer> display_pointer;
  Ref<IHTMLCaret> caret;
  ASSERT_EQ(S_OK, markup->CreateMarkupPointer(pointer.out()));
  ASSERT_EQ(S_OK, pointer->MoveAdjacentToElement(area.get(), ELEM_ADJ_BeforeEnd));
  ASSERT_EQ(S_OK, display->CreateDisplayPointer(display_pointer.out()));
  ASSERT_EQ(S_OK, display_pointer->MoveToMarkupPointer(pointer.get(), nullptr));
  ASSERT_EQ(S_OK, display->GetCaret(caret.out()));
  LONG x = -1, y = -1, base_line = 0, text_height = 0;
  ASSERT_EQ(S_OK, caret->MoveCaretToPointerEx(display_pointer.get(), TRUE, FALSE, CARET_DIRECTION_SAME));
  ASSERT_TRUE(host::html_scroll_position(document.get(), &x, &y));
  EXPECT_EQ(0, y);
  ASSERT_EQ(S_OK, caret->MoveCaretToPointerEx(display_pointer.get(), TRUE, TRUE, CARET_DIRECTION_SAME));
  ASSERT_TRUE(host::html_scroll_position(document.get(), &x, &y));
  ASSERT_TRUE(host::html_text_area_line(area.get(), 1, &base_line, &text_height));
  EXPECT_GT(y, 0);
  EXPECT_LE(y, base_line - text_height);
  EXPECT_GE(y + 280, base_line);
}

}  // namespace
