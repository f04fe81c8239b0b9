// The page as the browser's view sees it: words and controls where the layout put them,
// presses and keys acting on the document's focus and form state, the view observer, frames.
#include <host/html_page_view.h>
#include <host/html_switches.h>

#include "html_test_support.h"

#include <testing/build_paths.h>
#include <testing/device_root_fixture.h>

#include <filesystem>
#include <fstream>

using namespace html_test;

namespace {

const char page[] =
    "<body><p>Hello <a id=link href='next.htm'>there</a></p>"
    "<form><input id=field type=text value=abc><input id=box type=checkbox>"
    "<input id=r1 type=radio name=g checked><input id=r2 type=radio name=g>"
    "<select id=s><option>one</option><option selected>two</option></select>"
    "<textarea id=area rows=3>x</textarea><input id=pw type=password value=key></form><p>after</p></body>";

RECT box_of(IUnknown* document, const char16_t* id) {
  Ref<IHTMLElement> element = element_by_id(document, id);
  LONG left = 0, top = 0, width = 0, height = 0;
  element->get_offsetLeft(&left);
  element->get_offsetTop(&top);
  element->get_offsetWidth(&width);
  element->get_offsetHeight(&height);
  return RECT{left, top, left + width, top + height};
}

std::u16string value_of(IUnknown* document, const char16_t* id) {
  Ref<IHTMLInputTextElement> field = as<IHTMLInputTextElement>(element_by_id(document, id).get(), IID_IHTMLInputTextElement);
  BSTR value = nullptr;
  EXPECT_EQ(S_OK, field->get_value(&value));
  return taken(value);
}

LONG caret_of(IUnknown* document) {
  LONG start = -1, end = -1;
  EXPECT_TRUE(host::html_focus(document, nullptr, &start, &end));
  return end;
}

TEST(PageView, PiecesGiveEveryWordAndControlInDocumentOrderAtItsLaidOutPlace) {
  Ref<IUnknown> document = document_from(page);
  std::vector<host::HtmlPiece> pieces = host::html_page_pieces(document.get());
  std::vector<std::u16string> texts;
  std::vector<host::HtmlPieceKind> kinds;
  for (const host::HtmlPiece& piece : pieces) {
    texts.push_back(piece.text);
    kinds.push_back(piece.kind);
  }
  using K = host::HtmlPieceKind;
  EXPECT_EQ((std::vector<std::u16string>{u"Hello", u"there", u"abc", u"", u"", u"", u"two", u"x", u"key", u"after"}), texts);
  EXPECT_EQ((std::vector<K>{K::text, K::text, K::text_field, K::check_box, K::radio_button, K::radio_button,
                            K::select_box, K::text_area, K::password_field, K::text}),
            kinds);
  EXPECT_FALSE(pieces[0].link);
  EXPECT_TRUE(pieces[1].link);
  EXPECT_TRUE(pieces[4].checked);
  RECT link = box_of(document.get(), u"link");
  EXPECT_EQ(link.left, pieces[1].box.left);
  EXPECT_EQ(link.top, pieces[1].box.top);
  RECT field = box_of(document.get(), u"field");
  EXPECT_EQ(field.left, pieces[2].box.left);
  EXPECT_EQ(field.bottom, pieces[2].box.bottom);
  EXPECT_GT(pieces[9].box.top, pieces[8].box.top) << "the last paragraph lies below the form";
  EXPECT_TRUE(host::html_page_pieces(nullptr).empty());
}

// A piece as one line, to compare lists of pieces and print them whole.
std::string described(const host::HtmlPiece& piece) {
  return std::to_string(static_cast<int>(piece.kind)) + " '" + narrow(piece.text) + "' " + std::to_string(piece.box.left) +
         "," + std::to_string(piece.box.top) + "-" + std::to_string(piece.box.right) + "," +
         std::to_string(piece.box.bottom) + (piece.link ? " link" : "") + (piece.checked ? " checked" : "") +
         (piece.focused ? " focused" : "");
}

std::vector<std::string> described(const std::vector<host::HtmlPiece>& pieces) {
  std::vector<std::string> lines;
  for (const host::HtmlPiece& piece : pieces) lines.push_back(described(piece));
  return lines;
}

// The pieces of a page's whole list that reach into rows [top, bottom).
std::vector<std::string> whole_list_in_rows(const std::vector<host::HtmlPiece>& all, LONG top, LONG bottom) {
  std::vector<host::HtmlPiece> in_rows;
  for (const host::HtmlPiece& piece : all)
    if (piece.box.bottom > top && piece.box.top < bottom) in_rows.push_back(piece);
  return described(in_rows);
}

std::vector<std::string> whole_list_in_rows(IUnknown* document, LONG top, LONG bottom) {
  return whole_list_in_rows(host::html_page_pieces(document), top, bottom);
}

// A page taller than many bands of the index: paragraphs with links, controls, a rule, a text
// area of many rows, a hidden field (an empty box at the origin), and elements placed above the
// page and far below it.
std::string tall_page() {
  std::string html = "<body><div style='position:absolute;left:10px;top:-40px'>above</div>";
  for (int i = 0; i < 60; ++i) {
    std::string n = std::to_string(i);
    html += "<p>Para " + n + " <a href='p" + n + ".htm'>link " + n + "</a> words</p>";
    if (i % 10 == 3) html += "<input type=checkbox" + std::string(i == 13 ? " checked" : "") + "><hr>";
  }
  html += "<input id=field type=text value=v><input id=gone style='display:none' value=g>"
          "<textarea rows=90>tall</textarea><p id=last>last words</p>"
          "<div style='position:absolute;left:0px;top:30000px'>far below</div></body>";
  return html;
}

TEST(PageView, PiecesInRowsAreThePagesPiecesReachingIntoThemInTheSameOrder) {
  Ref<IUnknown> document = document_from(tall_page());
  struct Rows {
    LONG top, bottom;
  } const cases[] = {{0, 260},     {-100, 0},     {-1000, 1},      {250, 262},   {255, 257},     {256, 257},
                     {300, 600},   {700, 701},    {1000, 2600},    {29990, 30010}, {-50000, 50000}, {5, 5},
                     {10, 5},      {3000, 1500},  {60000, 60300}};
  size_t shown = 0;
  for (const Rows& rows : cases) {
    SCOPED_TRACE(std::to_string(rows.top) + " to " + std::to_string(rows.bottom));
    std::vector<std::string> expected = whole_list_in_rows(document.get(), rows.top, rows.bottom);
    EXPECT_EQ(expected, described(host::html_page_pieces_in_rows(document.get(), rows.top, rows.bottom)));
    shown += expected.size();
  }
  EXPECT_GT(shown, 300u) << "the rows asked for hold pieces";
  EXPECT_EQ(host::html_page_pieces(document.get()).size(),
            host::html_page_pieces_in_rows(document.get(), -50000, 50000).size());
  EXPECT_TRUE(host::html_page_pieces_in_rows(nullptr, 0, 100).empty());
}

TEST(PageView, PiecesInRowsFollowTheFormStateTheFocusAndTheTree) {
  Ref<IUnknown> document = document_from(tall_page());
  RECT field = box_of(document.get(), u"field");
  auto field_piece = [&] {
    for (const host::HtmlPiece& piece : host::html_page_pieces_in_rows(document.get(), field.top, field.bottom))
      if (piece.kind == host::HtmlPieceKind::text_field) return described(piece);
    return std::string("none");
  };
  std::string before = field_piece();
  ASSERT_TRUE(host::html_press_at(document.get(), field.left + 2, field.top + 2));
  ASSERT_TRUE(host::html_type_character(document.get(), u'w'));
  EXPECT_NE(before, field_piece());
  EXPECT_EQ(whole_list_in_rows(document.get(), field.top, field.bottom),
            described(host::html_page_pieces_in_rows(document.get(), field.top, field.bottom)))
      << "the typed letter and the focus show";
  // The last paragraph moved to the top moves everything else down.
  Ref<IHTMLElement> body;
  ASSERT_EQ(S_OK, as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2)->get_body(body.out()));
  ASSERT_TRUE(host::move_html_element(element_by_id(document.get(), u"last").get(), body.get(), 0));
  for (LONG top : {0, 200, 900, 29000}) {
    SCOPED_TRACE(top);
    EXPECT_EQ(whole_list_in_rows(document.get(), top, top + 260),
              described(host::html_page_pieces_in_rows(document.get(), top, top + 260)));
  }
  std::vector<host::HtmlPiece> top_rows = host::html_page_pieces_in_rows(document.get(), 0, 16);
  ASSERT_FALSE(top_rows.empty());
  EXPECT_EQ(u"last", top_rows[0].text);
}

