// The serialisation rules of the documents: inner HTML, outer HTML and inner text of small
// pages, as a table of cases.
#include "html_test_support.h"

using namespace html_test;

namespace {

struct SerialisationCase {
  const char* name;
  const char* body;            // inside <body>, holding an element of id "x"
  bool li_end_tags;
  const char16_t* inner_html;  // of element "x"
  const char16_t* inner_text;
  const char16_t* outer_html;  // null: not checked
};

const SerialisationCase serialisation_cases[] = {
    {"a paragraph holding a bold word", "<p id=x><b>bold</b> text</p>", true, u"<B>bold</B> text", u"bold text",
     u"<P id=\"x\"><B>bold</B> text</P>"},
    {"entities decoded and written back", "<p id=x>a &amp; b &lt;c&gt; d&nbsp;e</p>", true,
     u"a &amp; b &lt;c&gt; d&nbsp;e", u"a & b <c> d\u00A0e", nullptr},
    {"entities at the ends and side by side, a quote in text as it is", "<p id=x>&lt;&amp;\"q\" &gt;&gt;</p>", true,
     u"&lt;&amp;\"q\" &gt;&gt;", u"<&\"q\" >>", nullptr},
    {"attribute values quoted and escaped", "<div id=x><a href='a.htm?x=1&amp;y=\"2\"' target=_top>l</a></div>",
     true, u"<A href=\"a.htm?x=1&amp;y=&quot;2&quot;\" target=\"_top\">l</A>", u"l", nullptr},
    {"one character of each entity alone in a text or a value",
     "<div id=x><i>a&nbsp;b</i><i>a&gt;b</i><i>a&lt;b</i><i>a&amp;b</i><b title='say \"hi\"'>q\"</b></div>", true,
     u"<I>a&nbsp;b</I><I>a&gt;b</I><I>a&lt;b</I><I>a&amp;b</I><B title=\"say &quot;hi&quot;\">q\"</B>",
     u"a\u00A0ba>ba<ba&bq\"", nullptr},
    {"attributes in source order, names in lower case", "<div id=x><IMG SRC=i.png ALT='' Width=3></div>", true,
     u"<IMG src=\"i.png\" alt=\"\" width=\"3\">", u"", nullptr},
    {"void elements without end tags", "<p id=x>a<br>b<input type=text value=v><hr></p>", true,
     u"a<BR>b<INPUT type=\"text\" value=\"v\">", u"a\r\nb", nullptr},
    {"list items with end tags", "<ul id=x><li>one</li><li>two</li></ul>", true, u"<LI>one</LI><LI>two</LI>",
     u"one\r\ntwo", nullptr},
    {"list items without end tags by the document option", "<ul id=x><li>one</li><li>two</li></ul>", false,
     u"<LI>one<LI>two", u"one\r\ntwo", nullptr},
    {"a comment as an element of tag name !", "<div id=x>a<!-- note -->b</div>", true, u"a<!-- note -->b", u"ab",
     nullptr},
    {"white space runs collapse outside PRE", "<div id=x>  a \n\t b  <pre>  c\n  d</pre></div>", true,
     u" a b <PRE>  c\n  d</PRE>", u" a b \r\n  c\n  d", nullptr},
    {"script text kept in the inner HTML, not in the inner text",
     "<div id=x>a<script>if (a < b) x();</script>b</div>", true, u"a<SCRIPT>if (a < b) x();</SCRIPT>b", u"ab",
     nullptr},
    {"blocks separated by CR LF", "<div id=x><h1>T</h1><p>one</p><p>two</p>tail</div>", true,
     u"<H1>T</H1><P>one</P><P>two</P>tail", u"T\r\none\r\ntwo\r\ntail", nullptr},
    {"a table's rows on lines of their own",
     "<table id=x><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", true,
     u"<TR><TD>a</TD><TD>b</TD></TR><TR><TD>c</TD></TR>", u"ab\r\nc", nullptr},
};

TEST(Serialisation, ElementsSerialiseByTheDocumentedRules) {
  for (const SerialisationCase& c : serialisation_cases) {
    SCOPED_TRACE(c.name);
    std::string page = std::string("<html><body>") + c.body + "</body></html>";
    Ref<IUnknown> document = document_from(page, host::HtmlFlavour::mshtml, c.li_end_tags);
    Ref<IHTMLElement> x = element_by_id(document.get(), u"x");
    ASSERT_TRUE(x);
    EXPECT_EQ(narrow(c.inner_html), narrow(inner_html(x.get())));
    EXPECT_EQ(narrow(c.inner_text), narrow(inner_text(x.get())));
    if (c.outer_html != nullptr) {
      EXPECT_EQ(narrow(c.outer_html), narrow(outer_html(x.get())));
    }
  }
}

TEST(Serialisation, TagNamesAreCapitalsInTagNameAndNodeName) {
  Ref<IUnknown> document = document_from("<body><span id=x>s</span></body>");
  Ref<IHTMLElement> x = element_by_id(document.get(), u"x");
  ASSERT_TRUE(x);
  BSTR text = nullptr;
  ASSERT_EQ(S_OK, x->get_tagName(&text));
  EXPECT_EQ(u"SPAN", taken(text));
  Ref<IHTMLDOMNode> node = as<IHTMLDOMNode>(x.get(), IID_IHTMLDOMNode);
  ASSERT_EQ(S_OK, node->get_nodeName(&text));
  EXPECT_EQ(u"SPAN", taken(text));
}

TEST(Serialisation, ACommentIsAChildOfTagNameBangWithEmptyTexts) {
  Ref<IUnknown> document = document_from("<body><div id=x>a<!--c-->b</div></body>");
  Ref<IHTMLElement> x = element_by_id(document.get(), u"x");
  Ref<IDispatch> children_dispatch;
  ASSERT_EQ(S_OK, x->get_children(children_dispatch.out()));
  Ref<IHTMLElementCollection> children = as<IHTMLElementCollection>(children_dispatch.get(), IID_IHTMLElementCollection);
  LONG length = 0;
  ASSERT_EQ(S_OK, children->get_length(&length));
  ASSERT_EQ(1, length);
  Ref<IDispatch> item;
  ASSERT_EQ(S_OK, children->item(number_variant(0), number_variant(0), item.out()));
  Ref<IHTMLElement> comment = as<IHTMLElement>(item.get(), IID_IHTMLElement);
  BSTR tag = nullptr;
  ASSERT_EQ(S_OK, comment->get_tagName(&tag));
  EXPECT_EQ(u"!", taken(tag));
  EXPECT_EQ(u"", inner_html(comment.get()));
  EXPECT_EQ(u"", inner_text(comment.get()));
  EXPECT_EQ(u"<!--c-->", outer_html(comment.get()));
}

TEST(Serialisation, NoStringIsLeftAliveByTheReads) {
  long before = 0;
  {
    Ref<IUnknown> document = document_from("<body><p id=x><b>bold</b> text</p></body>");
    before = host::live_automation_strings();
    Ref<IHTMLElement> x = element_by_id(document.get(), u"x");
    inner_html(x.get());
    inner_text(x.get());
  }
  EXPECT_EQ(before, host::live_automation_strings());
}

}  // namespace

