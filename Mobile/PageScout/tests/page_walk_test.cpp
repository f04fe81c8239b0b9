// The walks of both flavours: small pages against the records they give, in order.
#include <host/html_switches.h>

#include "page_model_fixture.h"
#include "testing/device_root_fixture.h"

using host::HtmlFlavour;
using page_test::PageModelTest;

namespace {

using Lines = std::vector<std::string>;

struct WalkCase {
  const char* name;
  const char* html;
  Lines records;
};

class WalkTest : public PageModelTest {
 protected:
  void expect_records(const std::vector<WalkCase>& cases, HtmlFlavour flavour) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(c.records, records_of(c.html, flavour));
    }
  }
};

class MshtmlWalk : public WalkTest {};
class CompactWalk : public WalkTest {};
class PageWalk : public WalkTest {};

TEST_F(MshtmlWalk, PagesGiveTheirTextsAndElementsInDocumentOrder) {
  std::vector<WalkCase> cases = {
      {"text standing in the body is not recorded", "<body>loose<p>para</p>tail</body>", {"0 P(64) \"para\""}},
      {"a bold word before the paragraph's own text",
       "<body><p><b>bold</b> text</p></body>",
       {"0 B(7) \"bold\"", "0 P(64) \"text\" children=1"}},
      {"text tags are trimmed, others kept as they are",
       "<body><h2> Title </h2><td> x </td><button> Press </button></body>",
       {"0 H2(36) \"Title\"", "0 TD(81) \"x\"", "1 BUTTON(15) \" Press \""}},
      {"empty text tags, line breaks, forms and scripts give nothing",
       "<body><p></p><br><form></form><script>var a = 1;</script><div>kept</div></body>",
       {"0 DIV(26) \"kept\""}},
      {"an image with an empty alt is skipped, one without alt is not",
       "<body><img src=\"a.png\" alt=\"\"><img src=\"b.png\"><img src=\"c.png\" alt=\"Logo\"></body>",
       {"1 IMG(46) \"\"", "1 IMG(46) \"\" alt=Logo"}},
      {"links with their completed href and target",
       "<body><a href=\"/news.htm\" target=\"_top\">News</a> <a href=\"more.htm\">More <b>now</b></a></body>",
       {"1 A(1) \"News\" href=http://www.example.com/news.htm target=_top",
        "1 A(1) \"More now\" href=more.htm children=1"}},
      {"a quoted run loses its quotes", "<body><p>say <i>it</i> \" loud \"</p></body>",
       {"0 P(64) \"say\" children=1", "0 I(44) \"it\"", "0 P(64) \"loud\" children=1"}},
      {"hidden inputs are not walked",
       "<body><form><input type=\"hidden\" value=\"h\"><input type=\"text\" value=\"t\"></form></body>",
       {"1 INPUT(47) \"\""}},
      {"escaped text is cleaned", "<body><p>a&amp;b c</p><p>x<b>y</b>&nbsp;z</p></body>",
       {"0 P(64) \"a&b c\"", "0 P(64) \"x\" children=1", "0 B(7) \"y\"", "0 P(64) \"z\" children=1"}},
  };
  expect_records(cases, HtmlFlavour::mshtml);
}

TEST_F(MshtmlWalk, ElementsOffTheViewAreNotRecordedButTheirChildrenAre) {
  EXPECT_EQ((Lines{"0 SPAN(73) \"inside\""}),
            records_of("<body><div style=\"position:absolute;left:-50px;top:10px\">off <span "
                       "style=\"position:absolute;left:5px;top:40px\">inside</span> more</div></body>",
                       HtmlFlavour::mshtml));
}