// Every page the phone installs, views of it at places down the page (forty at most).
TEST(PageView, PiecesInRowsMatchTheWholeListOnEveryPageThePhoneInstalls) {
  host::testing::TemporaryDeviceRoot root("page_view_rows");
  const std::filesystem::path pages = std::filesystem::path(PHONE_SOURCE_DIR) / "data" / "Web";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(pages)) {
    if (!entry.is_regular_file()) continue;
    std::string name = std::filesystem::relative(entry.path(), pages).string();
    std::ifstream file(entry.path(), std::ios::binary);
    root.write_file("Web/" + name, std::string(std::istreambuf_iterator<char>(file), {}));
    if (entry.path().extension() == ".html" || entry.path().extension() == ".htm") names.push_back(name);
  }
  ASSERT_GT(names.size(), 20u);
  constexpr LONG view = 300;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::u16string path = u"\\Web\\";
    for (char c : name) path += c == '/' ? u'\\' : static_cast<char16_t>(c);
    Ref<IUnknown> document;
    ASSERT_EQ(S_OK, host::create_html_document_from_file(path.c_str(), host::HtmlDocumentOptions{}, document.out()));
    std::vector<host::HtmlPiece> all = host::html_page_pieces(document.get());
    LONG height = 0;
    for (const host::HtmlPiece& piece : all) height = std::max(height, piece.box.bottom);
    LONG step = std::max<LONG>(view, (height / 40 + 1));
    for (LONG top = -view / 2; top < height; top += step) {
      SCOPED_TRACE(top);
      ASSERT_EQ(whole_list_in_rows(all, top, top + view),
                described(host::html_page_pieces_in_rows(document.get(), top, top + view)));
    }
  }
}

