// The browser's reader against libxml2's HTML parser, the reader the browser had before: both
// drive the same TreeBuilder, and the trees must be the same, node for node, on tricky fragments,
// on every page of the web corpus, on the fuzz seeds and on generated markup.
#include <host/html_documents.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "html/markup_parser.h"
#include "libxml_reading.h"

namespace {

using host::html::DocumentCore;
using host::html::Node;

struct Reading {
  HRESULT result;
  std::string tree;
};

Reading read(std::string_view page, bool with_libxml) {
  auto* core = new DocumentCore(host::HtmlDocumentOptions{}, u"\\");
  Node* root = nullptr;
  HRESULT result = with_libxml ? html_test::read_with_libxml(core, page, &root) : host::html::parse_page(core, page, &root);
  Reading reading{result, SUCCEEDED(result) ? html_test::dumped_tree(root) : std::string()};
  core->release();
  return reading;
}

// The page with what is not printable ASCII written as \xNN.
std::string escaped(std::string_view page) {
  std::string out;
  for (char c : page) {
    auto byte = static_cast<unsigned char>(c);
    if ((byte >= 0x20 && byte < 0x7F && byte != '\\') || byte == '\n') {
      out += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      out += code;
    }
  }
  return out;
}

// The two readings of `page`, compared; the page is shown on failure.
void expect_same_tree(std::string_view page, const std::string& what) {
  Reading ours = read(page, false);
  Reading theirs = read(page, true);
  ASSERT_EQ(theirs.result, ours.result) << what;
  EXPECT_EQ(theirs.tree, ours.tree) << what << "\npage:\n" << (page.size() < 4000 ? escaped(page) : "(long)");
}

std::string file_contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

std::vector<std::filesystem::path> files_under(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(PageReading, ReadsTrickyMarkupAsLibxmlDid) {
  static const char* const pages[] = {
      // Implied html, head, body and paragraphs; white space around them.
      "", "   ", "abc", "  <p> x </p>  ", "<title>t</title>text", "<head> &amp;", "<head>&#65;</head>",
      "<html> <head> <title>a <b>t</b></title> </head> <body> x </body> </html> <p>after",
      "<html></html><p>late", "<!-- first --><html></html><p>late", "<!DOCTYPE html><html></html><p>late",
      "<body><div>a</body>b", "<frameset><frame src=a><frame src=b></frameset>x", "<meta charset=utf-8>x",
      "<script>s</script><p>x", "<link rel=x><style>a{}</style><base href=y>text", "<noframes>n</noframes>",
      // Start tags that close open elements; end tags that close several or none.
      "<p>a<p>b<div>c</div></p>x", "<ul><li>a<li>b</ul>", "<ol><li>a<ul><li>b</ol>c",
      "<table><tr><td>a<td>b<tr><td>c</table>", "<table><td>x</table>", "<table><caption>c<tr><th>h<td>d</table>",
      "<table><thead><tr><td>a<tbody><tr><td>b<tfoot><tr><td>c</table>", "<dl><dt>a<dd>b<dt>c</dl>",
      "<select><option>a<option>b<optgroup><option>c</select>", "<div><p>a</div>b", "<b><p>x</b>y</p>z",
      "<p><span>a</p>b", "<div><table><tr><td>a</div>b", "<td><div>a</td>b", "<a href=1>x<a href=2>y",
      "<h1>a<h2>b</h1>c", "<form><form>x</form>y", "<pre>a\n  b</pre>c", "<p>x</P >< p>y", "</br>a</p>b",
      "<em>a<h1>b</em>c</h1>", "<center><b>x<center>y", "<font><td>x", "<legend><fieldset>x",
      "<p>a</p  junk>b", "</ >x</1>y", "<html lang=x><html class=y><head><head><p>x</p><body a=1><body b=2>",
      "<p/>x<div/>y<body><body/>z", "<br/><img src=a/><input disabled/>", "<textarea><b>x</b>&amp;</textarea>",
      "<title>a<b>x</b></title><p>y", "<noscript><p>x</noscript>", "<_a>x<:b>y<.c>z", "<h1.x>y",
      // Raw text.
      "<script>a</b>&amp;</scriptx>b</script>c", "<style>a</style >b<p>c</STYLE>", "<script>x<p>z</script>",
      "<script>if (a<b) x = '</div>';</script>", "<script>unterminated",
      // Comments, instructions, declarations.
      "<!-- a --><p>x<!--a--!>b<!---->c<!--a-- >d-->e", "<p>a<!-- unterminated", "<p>a<!-->b", "<p>a<!--->b",
      "<p><?pi x?>a<?>b<? x>c", "<p>a<?pi", "<p>a<?pi x", "<p>a<?pi>b", "<!foo>x", "<p><!foo>x",
      "<!DOCTYPE html><p>x<!doctype foo>y", "<!DOCTYPE html PUBLIC \"a>b\" 'c>d'>x", "<!DOCTYPE>x",
      "<!DOCTYPE html junk>x", "<!DOCTYPE html", "<?xml version=\"1.0\"?><html><p>x",
      // Attributes.
      "<p class=a class=b checked x=\"1\" y='q' z= w>t", "<P CLASS=A Selected>x", "<p =x \"x\" a=\"x\"b=\"y\" c=>z",
      "<a href=x/>t", "<a / href=x>t", "<p a=\"&amp;&foo;&#0;z\">", "<p a='&lt&gt;&#x41;&#66;&copy;'>",
      "<input value=\"a\nb\tc\">", "<p a=\"unterminated>x", "<p a='x' b",
      // References.
      "<p>&amp &lt;&LT;&Amp;&apos;&nbsp&eacute;&hellip;&euro;", "<p>a&amp", "<p>a&nbsp", "<p>& x &; &#; &#x;",
      "<p>&#xD800;a&#1114112;b&#65&#x42c&#;d&#x;e&#9;f&#128;g", "<p>&#99999999999;x&#x7fffffffff;y",
      // Bytes that are not UTF-8, NUL, control characters.
      "<p>\xe9\xff\xc3\xa9 \xe2\x82</p>", "<p>\xe0\x80\x80" "a\xf0\x80\x80\x80" "b\xf8\x88\x80\x80\x80" "c",
      "<p a=\"\xe9\x01\tq\nr\" b=\xe9>\x01x\x0by\x7f\xc0\x80z\xed\xa0\x80w\xef\xbf\xbfv\xf4\x90\x80\x80u",
      "\xef\xbb\xbf<p>bom", "<p>\xe9", "<p a=\xc3", "<p>&\xc3\xa9;", "<p a=x\xa4\xa4 b=\xa4\xa4\xa4>",
      "<p a=\"x\xf0\x95\xa4", "<p a=x\xe0\x80\x80y>", "<p>a<?\xc7\x8a" "D>b", "<p>a<?D\xf2>b",
      "<p>&\xed\xab\xae" "a", "<p>&d\xa9-b",
      // Unterminated at the end.
      "<p", "<p class", "<p class=", "<p class=\"x", "<div><p>x</", "</", "<", "&", "&#", "<!", "<!-", "<?",
  };
  for (const char* page : pages) expect_same_tree(page, "fragment");
}

TEST(PageReading, ReadsPagesWithNulsAsLibxmlDid) {
  static const std::string pages[] = {
      std::string("<style>\0a\x01" "b</style>", 16), std::string("<!-- a\0b\x01" "c --><p>x", 18),
      std::string("\0<p>x", 5), std::string("<p>a\0b</p><p>c", 14), std::string("<p>a</p>\0<p>c", 13),
      std::string("<div a=x\0y>z", 12), std::string("<p a=\"x\0y\">z", 12), std::string("<script>a\0</script>b", 20),
      std::string("<head>\0x", 8), std::string("<p>&#\0;x", 8), std::string("</p\0>x", 6), std::string("<?pi \0>x", 8),
  };
  for (const std::string& page : pages) expect_same_tree(page, "page with NUL");
}

TEST(PageReading, ReadsLongRunsOfBlanksInTheHeadAsLibxmlDid) {
  for (size_t blanks : {999u, 1000u, 1001u, 2500u}) {
    SCOPED_TRACE(blanks);
    std::string spaces(blanks, ' ');
    expect_same_tree("<head>" + spaces + "<title>t</title>", "blanks before a tag");
    expect_same_tree("<head>" + spaces + "x", "blanks before text");
    expect_same_tree("<html>" + spaces + "&amp;", "blanks before a reference");
    expect_same_tree("<head>" + spaces + std::string(1, '\0') + spaces + "<p>", "blanks around a NUL");
  }
}

TEST(PageReading, StopsAtTheSameDepthAsLibxmlDid) {
  std::string deep;
  for (int i = 0; i < host::html_document_depth_limit + 5; ++i) deep += "<div>";
  Reading ours = read(deep, false);
  EXPECT_EQ(host::html_document_too_deep, ours.result);
  EXPECT_EQ(read(deep, true).result, ours.result);
  std::string shallow;
  for (int i = 0; i < host::html_document_depth_limit - 3; ++i) shallow += "<span>";
  expect_same_tree(shallow, "just under the depth limit");
}

TEST(PageReading, ReadsEveryCorpusPageAsLibxmlDid) {
  auto pages = files_under(std::filesystem::path(PAGE_READING_SOURCE_DIR) / "data" / "Web");
  ASSERT_GE(pages.size(), 30u);
  for (const auto& page : pages) expect_same_tree(file_contents(page), page.string());
}

TEST(PageReading, ReadsEveryFuzzSeedAsLibxmlDid) {
  auto seeds = files_under(std::filesystem::path(PAGE_READING_SOURCE_DIR) / "tools" / "fuzz" / "seeds" / "html_documents");
  ASSERT_FALSE(seeds.empty());
  for (const auto& seed : seeds) {
    std::string contents = file_contents(seed);
    if (!contents.empty()) expect_same_tree(std::string_view(contents).substr(1), seed.string());  // as the target reads it
  }
}

// Markup from a small vocabulary of the pieces that matter to the reader, put together at random.
std::string generated_page(std::mt19937& random) {
  static const char* const pieces[] = {
      "<p>", "</p>", "<div>", "</div>", "<li>", "</li>", "<ul>", "</ul>", "<table>", "</table>", "<tr>", "</tr>",
      "<td>", "</td>", "<th>", "<tbody>", "<thead>", "<b>", "</b>", "<i>", "<a href=x>", "</a>", "<span>",
      "</span>", "<h1>", "</h1>", "<h2>", "<br>", "<img src=i alt='a b'>", "<input type=checkbox checked>",
      "<select>", "<option>", "</select>", "<form>", "</form>", "<dl>", "<dt>", "<dd>", "<pre>", "</pre>",
      "<textarea>", "</textarea>", "<title>", "</title>", "<head>", "</head>", "<body>", "</body>", "<html>",
      "</html>", "<script>", "</script>", "<style>", "</style>", "<frameset>", "<frame src=f>", "</frameset>",
      "<noframes>", "<center>", "<font>", "<section>", "</section>", "<x-y>", "</x-y>", "<meta name=a>",
      "<link rel=b>", "<!-- c -->", "<!--", "-->", "<?pi ?>", "<!DOCTYPE html>", "<p/>", "<div/>", "text",
      " ", "  \n ", "\t", "&amp;", "&nbsp;", "&eacute;", "&bogus;", "&#65;", "&#x263a;", "&#0;", "&", "<", ">",
      "</", "\"", "'", "=", "\xc3\xa9", "\xe9", "\x01", "", "<p class=\"a",
      "<a title='x&amp;y' href=\"z\">", "<td colspan=2>", "</td></tr>", "<caption>", "<legend>", "<fieldset>",
      "<p", "</p", "<script", "</scr", "<body", "</body", "<html", "<head", "SCRIPT>", "<!DOCTYPE", "<!", "\r",
      "&#x", "&lt", ";", "<noscript>", "<optgroup>", "<col>", "<colgroup>", "<tfoot>", "<isindex>", "<hr>",
      "<BR>", "<Div Class=A>", "</DIV >", "<p id=a id=b>", "<iframe src=x>", "</iframe>", "<object>", "<param>",
  };
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(1, 40);
  std::string page;
  for (int n = length(random); n > 0; --n) {
    size_t chosen = piece(random);
    const char* text = pieces[chosen];
    if (text[0] == 0) page.push_back('\0');  // the empty piece stands for a NUL
    else page += text;
  }
  return page;
}

// Characters that mean something to a reader, and a few that do not, put together at random:
// the reading of broken tags, references, comments and bytes.
std::string generated_characters(std::mt19937& random) {
  static const char characters[] = "<>/!-?&#;=\"' \nabpxlidvtrsyD\0\xc3\xa9\x01";
  const std::string_view alphabet(characters, sizeof characters - 1);
  std::uniform_int_distribution<size_t> character(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(1, 60);
  std::string page;
  for (int n = length(random); n > 0; --n) page.push_back(alphabet[character(random)]);
  return page;
}

// Any bytes at all, the marks of markup among them as often as the rest.
std::string generated_bytes(std::mt19937& random) {
  static const std::string alphabet = [] {
    std::string bytes = "<>/!-?&#;=\"' ";
    for (int byte = 0; byte < 256; ++byte) bytes.push_back(static_cast<char>(byte));
    return bytes;
  }();
  std::uniform_int_distribution<size_t> byte(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(1, 60);
  std::string page;
  for (int n = length(random); n > 0; --n) page.push_back(alphabet[byte(random)]);
  return page;
}

int generated_count(int otherwise) {
  const char* asked = std::getenv("PAGE_READING_GENERATED");
  return asked != nullptr ? std::atoi(asked) : otherwise;
}

TEST(PageReading, ReadsGeneratedMarkupAsLibxmlDid) {
  std::mt19937 random(20261217);
  for (int i = 0, count = generated_count(3000); i < count; ++i) {
    std::string page = generated_page(random);
    expect_same_tree(page, "generated page " + std::to_string(i));
    if (HasFailure()) break;  // the first difference says enough
  }
}

TEST(PageReading, ReadsGeneratedCharactersAsLibxmlDid) {
  std::mt19937 random(17122026);
  for (int i = 0, count = generated_count(3000); i < count; ++i) {
    std::string page = generated_characters(random);
    expect_same_tree(page, "generated characters " + std::to_string(i));
    if (HasFailure()) break;
  }
}

TEST(PageReading, ReadsGeneratedBytesAsLibxmlDid) {
  std::mt19937 random(1712);
  for (int i = 0, count = generated_count(3000); i < count; ++i) {
    std::string page = generated_bytes(random);
    expect_same_tree(page, "generated bytes " + std::to_string(i));
    if (HasFailure()) break;
  }
}

}  // namespace
