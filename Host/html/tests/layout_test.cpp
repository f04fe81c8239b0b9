// Geometry from the host's layout: stacking blocks, absolute positions, the scroll position
// against bounding rectangles and offsets, scrolling into view, and text area lines.
#include <host/html_switches.h>

#include "html/dom_tree.h"
#include "html_test_support.h"

using namespace html_test;

namespace {

struct Rect {
  LONG left, top, right, bottom;
};

Rect bounding(IHTMLElement* element) {
  Ref<IHTMLElement2> element2 = as<IHTMLElement2>(element, IID_IHTMLElement2);
  Ref<IHTMLRect> rect;
  EXPECT_EQ(S_OK, element2->getBoundingClientRect(rect.out()));
  Rect r{};
  rect->get_left(&r.left);
  rect->get_top(&r.top);
  rect->get_right(&r.right);
  rect->get_bottom(&r.bottom);
  return r;
}

Rect offsets(IHTMLElement* element) {
  LONG left = 0, top = 0, width = 0, height = 0;
  element->get_offsetLeft(&left);
  element->get_offsetTop(&top);
  element->get_offsetWidth(&width);
  element->get_offsetHeight(&height);
  return {left, top, left + width, top + height};
}

std::string text_of(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

std::string tall_page() {
  std::string page = "<body><p id=first>first</p>";
  for (int i = 0; i < 60; ++i) page += "<p>line " + std::to_string(i) + "</p>";
  return page + "<p id=last>last</p></body>";
}

TEST(Layout, TwoParagraphsStackAtTheViewsWidth) {
  Ref<IUnknown> document = document_from("<body><p id=a>one</p><p id=b>two</p></body>");
  Rect a = bounding(element_by_id(document.get(), u"a").get());
  Rect b = bounding(element_by_id(document.get(), u"b").get());
  EXPECT_EQ("0,0,240,16", text_of(a));
  EXPECT_EQ("0,16,240,32", text_of(b));
}

TEST(Layout, LongTextFlowsIntoLinesOfTheViewsWidth) {
  Ref<IUnknown> document = document_from(
      "<body><p id=a>many words that will not fit on one line of the narrow phone view at all</p></body>");
  Rect a = bounding(element_by_id(document.get(), u"a").get());
  EXPECT_EQ(0, (a.bottom - a.top) % 16);
  EXPECT_GE(a.bottom - a.top, 32);
}

TEST(Layout, AnAbsolutelyPlacedElementMayLieLeftOfTheViewWithItsChildrenInside) {
  Ref<IUnknown> document = document_from(
      "<body><p>before</p><div id=off style='position:absolute; left:-500px; top:40px'><span id=child>c</span>"
      "<p id=block>b</p></div><p id=after>after</p></body>");
  Rect off = bounding(element_by_id(document.get(), u"off").get());
  Rect child = bounding(element_by_id(document.get(), u"child").get());
  Rect block = bounding(element_by_id(document.get(), u"block").get());
  Rect after = bounding(element_by_id(document.get(), u"after").get());
  EXPECT_EQ(-500, off.left);
  EXPECT_EQ(40, off.top);
  EXPECT_EQ(-500, child.left);
  EXPECT_EQ(40, child.top);
  EXPECT_LT(child.left, child.right);
  EXPECT_EQ(56, block.top);
  EXPECT_EQ(16, after.top);  // the placed element takes no room in the flow
}

TEST(Layout, ScrollingMovesBoundingRectanglesButNotOffsets) {
  Ref<IUnknown> document = document_from(tall_page());
  Ref<IHTMLElement> last = element_by_id(document.get(), u"last");
  Rect before = bounding(last.get());
  Rect offsets_before = offsets(last.get());
  Ref<IHTMLWindow2> window;
  as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2)->get_parentWindow(window.out());
  ASSERT_EQ(S_OK, window->scrollTo(0, 100));
  Rect after = bounding(last.get());
  EXPECT_EQ(before.top - 100, after.top);
  EXPECT_EQ(before.bottom - 100, after.bottom);
  EXPECT_EQ(text_of(offsets_before), text_of(offsets(last.get())));
}

TEST(Layout, ScrollingStaysWithinTheContentAndScrollIntoViewPlacesTheElement) {
  Ref<IUnknown> document = document_from(tall_page());
  Ref<IHTMLElement> body;
  as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2)->get_body(body.out());
  LONG height = 0;
  ASSERT_EQ(S_OK, as<IHTMLElement2>(body.get(), IID_IHTMLElement2)->get_scrollHeight(&height));
  EXPECT_EQ(62 * 16, height);