// What the page does not show gives no record: style sheets and scripts in the body, elements
// with an inline "display:none" and all they hold, a noscript with escaped markup, empty links.
TEST_F(MshtmlWalk, WhatThePageDoesNotShowGivesNoRecord) {
  std::vector<WalkCase> cases = {
      {"a style sheet and a script in the body",
       "<body><style>.a { display: none; }</style><script>var a = 1;</script><p>shown</p></body>",
       {"0 P(64) \"shown\""}},
      {"display:none, with what it holds",
       "<body><div id=\"c\" style=\"display:none\"><p>Cookies</p><a href=\"ok.htm\">Accept</a></div>"
       "<span style=\"display: none\">0</span><p>shown</p></body>",
       {"0 P(64) \"shown\""}},
      {"escaped markup in a noscript", "<body><noscript>&lt;img src=\"t.gif\"&gt;</noscript><p>shown</p></body>",
       {"0 P(64) \"shown\""}},
      {"a link that shows nothing", "<body><a href=\"e.htm\"></a><a href=\"f.htm\"><img src=\"x.png\" alt=\"\"></a>"
       "<p>shown</p></body>",
       {"0 P(64) \"shown\""}},
      {"a hidden text inside a shown link is not part of its text",
       "<body><a href=\"m.htm\">More<span style=\"display:none\"> secret</span></a></body>",
       {"1 A(1) \"More\" href=m.htm children=1"}},
  };
  expect_records(cases, HtmlFlavour::mshtml);
}

// A link or a heading is one record with its whole text; a link of an image says the image's
// alternative text; a heading in a link is the link's record; a select box is one record
// without its options; captions and no-break spaces read as the page shows them.
TEST_F(MshtmlWalk, LinksHeadingsAndSelectBoxesAreOneRecordEachWithTheTextTheyShow) {
  std::vector<WalkCase> cases = {
      {"a link in pieces of markup", "<body><a href=\"m.htm\"><span>mozilla</span><b>.org</b> site</a></body>",
       {"1 A(1) \"mozilla.org site\" href=m.htm children=2"}},
      {"an image link", "<body><a href=\"h.htm\"><img src=\"h.png\" alt=\"Home page\"></a></body>",
       {"1 A(1) \"Home page\" href=h.htm children=1"}},
      {"a heading in a link", "<body><a href=\"s.htm\"><h2>Story <b>title</b></h2></a></body>",
       {"1 A(1) \"Story title\" href=s.htm children=1"}},
      {"a heading in pieces", "<body><h1><span>mozilla</span> <i>dot</i> org</h1></body>",
       {"0 H1(35) \"mozilla dot org\" children=2"}},
      {"a heading that holds a link keeps the link a record of its own",
       "<body><h2><a href=\"a.htm\">Linked</a> and more</h2></body>",
       {"1 A(1) \"Linked\" href=a.htm", "0 H2(36) \"and more\" children=1"}},
      {"a select box without its options",
       "<body><select name=\"s\"><option>One</option><option selected>Two</option></select><p>after</p></body>",
       {"1 SELECT(71) \"OneTwo\" children=2", "0 P(64) \"after\""}},
      {"captions", "<body><table><caption>Times</caption><tr><td>x</td></tr></table>"
       "<figure><figcaption>Bridge at night</figcaption></figure></body>",
       {"0 CAPTION(16) \"Times\"", "0 TD(81) \"x\"", "0 FIGCAPTION(-1) \"Bridge at night\""}},
      {"no-break spaces", "<body><span>John&nbsp;Gruber</span><p>x<b>y</b>&nbsp;z</p></body>",
       {"0 SPAN(73) \"John Gruber\"", "0 P(64) \"x\" children=1", "0 B(7) \"y\"", "0 P(64) \"z\" children=1"}},
  };
  expect_records(cases, HtmlFlavour::mshtml);
}

