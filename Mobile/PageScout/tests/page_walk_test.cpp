// The walks of both flavours: small pages against the records they give, in order.
#include <host/html_switches.h>

#include "page_model_fixture.h"
#include "page_text.h"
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
      {"text standing in the body is read as a paragraph's", "<body>loose<p>para</p>tail</body>",
       {"0 BODY(13) \"loose\" children=1", "0 P(64) \"para\"", "0 BODY(13) \"tail\" children=1"}},
      {"a bold word before the paragraph's own text",
       "<body><p><b>bold</b> text</p></body>",
       {"0 B(7) \"bold\"", "0 P(64) \"text\" children=1"}},
      {"text tags are trimmed, a button says its caption",
       "<body><h2> Title </h2><td> x </td><button> Press </button></body>",
       {"0 H2(36) \"Title\"", "0 TD(81) \"x\"", "1 BUTTON(15) \"Press\""}},
      {"empty text tags, line breaks, forms and scripts give nothing",
       "<body><p></p><br><form></form><script>var a = 1;</script><div>kept</div></body>",
       {"0 DIV(26) \"kept\""}},
      {"an image with an empty, blank or no alt is skipped",
       "<body><img src=\"a.png\" alt=\"\"><img src=\"b.png\"><img src=\"s.gif\" alt=\" \"><img src=\"c.png\" alt=\"Logo\">"
       "</body>",
       {"1 IMG(46) \"\" alt=Logo"}},
      {"links with their completed href and target",
       "<body><a href=\"/news.htm\" target=\"_top\">News</a> <a href=\"more.htm\">More <b>now</b></a></body>",
       {"1 A(1) \"News\" href=http://www.example.com/news.htm target=_top",
        "1 A(1) \"More now\" href=more.htm children=1"}},
      {"a quoted run loses its quotes", "<body><p>say <i>it</i> \" loud \"</p></body>",
       {"0 P(64) \"say\" children=1", "0 I(44) \"it\"", "0 P(64) \"loud\" children=1"}},
      {"hidden inputs are not walked",
       "<body><form><input type=\"hidden\" value=\"h\"><input type=\"text\" value=\"t\"></form></body>",
       {"1 INPUT(47) \"\""}},
      {"the items of an ordered list are list items",
       "<body><h3>Method</h3><ol><li>Preheat the oven.</li><li>Mix <b>flour</b> and sugar.</li></ol></body>",
       {"0 H3(37) \"Method\"", "0 LI(53) \"Preheat the oven.\"", "0 LI(53) \"Mix\" children=1", "0 B(7) \"flour\"",
        "0 LI(53) \"and sugar.\" children=1"}},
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