TEST(PageView, PressesActOnWhatTheLayoutPutUnderThePoint) {
  Ref<IUnknown> document = document_from(page);
  std::vector<std::u16string> followed;
  host::set_html_link_observer(document.get(),
                               [&](const std::u16string& href, const std::u16string&) { followed.push_back(href); });
  RECT link = box_of(document.get(), u"link");
  RECT field = box_of(document.get(), u"field");
  RECT box = box_of(document.get(), u"box");
  RECT r2 = box_of(document.get(), u"r2");
  RECT page_bottom = box_of(document.get(), u"area");

  ASSERT_TRUE(host::html_press_at(document.get(), link.left + 2, link.top + 2));
  EXPECT_EQ(1u, followed.size());
  ASSERT_TRUE(host::html_press_at(document.get(), box.left + 2, box.top + 2));
  ASSERT_TRUE(host::html_press_at(document.get(), r2.left + 2, r2.top + 2));
  std::vector<host::HtmlPiece> pieces = host::html_page_pieces(document.get());
  EXPECT_TRUE(pieces[3].checked) << "the check box toggled on";
  EXPECT_FALSE(pieces[4].checked) << "r1 left its group";
  EXPECT_TRUE(pieces[5].checked);
  // Between the first and second character of "abc": the caret goes before "b".
  LONG a_width = 0;
  {
    RECT caret{};
    ASSERT_TRUE(host::html_press_at(document.get(), field.left + 2, field.top + 2));
    ASSERT_TRUE(host::html_caret_rect(document.get(), &caret));
    EXPECT_EQ(0, caret_of(document.get()));
    ASSERT_TRUE(host::html_press_at(document.get(), field.right - 2, field.top + 2));
    EXPECT_EQ(3, caret_of(document.get()));
    ASSERT_TRUE(host::html_caret_rect(document.get(), &caret));
    a_width = (caret.left - field.left - 2) / 3;
  }
  ASSERT_GT(a_width, 0);
  ASSERT_TRUE(host::html_press_at(document.get(), field.left + 2 + a_width + 1, field.top + 5));
  EXPECT_EQ(1, caret_of(document.get()));
  EXPECT_EQ(1u, followed.size()) << "nothing but the link navigates";
  EXPECT_FALSE(host::html_press_at(document.get(), page_bottom.right + 50, 2)) << "blank space does nothing";
  // ... but takes the focus from the field, which keeps its value.
  Ref<IUnknown> focused;
  ASSERT_TRUE(host::html_focus(document.get(), focused.out(), nullptr, nullptr));
  EXPECT_FALSE(focused);
  EXPECT_EQ(u"abc", value_of(document.get(), u"field"));
}