  Ref<IHTMLWindow2> window;
  as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2)->get_parentWindow(window.out());
  window->scrollTo(-20, 100000);
  LONG x = -1, y = -1;
  ASSERT_TRUE(host::html_scroll_position(document.get(), &x, &y));
  EXPECT_EQ(0, x);
  EXPECT_EQ(62 * 16 - 280, y);

  Ref<IHTMLElement> first = element_by_id(document.get(), u"first");
  VARIANT to_top;
  VariantInit(&to_top);
  ASSERT_EQ(S_OK, element_by_id(document.get(), u"last")->scrollIntoView(to_top));
  EXPECT_EQ(62 * 16 - 280, bounding(first.get()).top * -1);  // clamped at the end of the content

  Ref<IHTMLElementCollection> all;
  as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2)->get_all(all.out());
  VARIANT tag = text_variant(u"p");
  Ref<IDispatch> paragraphs;
  all->tags(tag, paragraphs.out());
  VariantClear(&tag);
  Ref<IDispatch> item;
  as<IHTMLElementCollection>(paragraphs.get(), IID_IHTMLElementCollection)
      ->item(number_variant(30), number_variant(0), item.out());
  Ref<IHTMLElement> middle = as<IHTMLElement>(item.get(), IID_IHTMLElement);
  VARIANT bottom_edge;
  VariantInit(&bottom_edge);
  bottom_edge.vt = VT_BOOL;
  bottom_edge.boolVal = VARIANT_FALSE;
  ASSERT_EQ(S_OK, middle->scrollIntoView(bottom_edge));
  EXPECT_EQ(280, bounding(middle.get()).bottom);
  ASSERT_EQ(S_OK, middle->scrollIntoView(to_top));
  EXPECT_EQ(0, bounding(middle.get()).top);
}

TEST(Layout, ATextAreasLinesHaveBaseLinesOneLineApart) {
  Ref<IUnknown> document = document_from("<body><p>x</p><textarea id=t rows=3>one\ntwo\nthree</textarea></body>");
  Ref<IHTMLElement> area = element_by_id(document.get(), u"t");
  LONG top = 0;
  area->get_offsetTop(&top);
  EXPECT_EQ(16, top);
  LONG base[3] = {}, height = 0;
  for (LONG line = 0; line < 3; ++line) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(host::html_text_area_line(area.get(), line, &base[line], &height));
    EXPECT_EQ(16, height);
  }
  EXPECT_GT(base[0], top);
  EXPECT_LT(base[0], top + 2 + 16);
  EXPECT_EQ(base[0] + 16, base[1]);
  EXPECT_EQ(base[1] + 16, base[2]);
  EXPECT_FALSE(host::html_text_area_line(area.get(), 3, &base[0], &height));
}

TEST(Layout, ImagesTakeTheirSizeAttributesAndTableCellsShareTheirRow) {
  Ref<IUnknown> document = document_from(
      "<body><img id=sized src=a.png width=40 height=30><img id=plain src=b.png>"
      "<table><tr><td id=c1>a</td><td id=c2>b</td></tr></table><ul><li id=item>i</li></ul></body>");
  EXPECT_EQ("0,0,40,30", text_of(bounding(element_by_id(document.get(), u"sized").get())));
  EXPECT_EQ("40,0,64,24", text_of(bounding(element_by_id(document.get(), u"plain").get())));
  Rect c1 = bounding(element_by_id(document.get(), u"c1").get());
  Rect c2 = bounding(element_by_id(document.get(), u"c2").get());
  EXPECT_EQ(c1.top, c2.top);
  EXPECT_EQ(c1.right, c2.left);
  EXPECT_EQ(20, bounding(element_by_id(document.get(), u"item").get()).left);
}