// An element's inner and outer HTML are taken from its parent's where they stand there whole,
// else read from the element (a comment or script on the way may hold tags, a list item may have
// no end tag, some elements never have one): either way each record's source is what its element
// writes, and a comment, whatever it holds, is never read.
TEST_F(MshtmlWalk, EachRecordsSourceIsWhatItsElementWrites) {
  struct SourceCase {
    const char* name;
    const char* html;
    bool li_end_tags;
    Lines records;
  } cases[] = {
      {"elements of one name inside each other",
       "<body><div>a<div>b<div>c</div>d</div>e</div><div>f</div></body>", true,
       {"0 DIV(26) \"a\" children=1", "0 DIV(26) \"b\" children=1", "0 DIV(26) \"c\"", "0 DIV(26) \"d\" children=1",
        "0 DIV(26) \"e\" children=1", "0 DIV(26) \"f\""}},
      {"a comment holding tags",
       "<body><p>x<!-- note --><b>z</b></p><a href=\"a.htm\">w<!-- </a> --></a></body>", true,
       {"0 P(64) \"x\" children=2", "0 B(7) \"z\"", "1 A(1) \"w\" href=a.htm children=1"}},
      {"a comment holding \">\" and a tag of the next child's name",
       "<body><p>a<!-- x > <b>fake</b> --><b>real</b> c</p></body>", true,
       {"0 P(64) \"a\" children=2", "0 B(7) \"real\"", "0 P(64) \"c\" children=2"}},
      {"a conditional comment holding a script",
       "<body><!--[if lt IE 9]><script src=\"x.js\"></script><![endif]--><p>shown</p></body>", true,
       {"0 P(64) \"shown\""}},
      {"a comment around what shows only where the condition fails",
       "<body><!--[if !IE]><!--><p>modern</p><!--<![endif]--><p>after</p></body>", true,
       {"0 P(64) \"modern\"", "0 P(64) \"after\""}},
      {"commented-out markup",
       "<body><div>news<!-- <div class=\"ad\">Buy <b>now</b></div> --><p>story</p></div></body>", true,
       {"0 DIV(26) \"news\" children=2", "0 P(64) \"story\""}},
      {"comments holding \"->\" and \"a > b\" between texts",
       "<body><p>one <!-- next -> two --> two <!-- if a > b --><b>three</b> four</p></body>", true,
       {"0 P(64) \"one\" children=3", "0 P(64) \"two\" children=3", "0 B(7) \"three\"",
        "0 P(64) \"four\" children=3"}},
      {"a script holding an end tag", "<body><div>s<script>document.write('</div>');</script>t</div><p>u</p></body>",
       true, {"0 DIV(26) \"s\" children=1", "0 DIV(26) \"t\" children=1", "0 P(64) \"u\""}},
      {"markup characters in texts and attributes",
       "<body><p title=\"a>b\">1 &lt; 2 &amp;&nbsp;<a href=\"q.htm?a=1&amp;b=2\">go &gt;</a></p></body>", true,
       {"0 P(64) \"1 < 2 &\" children=1", "1 A(1) \"go >\" href=q.htm?a=1&b=2"}},
      {"elements without an end tag and empty ones",
       "<body><p>i<img src=\"i.png\" alt=\"Icon\">j<br>k</p><p></p><span></span><p>l</p></body>", true,
       {"0 P(64) \"i\" children=2", "1 IMG(46) \"\" alt=Icon", "0 P(64) \"j\" children=2",
        "0 P(64) \"k\" children=2", "0 P(64) \"l\""}},
      {"list items with their end tags", "<body><ul><li>one</li><li>two <ul><li>inner</li></ul></li></ul></body>",
       true, {"0 LI(53) \"one\"", "0 LI(53) \"two\" children=1", "0 LI(53) \"inner\""}},
      {"list items without their end tags", "<body><ul><li>one</li><li>two <b>2</b></li><li>three</li></ul></body>",
       false, {"0 LI(53) \"one\"", "0 LI(53) \"two\" children=1", "0 B(7) \"2\"", "0 LI(53) \"three\""}},
      {"nested list items without their end tags", "<body><ul><li>a<ul><li>b<li>c</ul><li>d</ul></body>", false,
       {"0 LI(53) \"a\" children=1", "0 LI(53) \"b\"", "0 LI(53) \"c\"", "0 LI(53) \"d\""}},
      {"an inner list ending the last item without end tags", "<body><ul><li>a<ul><li>b<li>c</ul></ul></body>", false,
       {"0 LI(53) \"a\" children=1", "0 LI(53) \"b\"", "0 LI(53) \"c\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.records, records_of(c.html, HtmlFlavour::mshtml, c.li_end_tags));
    for (const auto& record : model.elements()) {
      if (record->tagSource.empty()) continue;  // a text run of an element that holds others
      SCOPED_TRACE(page_test::narrow(record->text));
      BSTR outer = nullptr;
      ASSERT_EQ(S_OK, record->htmlElement->get_outerHTML(&outer));
      EXPECT_EQ(page_test::narrow(clean_text(outer != nullptr ? outer : u"")), page_test::narrow(record->tagSource));
      SysFreeString(outer);
    }
  }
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
      {"an icon link named by its aria-label or title",
       "<body><a href=\"f.htm\" aria-label=\"Share on Facebook\"><svg aria-hidden=\"true\"><path d=\"M9 8h2\"/></svg></a>"
       "<a href=\"m.htm\" title=\"Send by mail\"><svg aria-hidden=\"true\"></svg></a></body>",
       {"1 A(1) \"Share on Facebook\" href=f.htm children=1", "1 A(1) \"Send by mail\" href=m.htm children=1"}},
      {"a heading in a link", "<body><a href=\"s.htm\"><h2>Story <b>title</b></h2></a></body>",
       {"1 A(1) \"Story title\" href=s.htm children=1"}},
      {"a heading in pieces", "<body><h1><span>mozilla</span> <i>dot</i> org</h1></body>",
       {"0 H1(35) \"mozilla dot org\" children=2"}},
      {"a heading that holds a link keeps the link a record of its own",
       "<body><h2><a href=\"a.htm\">Linked</a> and more</h2></body>",
       {"1 A(1) \"Linked\" href=a.htm", "0 H2(36) \"and more\" children=1"}},
      {"a heading's text in a span of its own beside a link is the heading's",
       "<body><h2><span id=\"History\">History</span><span>[<a href=\"e.htm\">edit</a>]</span></h2>"
       "<p><span>Plain</span></p></body>",
       {"0 SPAN(36) \"History\"", "1 A(1) \"edit\" href=e.htm", "0 SPAN(73) \"Plain\""}},
      {"tags in a comment count for nothing: a heading stays whole, a link says no image of it",
       "<body><h2>Title <b>x</b><!-- <a href=\"x.htm\">old</a> --></h2>"
       "<a href=\"h.htm\">Home<!-- <IMG src=\"l.png\" alt=\"Old logo\"> --></a>"
       "<a href=\"i.htm\"><!-- <img alt=\"a\"> --><img src=\"i.png\" alt=\"Icon\"> text</a>"
       "<button><!-- <IMG src=\"o.png\" alt=\"Old\"> --><img src=\"s.png\" alt=\"Search\"></button></body>",
       {"0 H2(36) \"Title x\" children=2", "1 A(1) \"Home\" href=h.htm children=1",
        "1 A(1) \"Icon text\" href=i.htm children=2", "1 BUTTON(15) \"Search\" children=2"}},
      {"a select box without its options",
       "<body><select name=\"s\"><option>One</option><option selected>Two</option></select><p>after</p></body>",
       {"1 SELECT(71) \"\" children=2", "0 P(64) \"after\""}},
      {"captions", "<body><table><caption>Times</caption><tr><td>x</td></tr></table>"
       "<figure><figcaption>Bridge at night</figcaption></figure></body>",
       {"0 CAPTION(16) \"Times\"", "0 TD(81) \"x\"", "0 FIGCAPTION(-1) \"Bridge at night\""}},
      {"no-break spaces", "<body><span>John&nbsp;Gruber</span><p>x<b>y</b>&nbsp;z</p></body>",
       {"0 SPAN(73) \"John Gruber\"", "0 P(64) \"x\" children=1", "0 B(7) \"y\"", "0 P(64) \"z\" children=1"}},
  };
  expect_records(cases, HtmlFlavour::mshtml);
}

// Elements with nothing to say are passed over: empty anchors, empty elements, what is hidden
// from assistive technology with all it holds, and the separators between navigation links,
// while punctuation that belongs to the text stays.
TEST_F(MshtmlWalk, ElementsWithNothingToSayAndSeparatorsBetweenLinksArePassedOver) {
  std::vector<WalkCase> cases = {
      {"empty anchors and empty elements before the first heading",
       "<body><a id=\"top\"></a><a name=\"content\"></a><div class=\"clear\"></div><span> </span><hr>"
       "<table><tr><td></td><td>&nbsp;</td></tr></table><h1>Daily News</h1></body>",
       {"0 H1(35) \"Daily News\""}},
      {"headings and paragraphs an editor left empty: zero-width and no-break spaces",
       "<body><h2 class=\"wp-block-heading\">&#8203;&nbsp;</h2><p>Indoor sessions</p>"
       "<h2><strong>&#8203;</strong>&nbsp;</h2><p>&#xFEFF;&#8288; </p><h2>Race day</h2></body>",
       {"0 P(64) \"Indoor sessions\"", "0 H2(36) \"Race day\""}},
      {"bars between the links of a navigation bar",
       "<body><div id=\"nav\"><a href=\"/\">Home</a> | <a href=\"/world\">World</a> |\n"
       "<a href=\"/sport\">Sport</a></div><p>Lead story</p></body>",
       {"1 A(1) \"Home\" href=http://www.example.com/", "1 A(1) \"World\" href=http://www.example.com/world",
        "1 A(1) \"Sport\" href=http://www.example.com/sport", "0 P(64) \"Lead story\""}},
      {"brackets around a section's edit link, and between language links",
       "<body><h2><span class=\"mw-headline\">History</span><span class=\"mw-editsection\">"
       "<span class=\"mw-editsection-bracket\">[</span><a href=\"/w/edit\">edit</a>"
       "<span class=\"mw-editsection-bracket\">]</span></span></h2>"
       "<p>[<a href=\"/fr\">fran&ccedil;ais</a>] [<a href=\"/de\">Deutsch</a>]</p></body>",
       {"0 SPAN(36) \"History\"", "1 A(1) \"edit\" href=http://www.example.com/w/edit",
        "1 A(1) \"fran?ais\" href=http://www.example.com/fr", "1 A(1) \"Deutsch\" href=http://www.example.com/de"}},
      {"slashes, middle dots and marks hidden from assistive technology",
       "<body><ul class=\"menu\"><li><a href=\"a.htm\">News</a><span aria-hidden=\"true\"> &middot; </span></li>"
       "<li><a href=\"b.htm\">Blog</a> / </li><li><a href=\"c.htm\">Shop</a></li></ul>"
       "<div aria-hidden=\"true\"><p>Decoration</p><a href=\"d.htm\">Hidden link</a></div><p>Body</p></body>",
       {"1 A(1) \"News\" href=a.htm", "1 A(1) \"Blog\" href=b.htm", "1 A(1) \"Shop\" href=c.htm", "0 P(64) \"Body\""}},
      {"a breadcrumb trail keeps the page's own name, without the mark before it",
       "<body><p class=\"crumbs\"><a href=\"/\">Home</a> &gt; <a href=\"/tech\">Tech</a> &gt; Phones</p></body>",
       {"1 A(1) \"Home\" href=http://www.example.com/", "1 A(1) \"Tech\" href=http://www.example.com/tech",
        "0 P(64) \"Phones\" children=2"}},
      {"a bracketed word between bracketed links loses the brackets on both sides",
       "<body><p><b>Sorted by:</b> [ <a href=\"date.htm\">Date</a> ] [ Thread ] [ <a href=\"author.htm\">Author</a> ]"
       "</p></body>",
       {"0 B(7) \"Sorted by:\"", "1 A(1) \"Date\" href=date.htm", "0 P(64) \"Thread\" children=3",
        "1 A(1) \"Author\" href=author.htm"}},
      {"marks joined to words, marks inside the text and marks away from links stay",
       "<body><p><a href=\"c.htm\">News</a> (2 comments) | today</p>"
       "<p>Up / <a href=\"u.htm\">top</a></p><p>Top ] [ 2 / 3 &gt;&gt; end</p><p>&gt; quoted &gt;</p></body>",
       {"1 A(1) \"News\" href=c.htm", "0 P(64) \"(2 comments) | today\" children=1", "0 P(64) \"Up\" children=1",
        "1 A(1) \"top\" href=u.htm", "0 P(64) \"Top ] [ 2 / 3 >> end\"", "0 P(64) \"> quoted >\""}},
      {"punctuation that belongs to the text stays",
       "<body><p>2 &gt; 1</p><p>Read <a href=\"r.htm\">the report</a>, then sign.</p><p>|</p><p>Q &amp; A</p>"
       "<p>Why?</p><p>.</p></body>",
       {"0 P(64) \"2 > 1\"", "0 P(64) \"Read\" children=1", "1 A(1) \"the report\" href=r.htm",
        "0 P(64) \", then sign.\" children=1", "0 P(64) \"|\"", "0 P(64) \"Q & A\"", "0 P(64) \"Why?\"",
        "0 P(64) \".\""}},
      {"a sentence's marks alone after a link end the link's sentence",
       "<body><p>Read <a href=\"r.htm\">the report</a>.</p><p>Ask <a href=\"c.htm\">the captain</a>?!</p>"
       "<p>See <a href=\"t.htm\">the times</a> ;</p></body>",
       {"0 P(64) \"Read\" children=1", "1 A(1) \"the report\" href=r.htm", "0 P(64) \"Ask\" children=1",
        "1 A(1) \"the captain\" href=c.htm", "0 P(64) \"See\" children=1", "1 A(1) \"the times\" href=t.htm"}},
      {"icons hidden from assistive technology inside a link and a heading",
       "<body><h2><span class=\"icon\" aria-hidden=\"true\">&sect;</span> House rules</h2>"
       "<a href=\"p2.htm\" rel=\"next\">Next page <span aria-hidden=\"true\">&rsaquo;</span></a></body>",
       {"0 H2(36) \"House rules\" children=1", "1 A(1) \"Next page\" href=p2.htm children=1"}},
      {"signs hidden from assistive technology in buttons and labels: no part of the label",
       "<body><button><span aria-hidden=\"true\">&times;</span></button>"
       "<button>Dismiss <span aria-hidden=\"true\">&times;</span></button>"
       "<button aria-label=\"Close\"><span aria-hidden=\"true\">&times;</span></button>"
       "<label>Name <span aria-hidden=\"true\">*</span><input type=\"text\"></label></body>",
       {"1 BUTTON(15) \"\" children=1", "1 BUTTON(15) \"Dismiss\" children=1", "1 BUTTON(15) \"Close\" children=1",
        "0 LABEL(51) \"Name\" children=2", "1 INPUT(47) \"Name\""}},
  };
  expect_records(cases, HtmlFlavour::mshtml);
}

// What real pages set around their texts takes no stop of its own: an object replacement
// character alone after the body's start, quotation marks alone around a link in a list item, a
// colon alone after inline code, a heading's own permalink; a code block keeps its lines.
TEST_F(MshtmlWalk, MarksOfRealPagesTakeNoStopAndACodeBlockKeepsItsLines) {
  std::vector<WalkCase> cases = {
      {"an object replacement character alone after the body's start",
       "<body>\xEF\xBF\xBC<p>First text</p></body>", {"0 P(64) \"First text\""}},
      {"quotation marks alone around a link in a list item",
       "<body><ul><li>\xE2\x80\x9C<a href=\"t.htm\">The timetable</a>\xE2\x80\x9D</li>"
       "<li>\"<a href=\"f.htm\">Fares</a>\"</li></ul></body>",
       {"1 A(1) \"The timetable\" href=t.htm", "1 A(1) \"Fares\" href=f.htm"}},
      {"a colon alone after inline code, a colon of a sentence stays",
       "<body><p><code>timeout</code>:</p><p>.</p><p>Set <code>retries</code>: how often.</p></body>",
       {"0 CODE(19) \"timeout\"", "0 P(64) \".\"", "0 P(64) \"Set\" children=1", "0 CODE(19) \"retries\"",
        "0 P(64) \": how often.\" children=1"}},
      {"a heading's own permalink",
       "<body><h2 id=\"lines\">Lines<a class=\"anchor\" href=\"#lines\">\xC2\xB6</a></h2>"
       "<h2>Fares <a href=\"fares.htm\">#</a></h2></body>",
       {"0 H2(36) \"Lines\" children=1", "0 H2(36) \"Fares\" children=1", "1 A(1) \"#\" href=fares.htm"}},
      {"a code block's lines", "<body><pre>timeout = 45\nretries = 3\n\nname = \"tram\"</pre>"
       "<pre><code><span>a</span> = 1\n<span>b</span> = 2</code></pre></body>",
       {"0 PRE(66) \"timeout = 45\"", "0 PRE(66) \"retries = 3\"", "0 PRE(66) \"name = \"tram\"\"",
        "0 PRE(66) \"a = 1\" children=1", "0 PRE(66) \"b = 2\" children=1"}},
  };
  expect_records(cases, HtmlFlavour::mshtml);
}

// A link to an empty anchor that was passed over lands on the record after it.
TEST_F(MshtmlWalk, ALinkToAPassedOverAnchorLandsOnTheNextRecord) {
  records_of("<body><p>Intro</p><a name=\"comments\"></a><h2>Comments</h2><p>First!</p><a name=\"end\"></a>"
             "</body>",
             HtmlFlavour::mshtml);
  struct {
    const char16_t* name;
    const char* text;
  } cases[] = {{u"comments", "Comments"}, {u"COMMENTS", "Comments"}, {u"end", "First!"}, {u"nowhere", "Intro"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(page_test::narrow(c.name));
    state.go_to_anchor(c.name);
    std::u16string text;
    ASSERT_TRUE(model.text(text));
    EXPECT_EQ(c.text, page_test::narrow(text));
  }
}

// A formula says its alternative text, else its own characters without its annotations.
TEST_F(MshtmlWalk, FormulasAreOneRecordWithTheirText) {
  std::vector<WalkCase> cases = {
      {"with and without alttext, an annotation left out",
       "<body><p>The roots are</p><math alttext=\"x equals 2\"><mi>x</mi><mo>=</mo><mn>2</mn></math>"
       "<math display=\"block\"><semantics><mrow><mi>a</mi><mo>+</mo><mi>b</mi></mrow>"
       "<annotation encoding=\"application/x-tex\">a+b</annotation></semantics></math><p>end</p></body>",
       {"0 P(64) \"The roots are\"", "0 MATH(-1) \"x equals 2\" children=3", "0 MATH(-1) \"a+b\" children=1",
        "0 P(64) \"end\""}},
      {"formulas of a script library between texts in the body: each its clipped MathML copy, once",
       "<body>Let <mjx-container jax=\"CHTML\" style=\"position: relative;\"><mjx-math aria-hidden=\"true\">"
       "<mjx-mi><mjx-c class=\"mjx-c1D453\"></mjx-c></mjx-mi></mjx-math><mjx-assistive-mml display=\"inline\" "
       "style=\"position: absolute; top: 0px; left: 0px; clip: rect(1px, 1px, 1px, 1px)\"><math><mi>f</mi><mo>=</mo>"
       "<mn>0</mn></math></mjx-assistive-mml></mjx-container> be given and <mjx-container jax=\"CHTML\">"
       "<mjx-math aria-hidden=\"true\"><mjx-c></mjx-c></mjx-math><mjx-assistive-mml display=\"inline\"><math>"
       "<mi>g</mi></math></mjx-assistive-mml></mjx-container> hold.<h2>Next</h2>After <mjx-container jax=\"CHTML\">"
       "<mjx-math aria-hidden=\"true\"><mjx-c></mjx-c></mjx-math><mjx-assistive-mml display=\"inline\"><math>"
       "<mi>h</mi></math></mjx-assistive-mml></mjx-container> the end.</body>",
       {"0 BODY(13) \"Let\" children=4", "0 MATH(-1) \"f=0\" children=3", "0 BODY(13) \"be given and\" children=4",
        "0 MATH(-1) \"g\" children=1", "0 BODY(13) \"hold.\" children=4", "0 H2(36) \"Next\"",
        "0 BODY(13) \"After\" children=4", "0 MATH(-1) \"h\" children=1", "0 BODY(13) \"the end.\" children=4"}},
      {"a formula inside a paragraph keeps its place",
       "<body><p>Energy is <math><mi>E</mi><mo>=</mo><mi>m</mi><msup><mi>c</mi><mn>2</mn></msup></math> "
       "as shown.</p></body>",
       {"0 P(64) \"Energy is\" children=1", "0 MATH(-1) \"E=mc2\" children=4", "0 P(64) \"as shown.\" children=1"}},
  };
  expect_records(cases, HtmlFlavour::mshtml);
}

// Each control is one record whose text is its whole label, from the page's own markup.
TEST_F(MshtmlWalk, ControlsAreOneRecordEachWithTheirWholeLabel) {
  std::vector<WalkCase> cases = {
      {"a login form",
       "<body><form action=\"/login\" method=\"post\">"
       "<label for=\"user\">User name</label> <input type=\"text\" id=\"user\" name=\"user\">"
       "<label>Password <input type=\"password\" name=\"pw\"></label>"
       "<input type=\"checkbox\" id=\"keep\" name=\"keep\"> <label for=\"keep\">Keep me signed in</label>"
       "<input type=\"submit\" value=\"Sign in\"></form></body>",
       {"0 LABEL(51) \"User name\"", "1 INPUT(47) \"User name\"", "0 LABEL(51) \"Password\" children=1",
        "1 INPUT(47) \"Password\"", "1 INPUT(47) \"Keep me signed in\"", "0 LABEL(51) \"Keep me signed in\"",
        "1 INPUT(47) \"Sign in\""}},
      {"radio buttons whose labels begin with the same word",
       "<body><fieldset><legend>Account type</legend>"
       "<input type=\"radio\" name=\"t\" id=\"t1\" value=\"p\"><label for=\"t1\">Personal account</label><br>"
       "<input type=\"radio\" name=\"t\" id=\"t2\" value=\"b\"><label for=\"t2\">Personal business account</label>"
       "</fieldset></body>",
       {"0 LEGEND(52) \"Account type\"", "1 INPUT(47) \"Personal account\"", "0 LABEL(51) \"Personal account\"",
        "1 INPUT(47) \"Personal business account\"", "0 LABEL(51) \"Personal business account\""}},
      {"buttons and fields labelled by their own attributes",
       "<body><div class=\"header\"><button type=\"button\" class=\"menu-toggle\" aria-label=\"Open menu\">"
       "<span class=\"icon\"></span></button>"
       "<form role=\"search\"><input type=\"search\" name=\"q\" placeholder=\"Search the site\">"
       "<button type=\"submit\"><img src=\"search.png\" alt=\"Search\"></button>"
       "<button type=\"reset\">Clear <b>all</b></button><input type=\"image\" src=\"go.png\" alt=\"Go\">"
       "<input type=\"text\" name=\"zip\" title=\"Postcode\"></form></div></body>",
       {"1 BUTTON(15) \"Open menu\" children=1", "1 INPUT(47) \"Search the site\"", "1 BUTTON(15) \"Search\" children=1",
        "1 BUTTON(15) \"Clear all\" children=1", "1 INPUT(47) \"Go\"", "1 INPUT(47) \"Postcode\""}},
      {"a label without for beside the wrapper of its field, in one group",
       "<body><h2>Members sign in</h2><form class=\"form-horizontal\"><div class=\"form-group\">"
       "<label class=\"control-label\">Card number</label><div class=\"input-wrap\">"
       "<input type=\"text\" name=\"username\" class=\"form-control\"></div></div>"
       "<div class=\"form-group\"><label class=\"control-label\">Notes</label><p>Optional</p>"
       "<div class=\"input-wrap\"><input type=\"text\" name=\"notes\"></div></div></form></body>",
       {"0 H2(36) \"Members sign in\"", "0 LABEL(51) \"Card number\"", "1 INPUT(47) \"Card number\"",
        "0 LABEL(51) \"Notes\"", "0 P(64) \"Optional\"", "1 INPUT(47) \"\""}},
      {"the text beside a control without a label",
       "<body><form><p>Search: <input type=\"text\" name=\"s\"></p>"
       "<p><input type=\"checkbox\" name=\"terms\"> I accept the terms</p>"
       "<table><tr><td>E-mail</td><td><input type=\"text\" name=\"mail\"></td></tr></table>"
       "<p>A long paragraph of text that is far too long to be the label of the field that follows it here."
       "</p><input type=\"text\" name=\"other\"></form></body>",
       {"0 P(64) \"Search:\" children=1", "1 INPUT(47) \"Search\"", "1 INPUT(47) \"I accept the terms\"",
        "0 P(64) \"I accept the terms\" children=1", "0 TD(81) \"E-mail\"", "1 INPUT(47) \"E-mail\"",
        "0 P(64) \"A long paragraph of text that is far too long to be the label of the field that follows it "
        "here.\"",
        "1 INPUT(47) \"\""}},
      {"a settings form with several select boxes",
       "<body><form class=\"settings\"><h2>Display</h2>"
       "<label for=\"lang\">Language</label><select id=\"lang\" name=\"lang\"><option>English</option>"
       "<option selected>Deutsch</option></select>"
       "<label for=\"tz\">Time zone</label> <select id=\"tz\" name=\"tz\"><option>UTC</option><option>CET</option>"
       "</select><label>Items per page <select name=\"n\"><option>10</option><option>20</option></select></label>"
       "<label for=\"theme\">Theme</label><textarea id=\"theme\" name=\"notes\" rows=\"2\">dark</textarea>"
       "<input type=\"submit\" value=\"Save settings\"></form></body>",
       {"0 H2(36) \"Display\"", "0 LABEL(51) \"Language\"", "1 SELECT(71) \"Language\" children=2",
        "0 LABEL(51) \"Time zone\"", "1 SELECT(71) \"Time zone\" children=2", "0 LABEL(51) \"Items per page\" children=1",
        "1 SELECT(71) \"Items per page\" children=2", "0 LABEL(51) \"Theme\"", "1 TEXTAREA(82) \"Theme\"",
        "1 INPUT(47) \"Save settings\""}},
  };
  expect_records(cases, HtmlFlavour::mshtml);
}

// What a style sheet, "visibility:hidden" or the "hidden" attribute hides gives no record, and
// its links are not among the records that link moves reach.
TEST_F(MshtmlWalk, WhatVisibilityAndTheHiddenAttributeHideGivesNoRecord) {
  std::vector<WalkCase> cases = {
      {"a drop-down menu hidden by the style sheet",
       "<html><head><style>.menu .submenu { visibility: hidden } .menu li:hover .submenu { visibility: visible }"
       "</style></head><body><ul class=\"menu\"><li><a href=\"/\">Home</a><ul class=\"submenu\">"
       "<li><a href=\"/archive\">Archive</a></li><li><a href=\"/about\">About</a></li></ul></li></ul>"
       "<p>Story</p></body></html>",
       {"1 A(1) \"Home\" href=http://www.example.com/", "0 P(64) \"Story\""}},
      {"inline visibility, shown again inside, and the hidden attribute",
       "<body><div style=\"visibility:hidden\"><p>Secret</p><a href=\"s.htm\">Secret link</a>"
       "<p style=\"visibility:visible\">Shown again</p></div><p hidden>Old notice</p>"
       "<a href=\"x.htm\" hidden>Hidden link</a><p>End</p></body>",
       {"0 P(64) \"Shown again\"", "0 P(64) \"End\""}},
  };
  expect_records(cases, HtmlFlavour::mshtml);
}

// A link around an image says the image's alternative text with its own text; on a page of
// layout tables and font tags a link is one record.
TEST_F(MshtmlWalk, LinksWithImagesAndLinksInLayoutTablesAreOneRecordEach) {
  std::vector<WalkCase> cases = {
      {"an image and a text in one link",
       "<body><a href=\"/story\"><img src=\"t.jpg\" alt=\"Flooded street\"> Floods close the high street</a>"
       "<a href=\"/more\">More news <img src=\"arrow.gif\" alt=\"more\"></a>"
       "<a href=\"/home\"><img src=\"logo.png\" alt=\"Daily News\"> Daily News</a></body>",
       {"1 A(1) \"Flooded street Floods close the high street\" href=http://www.example.com/story children=1",
        "1 A(1) \"More news\" href=http://www.example.com/more children=1",
        "1 A(1) \"Daily News\" href=http://www.example.com/home children=1"}},
      {"a forum index of layout tables",
       "<body><table width=\"100%\" border=\"0\" cellpadding=\"2\"><tr><td class=\"row1\" width=\"60%\">"
       "<font face=\"Verdana\" size=\"2\"><a href=\"viewforum.php?f=1\" class=\"forumlink\"><b>General</b> "
       "discussion</a></font><br><font size=\"1\">Talk about anything</font></td>"
       "<td class=\"row2\"><a href=\"viewtopic.php?t=2\"><font color=\"#000080\">Re: <i>battery</i> life</font>"
       "</a></td></tr></table></body>",
       {"1 A(1) \"General discussion\" href=viewforum.php?f=1 children=1", "0 FONT(31) \"Talk about anything\"",
        "1 A(1) \"Re: battery life\" href=viewtopic.php?t=2 children=1"}},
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

// A comment ends at "-->" whatever it holds: none of its text is read in either flavour, and
// what follows it is read once.
TEST_F(PageWalk, NoTextOfACommentIsReadWhateverItHolds) {
  const std::string page =
      "<body><!--[if lt IE 9]><script src=\"x.js\"></script><![endif]--><p>one <!-- next -> two --> two "
      "<!-- if a > b --><b>three</b> four</p><div>news<!-- <div class=\"ad\">Buy <b>now</b></div> --><p>story</p>"
      "</div></body>";
  const Lines shown = {"one", "two", "three", "four", "news", "story"};
  for (HtmlFlavour flavour : {HtmlFlavour::mshtml, HtmlFlavour::compact}) {
    SCOPED_TRACE(flavour == HtmlFlavour::mshtml ? "mshtml" : "compact");
    records_of(page, flavour);
    Lines texts;
    for (const auto& record : model.elements()) {
      std::string text = page_test::narrow(trim_text(record->text));
      if (!text.empty()) texts.push_back(text);
    }
    EXPECT_EQ(shown, texts) << testing::PrintToString(described_records());
  }
}

// An item without its end tag ends where the next item or the end of its list stands, also
// when a list inside it ends it: the scan goes on after the inner list, not back into it.
TEST_F(PageWalk, NestedItemsWithoutTheirEndTagsGiveTheSameRecordsAsWithThem) {
  struct {
    const char* name;
    const char* page;
    HtmlFlavour flavour;
    Lines records;
  } cases[] = {
      {"an inner list in the middle item", "<body><ul><li>a<ul><li>b<li>c</ul><li>d</ul><p>after</p></body>",
       HtmlFlavour::mshtml,
       {"0 LI(53) \"a\" children=1", "0 LI(53) \"b\"", "0 LI(53) \"c\"", "0 LI(53) \"d\"", "0 P(64) \"after\""}},
      {"an inner list ending the last item", "<body><ul><li>a<ul><li>b<li>c</ul></ul><p>after</p></body>",
       HtmlFlavour::mshtml, {"0 LI(53) \"a\" children=1", "0 LI(53) \"b\"", "0 LI(53) \"c\"", "0 P(64) \"after\""}},
      {"three levels", "<body><ul><li>a<ul><li>b<ul><li>b1<li>b2</ul></ul></ul><p>after</p></body>",
       HtmlFlavour::mshtml,
       {"0 LI(53) \"a\" children=1", "0 LI(53) \"b\" children=1", "0 LI(53) \"b1\"", "0 LI(53) \"b2\"",
        "0 P(64) \"after\""}},
      {"an inner list ending the last item, compact", "<body><ul><li>a<ul><li>b<li>c</ul></ul><p>after</p></body>",
       HtmlFlavour::compact, {"0 LI(53) \"a\" children=1", "1 LI(53) \"b\"", "1 LI(53) \"c\"", "1 P(64) \"after\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.records, records_of(c.page, c.flavour, true));
    EXPECT_EQ(c.records, records_of(c.page, c.flavour, false));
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
      // No child to walk: the body's markup is read as the texts that stand in it.
      {"IHTMLElement", "get_children", HtmlFlavour::mshtml, true, {"0 BODY(13) \"link\"", "0 BODY(13) \"two\""}},
      // An element's outer HTML is its stretch of the parent's: it is read only where that is
      // not whole (a list item without its end tag, a comment).
      {"IHTMLElement", "get_outerHTML", HtmlFlavour::mshtml, true,
       {"1 A(1) \"link\" href=http://www.example.com/a.htm", "0 P(64) \"two\""}},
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