TEST(PageView, KeysEditTheFocusedFieldAndTabMovesThroughControlsAndLinks) {
  Ref<IUnknown> document = document_from(page);
  struct Step {
    const char* what;
    char16_t character;  // or 0 for the key
    UINT key;
    const char16_t* field_value;
    LONG caret;
  };
  RECT field = box_of(document.get(), u"field");
  ASSERT_TRUE(host::html_press_at(document.get(), field.right - 2, field.top + 2));
  const Step steps[] = {
      {"type d", u'd', 0, u"abcd", 4},         {"home", 0, VK_HOME, u"abcd", 0},
      {"type X", u'X', 0, u"Xabcd", 1},        {"right", 0, VK_RIGHT, u"Xabcd", 2},
      {"back", 0, VK_BACK, u"Xbcd", 1},        {"delete", 0, VK_DELETE, u"Xcd", 1},
      {"end", 0, VK_END, u"Xcd", 3},           {"enter does nothing", 0, VK_RETURN, u"Xcd", 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.character != 0) EXPECT_TRUE(host::html_type_character(document.get(), step.character));
    else host::html_edit_key(document.get(), step.key);
    EXPECT_EQ(step.field_value, value_of(document.get(), u"field"));
    EXPECT_EQ(step.caret, caret_of(document.get()));
  }
  RECT area = box_of(document.get(), u"area");
  ASSERT_TRUE(host::html_press_at(document.get(), area.right - 4, area.top + 4));
  EXPECT_TRUE(host::html_edit_key(document.get(), VK_RETURN));
  EXPECT_TRUE(host::html_type_character(document.get(), u'y'));
  Ref<IHTMLTextAreaElement> text_area =
      as<IHTMLTextAreaElement>(element_by_id(document.get(), u"area").get(), IID_IHTMLTextAreaElement);
  BSTR value = nullptr;
  ASSERT_EQ(S_OK, text_area->get_value(&value));
  EXPECT_EQ(u"x\r\ny", taken(value));
  EXPECT_TRUE(host::html_edit_key(document.get(), VK_LEFT));
  EXPECT_TRUE(host::html_edit_key(document.get(), VK_LEFT));
  EXPECT_EQ(1, caret_of(document.get())) << "CR LF is one step";

  // Tab order: the link, then each control; from the text area on to the password field and round.
  std::vector<std::u16string> order;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(host::html_move_focus(document.get(), true));
    IUnknown* focused = nullptr;
    host::html_focus(document.get(), &focused, nullptr, nullptr);
    ASSERT_NE(nullptr, focused);
    Ref<IHTMLElement> element = as<IHTMLElement>(focused, IID_IHTMLElement);
    focused->Release();
    BSTR id = nullptr;
    element->get_id(&id);
    order.push_back(taken(id));
  }
  EXPECT_EQ((std::vector<std::u16string>{u"pw", u"link", u"field"}), order);
  EXPECT_FALSE(host::html_type_character(document_from("<p>no fields</p>").get(), u'a'));
  EXPECT_FALSE(host::html_move_focus(document_from("<p>no fields</p>").get(), true));
}