TEST_F(CompactWalk, PagesGiveEveryLeafAndRunWithKindsByTag) {
  std::vector<WalkCase> cases = {
      {"text standing in the body is recorded under no tag",
       "<body>loose<p>para</p></body>",
       {"0 (-1) \"loose\" children=1", "1 P(64) \"para\""}},
      {"a bold word before the paragraph's own text",
       "<body><p><b>bold</b> text</p></body>",
       {"0 B(7) \"bold\"", "0 P(64) \" text\" children=1"}},
      {"kinds by tag", "<body><b>b</b><i>i</i><span>s</span><div>d</div><p>p</p><h1>h</h1></body>",
       {"0 B(7) \"b\"", "0 I(44) \"i\"", "0 SPAN(73) \"s\"", "0 DIV(26) \"d\"", "1 P(64) \"p\"", "1 H1(35) \"h\""}},
      {"a leaf is recorded even when empty, a script's code never",
       "<body><p></p><script>var a = 1;</script><img src=\"a.png\" alt=\"\"></body>",
       {"1 P(64) \"\"", "1 IMG(46) \"\""}},
      {"links with their completed href", "<body><a href=\"/n.htm\" target=\"main\">News</a></body>",
       {"1 A(1) \"News\" href=http://www.example.com/n.htm target=main"}},
      {"text after a line break is kept", "<body><p>one<br>two</p></body>",
       {"0 P(64) \"one\" children=1", "1 BR(14) \"\"", "0 P(64) \"two\" children=1"}},
  };
  expect_records(cases, HtmlFlavour::compact);
}

TEST_F(CompactWalk, OnlyRunsFlushedAtATagTakeTheStyle) {
  records_of("<body><p style=\"font-size:12pt;font-weight:bold;font-style:italic;color:#102030\">styled<b>x</b>"
             "tail</p><p style=\"font-weight:300;font-style:normal;color:red\">plain<i>y</i></p></body>",
             HtmlFlavour::compact);
  struct {
    const char* text;
    LONG bold, italic, fontSize;
    COLORREF colour;
  } expected[] = {
      {"styled", 1, 1, 12, 0x302010}, {"x", 0, 0, 0, 0}, {"tail", 0, 0, 0, 0}, {"plain", 0, 0, 0, 0x0000FF},
      {"y", 0, 0, 0, 0},
  };
  ASSERT_EQ(std::size(expected), model.elements().size()) << testing::PrintToString(described_records());
  for (size_t i = 0; i < std::size(expected); ++i) {
    const ElementRecord& record = *model.elements()[i];
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(expected[i].text, page_test::narrow(record.text));
    EXPECT_EQ(expected[i].bold, record.bold);
    EXPECT_EQ(expected[i].italic, record.italic);
    EXPECT_EQ(expected[i].fontSize, record.fontSize);
    EXPECT_EQ(expected[i].colour, record.colour);
  }
}

TEST_F(PageWalk, AnItemWithoutItsEndTagGivesTheSameRecordsAsWithIt) {
  const std::string page =
      "<body><ul><li>one<li>two <b>bold</b><li><a href=\"x.htm\">three</a></ul><p>after</p></body>";
  struct {
    HtmlFlavour flavour;
    Lines records;
  } cases[] = {
      {HtmlFlavour::mshtml,
       {"0 LI(53) \"one\"", "0 LI(53) \"two\" children=1", "0 B(7) \"bold\"", "1 A(1) \"three\" href=x.htm",
        "0 P(64) \"after\""}},
      {HtmlFlavour::compact,
       {"1 LI(53) \"one\"", "0 LI(53) \"two \" children=1", "0 B(7) \"bold\"", "1 A(1) \"three\" href=x.htm",
        "1 P(64) \"after\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flavour == HtmlFlavour::mshtml ? "mshtml" : "compact");
    EXPECT_EQ(c.records, records_of(page, c.flavour, true));
    EXPECT_EQ(c.records, records_of(page, c.flavour, false));
  }
}

TEST_F(PageWalk, APageNestedDeeperThanTheLimitIsWalkedToTheLimit) {
  struct {
    int depth;
    bool deepest_recorded;
  } cases[] = {{PAGE_WALK_DEPTH_LIMIT - 10, true}, {PAGE_WALK_DEPTH_LIMIT + 50, false}};
  for (HtmlFlavour flavour : {HtmlFlavour::mshtml, HtmlFlavour::compact}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.depth) + (flavour == HtmlFlavour::mshtml ? " mshtml" : " compact"));
      std::string page = "<body><p>top</p>";
      for (int i = 0; i < c.depth; ++i) page += "<div>";
      page += "<b>deep</b>";
      for (int i = 0; i < c.depth; ++i) page += "</div>";
      Lines records = records_of(page + "<p>bottom</p></body>", flavour);
      bool deepest = std::find(records.begin(), records.end(), "0 B(7) \"deep\"") != records.end();
      EXPECT_EQ(c.deepest_recorded, deepest) << testing::PrintToString(records);
      EXPECT_TRUE(state.has_document());
      ASSERT_FALSE(records.empty());
      EXPECT_NE(std::string::npos, records.front().find("\"top\""));
      EXPECT_NE(std::string::npos, records.back().find("\"bottom\""));
    }
  }
}