// Where the parser's nodes land in the tree: whole pages and the root's outer HTML.
struct PlacementCase {
  const char* name;
  std::string page;
  std::u16string root_outer_html;
};

TEST(Serialisation, NodesLandWhereTheParserPlacesThem) {
  const PlacementCase cases[] = {
      {"a boolean attribute without a value takes its name, another is empty",
       "<input checked title><select multiple></select>",
       u"<HTML><BODY><INPUT checked=\"checked\" title=\"\"><SELECT multiple=\"multiple\"></SELECT></BODY></HTML>"},
      {"what follows the page's end joins the root",
       "<html><body><p>a</p></body></html>tail <b>bold</b>",
       u"<HTML><BODY><P>a</P></BODY><HTML><P>tail <B>bold</B></P></HTML></HTML>"},
      {"after a document type, what follows the page's end is not kept",
       "<!DOCTYPE html><html><body><p>a</p></body></html>tail <b>bold</b>", u"<HTML><BODY><P>a</P></BODY></HTML>"},
      {"after a comment before the page, what follows its end is not kept",
       "<!-- first --><html><body><p>a</p></body></html><p>after</p>", u"<HTML><BODY><P>a</P></BODY></HTML>"},
      {"a processing instruction parts two texts, each collapsed alone", "<p>a <?x y?> b</p>",
       u"<HTML><BODY><P>a  b</P></BODY></HTML>"},
      {"a comment parts two texts", "<p>a <!--c--> b</p>", u"<HTML><BODY><P>a <!--c--> b</P></BODY></HTML>"},
      {"a text longer than the parser's pieces collapses as one",
       "<p>x" + std::string(2500, ' ') + "y" + std::string(1500, '\n') + "z</p>",
       u"<HTML><BODY><P>x y z</P></BODY></HTML>"},
      {"white space between letters beyond ASCII collapses as between others",
       "<p>caf\xc3\xa9 \n\t\xe2\x82\xac\xf0\x9f\x98\x80  x</p><pre> \xc3\xa9  \n</pre>",
       u"<HTML><BODY><P>caf\u00e9 \u20ac\U0001F600 x</P><PRE> \u00e9  \n</PRE></BODY></HTML>"},
      {"a script's text is kept as written, over the parser's pieces",
       "<body><script>a  <b>" + std::string(1200, ' ') + "c</script></body>",
       u"<HTML><BODY><SCRIPT>a  <b>" + std::u16string(1200, u' ') + u"c</SCRIPT></BODY></HTML>"},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<IUnknown> document = document_from(c.page);
    Ref<IHTMLDocument2> html = as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2);
    ASSERT_TRUE(html);
    Ref<IHTMLElementCollection> all;
    ASSERT_EQ(S_OK, html->get_all(all.out()));
    Ref<IDispatch> item;
    ASSERT_EQ(S_OK, all->item(number_variant(0), number_variant(0), item.out()));
    Ref<IHTMLElement> root = as<IHTMLElement>(item.get(), IID_IHTMLElement);
    ASSERT_TRUE(root);
    std::u16string outer = outer_html(root.get());
    EXPECT_EQ(narrow(c.root_outer_html), narrow(outer));
    EXPECT_TRUE(outer == c.root_outer_html) << "the characters beyond ASCII differ";
  }
}