// A select box pressed takes the focus; Left and Right then choose the option before or after
// (the phone's spin box), and stop at either end; Up and Down are not its.
TEST(PageView, LeftAndRightChooseTheOptionOfAFocusedSelectBox) {
  Ref<IUnknown> document =
      document_from("<body><select id=s><option>one</option><option selected>two</option><option>three</option></select>"
                    "<input id=field type=text value=abc></body>");
  auto chosen = [&] {
    Ref<IHTMLSelectElement> select = as<IHTMLSelectElement>(element_by_id(document.get(), u"s").get(), IID_IHTMLSelectElement);
    LONG index = -2;
    EXPECT_EQ(S_OK, select->get_selectedIndex(&index));
    return index;
  };
  RECT select = box_of(document.get(), u"s");
  EXPECT_FALSE(host::html_edit_key(document.get(), VK_RIGHT)) << "nothing focused";
  ASSERT_TRUE(host::html_press_at(document.get(), select.left + 2, select.top + 2));
  int told = 0;
  ASSERT_TRUE(host::set_html_view_observer(document.get(), [&] { ++told; }));
  struct Step {
    UINT key;
    bool acts;
    LONG chosen;
  } steps[] = {{VK_RIGHT, true, 2}, {VK_RIGHT, false, 2}, {VK_LEFT, true, 1}, {VK_LEFT, true, 0},
               {VK_LEFT, false, 0}, {VK_DOWN, false, 0}, {VK_UP, false, 0}};
  int changes = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    EXPECT_EQ(step.acts, host::html_edit_key(document.get(), step.key));
    EXPECT_EQ(step.chosen, chosen());
    if (step.acts) ++changes;
    EXPECT_EQ(changes, told) << "each change is told to the view";
  }
  std::vector<std::u16string> shown;
  for (const host::HtmlPiece& piece : host::html_page_pieces(document.get()))
    if (piece.kind == host::HtmlPieceKind::select_box) shown.push_back(piece.text);
  EXPECT_EQ((std::vector<std::u16string>{u"one"}), shown) << "the view shows the chosen option";
  EXPECT_EQ(u"abc", value_of(document.get(), u"field")) << "the field took no key";
}

TEST(PageView, TheObserverHearsScrollsFocusAndValueChanges) {
  Ref<IUnknown> document = document_from(std::string(page) + "<div style='height:2000px'></div>");
  int told = 0;
  ASSERT_TRUE(host::set_html_view_observer(document.get(), [&] { ++told; }));
  Ref<IHTMLDocument2> html = as<IHTMLDocument2>(document.get(), IID_IHTMLDocument2);
  IHTMLWindow2* window = nullptr;
  ASSERT_EQ(S_OK, html->get_parentWindow(&window));
  window->scrollTo(0, 30);
  window->Release();
  EXPECT_EQ(1, told);
  Ref<IHTMLElement> field = element_by_id(document.get(), u"field");
  ASSERT_TRUE(host::set_html_value(field.get(), u"new"));
  EXPECT_EQ(2, told);
  EXPECT_EQ(u"new", value_of(document.get(), u"field"));
  ASSERT_TRUE(host::html_move_focus(document.get(), true));
  EXPECT_EQ(3, told);
  EXPECT_FALSE(host::set_html_value(element_by_id(document.get(), u"link").get(), u"x"));
  EXPECT_FALSE(host::set_html_view_observer(nullptr, [] {}));
}