TEST_F(PageWalk, AFramesRecordsFollowInDocumentOrder) {
  host::testing::TemporaryDeviceRoot root("page_frames");
  root.write_file("Web/top.htm",
                  "<html><head><title>Top</title></head><body><p>before</p>"
                  "<iframe src=\"/Web/frame.htm\"></iframe><p>after</p></body></html>");
  root.write_file("Web/frame.htm",
                  "<html><head><title>Inner</title></head><body><p>framed</p><a href=\"/f.htm\">link</a></body></html>");
  // The MSHTML flavour walks a frame from its document's first element (HTML), the compact
  // flavour from its body; the title in the frame's head shows nowhere and gives no record.
  struct {
    HtmlFlavour flavour;
    Lines texts;
  } cases[] = {
      {HtmlFlavour::mshtml, {"before", "framed", "link", "after"}},
      {HtmlFlavour::compact, {"before", "framed", "link", "after"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flavour == HtmlFlavour::mshtml ? "mshtml" : "compact");
    host::HtmlDocumentOptions options;
    options.flavour = c.flavour;
    ASSERT_EQ(S_OK, host::create_html_document_from_file(u"\\Web\\top.htm", options, document.out()));
    attach(document.get(), browser);
    Lines texts;
    for (const auto& record : model.elements()) texts.push_back(page_test::narrow(record->text));
    EXPECT_EQ(c.texts, texts) << testing::PrintToString(described_records());
    ASSERT_EQ(c.texts.size(), model.elements().size());
    EXPECT_EQ(u"P", model.elements().back()->tagName);
  }
}

TEST_F(PageWalk, FailingDocumentCallsCountAsEmptyAnswers) {
  struct {
    const char* interface_name;
    const char* member;
    HtmlFlavour flavour;
    bool has_document;
    Lines records;
  } cases[] = {
      {"IHTMLElement2", "getBoundingClientRect", HtmlFlavour::mshtml, true, {}},
      {"IHTMLElement", "get_children", HtmlFlavour::mshtml, true, {}},
      {"IHTMLElement", "get_outerHTML", HtmlFlavour::mshtml, true, {"1 A(1) \"link\"", "0 P(64) \"two\""}},
      {"IHTMLDocument2", "get_all", HtmlFlavour::mshtml, false, {}},
      {"ICompactElement", "get_innerText", HtmlFlavour::compact, true,
       {"0 A(1) \"link\" href=http://www.example.com/a.htm", "0 P(64) \"two\""}},
      {"ICompactDocument", "get_all", HtmlFlavour::compact, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.interface_name) + "::" + c.member);
    host::fail_html_member(c.interface_name, c.member);
    EXPECT_EQ(c.records, records_of("<body><a href=\"/a.htm\">link</a><p>two</p></body>", c.flavour));
    EXPECT_EQ(c.has_document, state.has_document());
    host::clear_html_member_failures();
  }
}

}  // namespace