// A page hides a drop-down menu with its style sheet until the pointer is on it, a notice
// with "visibility:hidden" inline (one word in it "visible" again), a panel with the "hidden"
// attribute and a block with the sheet's "display:none"; a print-only rule and a rule behind a
// pseudo-class hide nothing. What is hidden has an empty box at the origin and no inner text;
// what "visibility" hides keeps its room, so that what follows does not move up.
TEST(Layout, WhatStyleSheetsVisibilityAndTheHiddenAttributeHideHasNoBoxAndNoText) {
  Ref<IUnknown> document = document_from(
      "<html><head><style>\n"
      "/* menus */ .nav .dropdown-menu { visibility: hidden; }\n"
      ".nav > li:hover .dropdown-menu { visibility: visible }\n"
      "@media print { #content { display: none } .no-print { display:none } }\n"
      "div#ad-slot, .js-only { DISPLAY: None !important }\n"
      "p.lead { color: #333 }\n"
      "</style></head><body>"
      "<ul class=\"nav\"><li><a id=home href=\"/\">Home</a>"
      "<ul class=\"dropdown-menu\"><li><a id=archive href=\"/archive\">Archive</a></li></ul></li></ul>"
      "<div id=notice style=\"visibility:hidden\">Secret <span id=again style=\"visibility: visible\">Shown again</span>"
      "</div><p id=after>After the notice</p>"
      "<section id=panel hidden><p id=inpanel>Panel text</p></section>"
      "<div id=ad-slot style=\"display:block\">Advert</div>"
      "<div id=content><p id=lead class=\"lead no-print\">Article text</p></div></body></html>");
  struct {
    const char16_t* id;
    bool hidden;
  } cases[] = {{u"home", false},   {u"archive", true}, {u"notice", true},  {u"again", false},
               {u"inpanel", true}, {u"panel", true},   {u"ad-slot", true}, {u"lead", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.id));
    Rect box = bounding(element_by_id(document.get(), c.id).get());
    EXPECT_EQ(c.hidden, text_of(box) == "0,0,0,0") << text_of(box);
  }
  // The hidden notice keeps its line: the paragraph after it starts below it.
  Rect again = bounding(element_by_id(document.get(), u"again").get());
  EXPECT_GT(bounding(element_by_id(document.get(), u"after").get()).top, again.top);
  std::u16string text = inner_text(element_by_id(document.get(), u"content").get());
  EXPECT_EQ(u"Article text", text);
  Ref<IHTMLDocument2> html = as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2);
  Ref<IHTMLElement> body;
  ASSERT_EQ(S_OK, html->get_body(body.out()));
  std::u16string all = inner_text(body.get());
  for (const char16_t* shown : {u"Home", u"Shown again", u"After the notice", u"Article text"})
    EXPECT_NE(std::u16string::npos, all.find(shown)) << narrow(shown);
  for (const char16_t* hidden : {u"Archive", u"Secret", u"Panel text", u"Advert"})
    EXPECT_EQ(std::u16string::npos, all.find(hidden)) << narrow(hidden);
  EXPECT_EQ(u"Shown again", inner_text(element_by_id(document.get(), u"notice").get()));
}

// An element whose one child is a text answers that text as its inner text, unless "visibility"
// hides it (its own or an ancestor's, an element "visible" again inside shows); a text area
// answers its value, an element hidden by "display" still its own text, as the collected text does.
TEST(Layout, InnerTextOfAnElementHoldingOneText) {
  Ref<IUnknown> document = document_from(
      "<body><p id=plain>One&amp;two&nbsp;three</p><p id=empty></p>"
      "<div style=\"visibility:hidden\"><span id=under>Under</span>"
      "<b id=again style=\"visibility:visible\">Again</b></div>"
      "<i id=own style=\"visibility:hidden\">Own</i><p id=none style=\"display:none\">None</p>"
      "<textarea id=area>Typed</textarea><p id=two>First<b>second</b></p></body>");
  struct {
    const char16_t* id;
    const char16_t* text;
  } cases[] = {{u"plain", u"One&two\u00a0three"}, {u"empty", u""},  {u"under", u""},     {u"again", u"Again"},
               {u"own", u""},                      {u"none", u"None"}, {u"area", u"Typed"}, {u"two", u"Firstsecond"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.id));
    EXPECT_EQ(c.text, inner_text(element_by_id(document.get(), c.id).get()));
  }
}

TEST(Layout, NoRectangleWhenTheMemberIsMadeToFail) {
  Ref<IUnknown> document = document_from("<body><p id=a>a</p></body>");
  Ref<IHTMLElement2> a = as<IHTMLElement2>(element_by_id(document.get(), u"a").get(), IID_IHTMLElement2);
  host::fail_html_member("IHTMLElement2", "getBoundingClientRect");
  IHTMLRect* rect = nullptr;
  EXPECT_EQ(E_FAIL, a->getBoundingClientRect(&rect));
  EXPECT_EQ(nullptr, rect);
  host::clear_html_member_failures();
}

// The names the layout stacks as blocks (tag names in capitals), against names of each length
// around them that it flows.
TEST(BlockElements, AreTheListedNamesOfEveryLength) {
  auto narrow = [](std::u16string_view tag) { return std::string(tag.begin(), tag.end()); };
  for (std::u16string_view tag :
       {u"P", u"H1", u"H2", u"H3", u"H4", u"H5", u"H6", u"UL", u"OL", u"LI", u"TR", u"DL", u"DT", u"DD", u"HR",
        u"DIV", u"PRE", u"DIR", u"HTML", u"BODY", u"FORM", u"MENU", u"TABLE", u"TBODY", u"THEAD", u"TFOOT",
        u"CENTER", u"ADDRESS", u"CAPTION", u"FIELDSET", u"FRAMESET", u"NOFRAMES", u"BLOCKQUOTE"})
    EXPECT_TRUE(host::html::is_block_element(std::u16string(tag))) << narrow(tag);
  for (std::u16string_view tag : {u"", u"A", u"B", u"p", u"H7", u"TD", u"TH", u"BR", u"IMG", u"DIVS", u"SPAN",
                                  u"INPUT", u"IFRAME", u"SECTION", u"TEXTAREA", u"BLOCKQUOTES"})
    EXPECT_FALSE(host::html::is_block_element(std::u16string(tag))) << narrow(tag);
}

}  // namespace