TEST(PageView, FormControlsOfACompactPageComeInDocumentOrderWithTheirState) {
  Ref<IUnknown> document = document_from(
      "<body><input type=text value=one><input type=password><input type=hidden value=h>"
      "<input type=submit value=Go><select size=3><option>a</option><option>b</option></select>"
      "<select><option>c</option></select><input type=checkbox checked></body>",
      host::HtmlFlavour::compact);
  std::vector<host::HtmlFormControl> controls = host::html_form_controls(document.get());
  using K = host::HtmlPieceKind;
  std::vector<K> kinds;
  for (const host::HtmlFormControl& control : controls) kinds.push_back(control.kind);
  EXPECT_EQ((std::vector<K>{K::text_field, K::password_field, K::button, K::list_box, K::select_box, K::check_box}), kinds);
  ASSERT_EQ(6u, controls.size());
  EXPECT_EQ(u"one", controls[0].value);
  EXPECT_EQ((std::vector<std::u16string>{u"a", u"b"}), controls[3].options);
  EXPECT_TRUE(controls[5].checked);
  EXPECT_TRUE(host::set_html_value(controls[0].element, u"typed"));
  Ref<ICompactTextInput> input = as<ICompactTextInput>(controls[0].element, IID_ICompactTextInput);
  BSTR value = nullptr;
  ASSERT_EQ(S_OK, input->get_value(&value));
  EXPECT_EQ(u"typed", taken(value));
  for (host::HtmlFormControl& control : controls) control.element->Release();
}

TEST(PageView, AFramesPageIsDrawnInItsBoxAndPressesThereActOnIt) {
  host::testing::TemporaryDeviceRoot root("page_view_frames");
  root.write_file("Pages/main.htm",
                  "<html><body><p>top</p><iframe id=f src=\"inner.htm\" width=200 height=60></iframe></body></html>");
  root.write_file("Pages/inner.htm", "<html><body><p><a href=\"far.htm\">inside</a></p></body></html>");
  host::HtmlDocumentOptions options;
  Ref<IUnknown> document;
  ASSERT_EQ(S_OK, host::create_html_document_from_file(u"\\Pages\\main.htm", options, document.out()));
  RECT frame = box_of(document.get(), u"f");
  host::HtmlPiece inside;
  for (const host::HtmlPiece& piece : host::html_page_pieces(document.get()))
    if (piece.text == u"inside") inside = piece;
  ASSERT_EQ(u"inside", inside.text);
  EXPECT_EQ(frame.left, inside.box.left);
  EXPECT_EQ(frame.top, inside.box.top);
  EXPECT_TRUE(inside.link);
  // The rows of the frame show the frame and what it shows; rows below it neither.
  std::vector<host::HtmlPiece> in_frame = host::html_page_pieces_in_rows(document.get(), frame.top, frame.top + 8);
  ASSERT_EQ(2u, in_frame.size());
  EXPECT_EQ(host::HtmlPieceKind::frame, in_frame[0].kind);
  EXPECT_EQ(described(inside), described(in_frame[1]));
  EXPECT_EQ((std::vector<std::string>{described(host::html_page_pieces(document.get())[1])}),
            described(host::html_page_pieces_in_rows(document.get(), inside.box.bottom, frame.bottom)))
      << "the frame alone";

  std::vector<IUnknown*> frames = host::html_frame_documents(document.get());
  ASSERT_EQ(1u, frames.size());
  std::vector<std::u16string> followed;
  host::set_html_link_observer(frames[0], [&](const std::u16string& href, const std::u16string&) { followed.push_back(href); });
  EXPECT_TRUE(host::html_press_at(document.get(), inside.box.left + 2, inside.box.top + 2));
  EXPECT_EQ((std::vector<std::u16string>{u"file://\\Pages\\far.htm"}), followed);
  EXPECT_FALSE(host::html_press_at(document.get(), frame.right - 2, frame.bottom - 2)) << "blank frame space";
  for (IUnknown* frame_document : frames) frame_document->Release();
}

}  // namespace
