// The phone's browser on a booted phone: a browser helper object registered in the registry is
// sited on the browser object and hears its events in the platform's order; the page is drawn
// where the layout puts it (and so held by the off-screen model), scrolls, follows links and
// takes typing; the compact flavour shows its form controls as windows; the test settings cut
// a load short.
#include "booted_phone.h"
#include "browser_recorder.h"
#include "../model_view.h"

#include <compact_dom.h>
#include <exdisp.h>
#include <exdispid.h>
#include <host/browser_switches.h>
#include <host/com_servers.h>
#include <host/html_documents.h>
#include <host/html_page_view.h>
#include <mshtml.h>
#include <oleauto.h>

#include <algorithm>
#include <set>

namespace {

using phone_test::BootedPhone;
using namespace browser_test;

const char example_page[] =
    "<html><head><title>Example page</title></head><body><p>Hello from the example</p>"
    "<p><a href=\"next.html\">Next page</a></p><form><input id=name type=text value=\"\"></form>"
    "<iframe src=\"frame.html\" width=200 height=40></iframe></body></html>";
const char frame_page[] = "<html><head><title>Frame</title></head><body><p>Inside</p></body></html>";
const char next_page[] = "<html><head><title>Next</title></head><body><p>Second page</p></body></html>";

class BrowserPages : public BootedPhone {
 protected:
  void SetUp() override {
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    root_.write_file("Web/example/index.html", example_page);
    root_.write_file("Web/example/frame.html", frame_page);
    root_.write_file("Web/example/next.html", next_page);
    host::add_host_class(recorder_class, u"browser_recorder.dll", recorder_class_object);
    ASSERT_EQ(S_OK, host::register_host_classes());
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, helper_key, 0, nullptr, 0, 0, nullptr, &key, nullptr));
    RegCloseKey(key);
    recorder().clear();
  }
  void TearDown() override {
    host::clear_browser_test_settings();
    host::remove_host_class(recorder_class);
    BootedPhone::TearDown();
  }


  // The page's document as the site's browser gives it (a new reference, or null).
  static IUnknown* page_document() {
    IWebBrowser2* browser = recorder().browser();
    if (browser == nullptr) return nullptr;
    IDispatch* document = nullptr;
    browser->get_Document(&document);
    browser->Release();
    return document;
  }

  static HWND page_view() {
    HWND frame = FindWindowW(u"BrowserFrame", nullptr);
    return frame != nullptr ? GetDlgItem(frame, 1) : nullptr;
  }

  // The screen point of a document point of the page view.
  static POINT on_screen(LONG x, LONG y) {
    RECT view{};
    GetWindowRect(page_view(), &view);
    IUnknown* document = page_document();
    LONG sx = 0, sy = 0;
    host::html_scroll_position(document, &sx, &sy);
    if (document != nullptr) document->Release();
    return POINT{view.left + x - sx, view.top + y - sy};
  }

  static void click(POINT at) {
    LONG ax = at.x * 65536 / GetSystemMetrics(SM_CXSCREEN) + 1, ay = at.y * 65536 / GetSystemMetrics(SM_CYSCREEN) + 1;
    mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, ax, ay, 0, 0);
    mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP, ax, ay, 0, 0);
    Sleep(300);
  }

  // The page's piece with that text.
  static host::HtmlPiece piece(const std::u16string& text) {
    IUnknown* document = page_document();
    host::HtmlPiece found;
    for (const host::HtmlPiece& p : host::html_page_pieces(document))
      if (p.text == text) found = p;
    if (document != nullptr) document->Release();
    return found;
  }

  static std::u16string field_value(const char16_t* id) {
    IUnknown* document = page_document();
    std::u16string value;
    IHTMLDocument2* html = nullptr;
    if (document != nullptr && SUCCEEDED(document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html)))) {
      IHTMLElementCollection* all = nullptr;
      html->get_all(&all);
      VARIANT name, index;
      VariantInit(&name);
      VariantInit(&index);
      name.vt = VT_BSTR;
      name.bstrVal = SysAllocString(id);
      IDispatch* item = nullptr;
      all->item(name, index, &item);
      VariantClear(&name);
      IHTMLInputTextElement* field = nullptr;
      if (item != nullptr && SUCCEEDED(item->QueryInterface(IID_IHTMLInputTextElement, reinterpret_cast<void**>(&field)))) {
        BSTR text = nullptr;
        field->get_value(&text);
        value.assign(text, SysStringLen(text));
        SysFreeString(text);
        field->Release();
      }
      if (item != nullptr) item->Release();
      all->Release();
      html->Release();
    }
    if (document != nullptr) document->Release();
    return value;
  }
};

// The first child of `parent` of that class.
HWND child_of_class(HWND parent, const char16_t* class_name) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    WCHAR name[64] = {};
    GetClassNameW(child, name, 64);
    if (std::u16string(name) == class_name) return child;
  }
  return nullptr;
}


std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

TEST_F(BrowserPages, AHelperObjectIsSitedAndHearsThePagesEventsInThePlatformsOrder) {
  {
    phone::Player player = make_player();
    play(player, "start \\Windows\\browser.exe http://example/\npage 10000\n");
    EXPECT_EQ(joined({"site advised",
                      "250 top http://example/ target= ready 0",
                      "252 top http://example/ ready 2",
                      "108 100/100 ready 3",
                      "113 \"Example page\" ready 3",
                      "259 frame file://\\Web\\example\\frame.html ready 3",
                      "259 top http://example/ ready 4"}),
              joined(recorder().lines()));
    IWebBrowser2* browser = recorder().browser();
    ASSERT_NE(nullptr, browser);
    READYSTATE ready = READYSTATE_UNINITIALIZED;
    EXPECT_EQ(S_OK, browser->get_ReadyState(&ready));
    EXPECT_EQ(READYSTATE_COMPLETE, ready);
    LONG frame = 0;
    browser->get_HWND(&frame);
    EXPECT_EQ(FindWindowW(u"BrowserFrame", nullptr), reinterpret_cast<HWND>(frame));
    IOleWindow* window = nullptr;
    ASSERT_EQ(S_OK, browser->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window)));
    HWND view = nullptr;
    EXPECT_EQ(S_OK, window->GetWindow(&view));
    window->Release();
    EXPECT_EQ(page_view(), view);
    WCHAR class_name[64] = {};
    GetClassNameW(view, class_name, 64);
    EXPECT_EQ(u"internet explorer_server", std::u16string(class_name));
    EXPECT_EQ(view, browser_test::browser_focus()) << "the page view holds the focus";

    // Navigate from another thread: the browser's thread fires the events, the target passed on.
    recorder().clear();
    BSTR next = SysAllocString(u"http://example/next.html");
    VARIANT target;
    VariantInit(&target);
    target.vt = VT_BSTR;
    target.bstrVal = SysAllocString(u"main");
    EXPECT_EQ(S_OK, browser->Navigate(next, nullptr, &target, nullptr, nullptr));
    SysFreeString(next);
    VariantClear(&target);
    play(player, "page 10000\n");
    EXPECT_EQ(joined({"250 top http://example/next.html target=main ready 4",
                      "252 top http://example/next.html ready 2",
                      "108 100/100 ready 3",
                      "113 \"Next\" ready 3",
                      "259 top http://example/next.html ready 4"}),
              joined(recorder().lines()));
    browser->Release();
  }
  EXPECT_EQ("site null", recorder().lines().back()) << "the browser takes its site back when it closes";
}

TEST_F(BrowserPages, TheTestSettingsCutTheLoadShortAsTheSinkSeesIt) {
  struct Case {
    host::BrowserTestSetting setting;
    std::vector<std::string> events;  // after "site advised"
    READYSTATE ready;
    bool has_document;
  };
  using S = host::BrowserTestSetting;
  const Case cases[] = {
      {S::page_never_completes,
       {"250 top http://example/next.html target= ready 0", "252 top http://example/next.html ready 2",
        "108 100/100 ready 3", "113 \"Next\" ready 3"},
       READYSTATE_INTERACTIVE, true},
      {S::no_title,
       {"250 top http://example/next.html target= ready 0", "252 top http://example/next.html ready 2",
        "108 100/100 ready 3", "113 \"\" ready 3", "259 top http://example/next.html ready 4"},
       READYSTATE_COMPLETE, true},
      {S::no_document, {"250 top http://example/next.html target= ready 0"}, READYSTATE_LOADING, false},
      {S::navigation_fails, {"250 top http://example/next.html target= ready 0"}, READYSTATE_UNINITIALIZED, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.setting));
    recorder().clear();
    host::clear_browser_test_settings();
    host::set_browser_test_setting(c.setting, true);
    {
      phone::Player player = make_player();
      play(player, "start \\Windows\\browser.exe http://example/next.html\nwait 1000\n");
      std::vector<std::string> expected{"site advised"};
      expected.insert(expected.end(), c.events.begin(), c.events.end());
      EXPECT_EQ(joined(expected), joined(recorder().lines()));
      IWebBrowser2* browser = recorder().browser();
      ASSERT_NE(nullptr, browser);
      READYSTATE ready = READYSTATE_COMPLETE;
      browser->get_ReadyState(&ready);
      EXPECT_EQ(c.ready, ready);
      IDispatch* document = nullptr;
      EXPECT_EQ(S_OK, browser->get_Document(&document));
      EXPECT_EQ(c.has_document, document != nullptr);
      if (document != nullptr) document->Release();
      BSTR again = SysAllocString(u"http://example/");
      EXPECT_EQ(c.setting == S::navigation_fails ? E_FAIL : S_OK, browser->Navigate(again, nullptr, nullptr, nullptr, nullptr))
          << "Navigate from another thread answers as the navigation will go";
      SysFreeString(again);
      browser->Release();
      phone::Scenario waiting = phone::parse_scenario("page 500\n");
      EXPECT_EQ(c.ready == READYSTATE_COMPLETE, player.play(waiting)) << "the page step waits for a complete page only";
    }
  }
}

TEST_F(BrowserPages, ThePageIsDrawnWhereItsLayoutPutsItAndPageDownScrollsAndRedraws) {
  std::string filler;
  for (int line = 0; line < 30; ++line) filler += "<p>" + std::to_string(line) + "</p>";
  root_.write_file("Web/long/index.html", "<html><head><title>Long</title></head><body><p>First words</p>" + filler +
                                              "<p>Far below</p></body></html>");
  ASSERT_EQ("", phone::start_model_view());
  phone::Player player = make_player();
  play(player, "start \\Windows\\browser.exe http://long/\npage 10000\nscreenshot long\n");
  auto row_with = [](const std::string& text) -> const phone::ModelRow* {
    static std::vector<phone::ModelRow> rows;
    rows = phone::model_rows();
    for (const phone::ModelRow& row : rows)
      if (row.text.find(text) != std::string::npos) return &row;
    return nullptr;
  };
  host::HtmlPiece first = piece(u"First");
  POINT at = on_screen(first.box.left, first.box.top);
  const phone::ModelRow* row = row_with("First words");
  ASSERT_NE(nullptr, row) << "the page's text is in the model";
  EXPECT_EQ(at.x, row->left);
  EXPECT_GE(row->baseline, at.y);
  EXPECT_LT(row->baseline, at.y + 16);
  EXPECT_EQ(nullptr, row_with("Far below")) << "text below the view is not drawn";
  EXPECT_TRUE(std::filesystem::exists(shots() / "long.png"));

  play(player, "key pagedown\nkey pagedown\nkey pagedown\n");
  EXPECT_EQ(nullptr, row_with("First words")) << "scrolled out of the view";
  const phone::ModelRow* below = row_with("Far below");
  ASSERT_NE(nullptr, below) << "the view redrew after scrolling";
  POINT far = on_screen(piece(u"Far").box.left, piece(u"Far").box.top);
  EXPECT_GE(below->baseline, far.y);
  EXPECT_LT(below->baseline, far.y + 16);

  // A scroll through the document's window redraws the view too.
  IUnknown* document = page_document();
  ASSERT_NE(nullptr, document);
  IHTMLDocument2* html = nullptr;
  ASSERT_EQ(S_OK, document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html)));
  IHTMLWindow2* window = nullptr;
  ASSERT_EQ(S_OK, html->get_parentWindow(&window));
  EXPECT_EQ(S_OK, window->scrollTo(0, 0));
  window->Release();
  html->Release();
  document->Release();
  play(player, "wait 300\n");
  EXPECT_NE(nullptr, row_with("First words"));
  EXPECT_EQ(nullptr, row_with("Far below"));
  phone::stop_model_view();
}

// A page of many views: wherever it is scrolled, the view draws the lines in its rows and no
// other (the pieces in view are found by their place, kept across paints).
TEST_F(BrowserPages, ALongPageShowsTheLinesOfTheRowsInViewWhereverItIsScrolled) {
  std::string lines;
  for (int line = 0; line < 600; ++line) lines += "<p>Line " + std::to_string(line) + " here</p>";
  root_.write_file("Web/lines/index.html", "<html><head><title>Lines</title></head><body>" + lines + "</body></html>");
  ASSERT_EQ("", phone::start_model_view());
  phone::Player player = make_player();
  play(player, "start \\Windows\\browser.exe http://lines/\npage 10000\n");
  // The numbers of the lines the model shows, and of those the view's rows hold whole or in part.
  auto shown = [] {
    std::set<int> numbers;
    for (const phone::ModelRow& row : phone::model_rows())
      if (row.text.starts_with("Line ")) numbers.insert(std::atoi(row.text.c_str() + 5));
    return numbers;
  };
  auto in_view = [](bool whole) {
    IUnknown* document = page_document();
    RECT view{};
    GetClientRect(page_view(), &view);
    LONG sx = 0, sy = 0;
    host::html_scroll_position(document, &sx, &sy);
    std::set<int> numbers;
    std::vector<host::HtmlPiece> pieces = host::html_page_pieces(document);
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
      const RECT& box = pieces[i].box;
      bool inside = whole ? box.top >= sy && box.bottom <= sy + view.bottom : box.bottom > sy && box.top < sy + view.bottom;
      if (pieces[i].text == u"Line" && inside) numbers.insert(std::stoi(std::string(pieces[i + 1].text.begin(), pieces[i + 1].text.end())));
    }
    document->Release();
    return numbers;
  };
  for (const char* keys : {"wait 100\n", "key pagedown\n", "key pagedown\nkey pagedown\nkey pagedown\n", "key down\nkey down\n",
                           "key pageup\n"}) {
    SCOPED_TRACE(keys);
    play(player, keys);
    play(player, "wait 300\n");
    std::set<int> whole = in_view(true), reaching = in_view(false), drawn = shown();
    ASSERT_FALSE(whole.empty());
    EXPECT_TRUE(std::includes(drawn.begin(), drawn.end(), whole.begin(), whole.end())) << "every line in view is drawn";
    EXPECT_TRUE(std::includes(reaching.begin(), reaching.end(), drawn.begin(), drawn.end())) << "no line out of view is";
  }
  EXPECT_GT(*in_view(true).begin(), 20) << "the page was scrolled down";
  phone::stop_model_view();
}

TEST_F(BrowserPages, ClickingALinkNavigatesAndClickingAFieldTakesTypedText) {
  ASSERT_EQ("", phone::start_model_view());
  phone::Player player = make_player();
  play(player, "start \\Windows\\browser.exe http://example/\npage 10000\n");
  IUnknown* document = page_document();
  ASSERT_NE(nullptr, document);
  RECT field_box{};
  for (const host::HtmlPiece& p : host::html_page_pieces(document))
    if (p.kind == host::HtmlPieceKind::text_field) field_box = p.box;
  document->Release();
  click(on_screen(field_box.left + 5, field_box.top + 5));
  play(player, "type abc\n");
  EXPECT_EQ(u"abc", field_value(u"name"));
  bool drawn = false, frame_drawn = false;
  for (const phone::ModelRow& row : phone::model_rows()) {
    drawn = drawn || row.text.find("abc") != std::string::npos;
    frame_drawn = frame_drawn || row.text.find("Inside") != std::string::npos;
  }
  EXPECT_TRUE(drawn) << "the view redrew the field after the edit";
  EXPECT_TRUE(frame_drawn) << "the frame's page is drawn in its box";

  recorder().clear();
  host::HtmlPiece link = piece(u"Next");
  click(on_screen(link.box.left + 2, link.box.top + 2));
  play(player, "page 10000\n");
  EXPECT_EQ(joined({"250 top http://example/next.html target= ready 4",
                    "252 top http://example/next.html ready 2",
                    "108 100/100 ready 3",
                    "113 \"Next\" ready 3",
                    "259 top http://example/next.html ready 4"}),
            joined(recorder().lines()));
  phone::stop_model_view();
}

// A form sent by its button: the browser asks for the form's action, by POST with the fields as
// the body (told to the sinks by its content type) or by GET with the fields in the address,
// and shows the page reached; the phone's log names each request.
TEST_F(BrowserPages, AFormIsSentByPostOrGetAndThePageReachedIsShown) {
  root_.write_file("Web/example/form.html",
                   "<html><head><title>Form</title></head><body><form action=\"sent.html\" method=post>"
                   "<input name=who value=\"Ann Lee\"><input type=submit value=Send></form>"
                   "<form action=\"sent.html\"><input name=q value=\"x&y\"><button>Find</button></form></body></html>");
  root_.write_file("Web/example/sent.html", "<html><head><title>Sent</title></head><body><p>Received</p></body></html>");
  struct Case {
    const char16_t* button;
    std::string before_navigate, request;
  } const cases[] = {
      {u"Send",
       "250 top http://example/sent.html target= headers=Content-Type: application/x-www-form-urlencoded\r\n ready 4",
       "page request POST http://example/sent.html body who=Ann+Lee"},
      {u"Find", "250 top http://example/sent.html?q=x%26y target= ready 4",
       "page request GET http://example/sent.html?q=x%26y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.button));
    phone::Player player = make_player();
    play(player, "start \\Windows\\browser.exe http://example/form.html\npage 10000\n");
    host::HtmlPiece button = piece(c.button);
    ASSERT_EQ(c.button, button.text);
    recorder().clear();
    log_.clear();
    click(on_screen(button.box.left + 2, button.box.top + 2));
    play(player, "page 10000\n");
    std::vector<std::string> lines = recorder().lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(c.before_navigate, lines.front());
    EXPECT_EQ(u"Received", piece(u"Received").text) << "the page reached is shown";
    std::vector<std::string> requests;
    for (const std::string& line : log_)
      if (line.rfind("page request", 0) == 0) requests.push_back(line.substr(0, line.rfind(" at ")));
    EXPECT_EQ(std::vector<std::string>{c.request}, requests);
    play(player, "key back\npage 10000\nkey back\nwait 500\n");
  }
}

// Back on a followed link's page shows the page before, with the events of a navigation; back
// on the first page closes the browser.
TEST_F(BrowserPages, BackShowsThePageBeforeAndClosesTheBrowserOnTheFirstPage) {
  phone::Player player = make_player();
  play(player, "start \\Windows\\browser.exe http://example/\npage 10000\n");
  host::HtmlPiece link = piece(u"Next");
  ASSERT_EQ(u"Next", link.text);
  click(on_screen(link.box.left + 2, link.box.top + 2));
  play(player, "page 10000\n");
  ASSERT_EQ(u"Second", piece(u"Second").text) << "the link was followed";
  recorder().clear();
  play(player, "key back\npage 10000\n");
  std::vector<std::string> lines = recorder().lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(joined({"250 top http://example/ target= ready 4", "252 top http://example/ ready 2", "108 100/100 ready 3",
                    "113 \"Example page\" ready 3"}),
            joined(std::vector<std::string>(lines.begin(), lines.begin() + std::min<size_t>(4, lines.size()))));
  EXPECT_EQ("259 top http://example/ ready 4", lines.back());
  EXPECT_EQ(u"Hello", piece(u"Hello").text) << "the first page is shown again";
  ASSERT_NE(nullptr, FindWindowW(u"BrowserFrame", nullptr));
  play(player, "key back\nwait 500\n");
  EXPECT_EQ(nullptr, FindWindowW(u"BrowserFrame", nullptr)) << "back on the first page closes the browser";
}

// A second browser started while the first runs (as the home screen's row starts it) runs in
// the same program image: each keeps its own window, page and history, so Back on the second's
// first page closes it, and the first still shows and redraws its own page and closes on Back.
TEST_F(BrowserPages, ASecondBrowserKeepsItsOwnPageAndTheFirstRedrawsItsOwnAfterItCloses) {
  root_.write_file("Web/other/index.html",
                   "<html><head><title>Other</title></head><body><p>Another page</p></body></html>");
  ASSERT_EQ("", phone::start_model_view());
  phone::Player player = make_player();
  auto drawn = [](const std::string& text) {
    for (const phone::ModelRow& row : phone::model_rows())
      if (row.text.find(text) != std::string::npos) return true;
    return false;
  };
  auto browsers = [] {
    int count = 0;
    for (HWND window = FindWindowW(u"BrowserFrame", nullptr); window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
      WCHAR name[32] = {};
      GetClassNameW(window, name, 32);
      if (std::u16string(name) == u"BrowserFrame" && IsWindowVisible(window)) ++count;
    }
    return count;
  };
  play(player, "start \\Windows\\browser.exe http://example/\npage 10000\n");
  HWND first = FindWindowW(u"BrowserFrame", nullptr);
  ASSERT_NE(nullptr, first);
  play(player, "start \\Windows\\browser.exe http://other/\nwait 2000\n");
  EXPECT_TRUE(drawn("Another page")) << "the second browser shows its page";
  EXPECT_EQ(2, browsers());

  play(player, "key back\nwait 1000\n");
  EXPECT_EQ(1, browsers()) << "Back on the second browser's first page closes it";
  ASSERT_TRUE(IsWindow(first));
  InvalidateRect(first, nullptr, TRUE);
  InvalidateRect(GetDlgItem(first, 1), nullptr, TRUE);
  play(player, "wait 1000\n");
  EXPECT_TRUE(drawn("Hello from the example")) << "the first browser redraws its own page";
  EXPECT_FALSE(drawn("Another page"));

  play(player, "key back\nwait 1000\n");
  EXPECT_EQ(0, browsers()) << "Back on the first browser's first page closes it";
  phone::stop_model_view();
}

TEST_F(BrowserPages, ALinkInAFrameNavigatesTheWindow) {
  root_.write_file("Web/example/frame.html",
                   "<html><head><title>Frame</title></head><body><p><a href=\"next.html\">Onward</a></p></body></html>");
  phone::Player player = make_player();
  play(player, "start \\Windows\\browser.exe http://example/\npage 10000\n");
  recorder().clear();
  host::HtmlPiece link = piece(u"Onward");
  ASSERT_EQ(u"Onward", link.text) << "the frame's page is among the view's pieces";
  click(on_screen(link.box.left + 2, link.box.top + 2));
  play(player, "page 10000\n");
  std::vector<std::string> lines = recorder().lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("250 top file://\\Web\\example\\next.html target= ready 4", lines[0]);
  EXPECT_EQ("259 top file://\\Web\\example\\next.html ready 4", lines.back());
}

TEST_F(BrowserPages, AddressesReadFilesOfTheDeviceRootAndAnythingElseGivesTheErrorPage) {
  root_.write_file("Web/example/docs/index.html", "<html><head><title>Docs</title></head><body>d</body></html>");
  root_.write_file("Pages/local.htm", "<html><head><title>Local</title></head><body>l</body></html>");
  root_.write_file("Web/example/untitled.html", "<html><body><p>No title here</p></body></html>");
  struct Case {
    const char* url;
    const char* title;
  } cases[] = {
      {"http://example/next.html", "Next"},
      {"HTTPS://Example/next.html?x=1#top", "Next"},
      {"http://example/docs", "Docs"},
      {"http://example/docs/", "Docs"},
      {"file:///Pages/local.htm", "Local"},
      {"file://\\Pages\\local.htm", "Local"},
      {"http://example/untitled.html", ""},
      {"http://example/missing.html", "Page not found"},
      {"http://example/../example/next.html", "Page not found"},
      {"http://../Pages/local.htm", "Page not found"},
      {"ftp://example/next.html", "Page not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    recorder().clear();
    phone::Player player = make_player();
    play(player, std::string("start \\Windows\\browser.exe ") + c.url + "\npage 10000\n");
    std::vector<std::string> lines = recorder().lines();
    ASSERT_EQ(6u, lines.size()) << joined(lines);
    EXPECT_EQ(std::string("113 \"") + c.title + "\" ready 3", lines[4]);
  }
}

// The error page shows the address as typed, characters beyond 16 bits included (a surrogate
// pair each in the address, four bytes each in the page's UTF-8).
TEST_F(BrowserPages, TheErrorPageShowsAnAddressWithCharactersBeyondSixteenBits) {
  phone::Player player = make_player();
  play(player, "start \\Windows\\browser.exe http://example/\xF0\x9F\x98\x80\xF0\x90\x8D\x88.html\n"
               "page 10000\n");
  IUnknown* document = page_document();
  ASSERT_NE(nullptr, document);
  IHTMLDocument2* html = nullptr;
  ASSERT_EQ(S_OK, document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html)));
  document->Release();
  IHTMLElement* body = nullptr;
  ASSERT_EQ(S_OK, html->get_body(&body));
  html->Release();
  ASSERT_NE(nullptr, body);
  BSTR text = nullptr;
  EXPECT_EQ(S_OK, body->get_innerText(&text));
  body->Release();
  std::u16string shown = text != nullptr ? std::u16string(text, SysStringLen(text)) : std::u16string();
  SysFreeString(text);
  EXPECT_NE(std::u16string::npos, shown.find(u"The page cannot be shown.")) << "the error page";
  EXPECT_NE(std::u16string::npos, shown.find(u"http://example/\U0001F600\U00010348.html"))
      << "the address as typed, each character one surrogate pair";
  EXPECT_EQ(std::u16string::npos, shown.find(u'\xFFFD')) << "nothing replaced";
}

TEST_F(BrowserPages, TheCompactFlavourShowsItsFormControlsAsWindowsInDocumentOrder) {
  ASSERT_TRUE(browser_test::use_flavour(u"compact"));
  std::string filler;
  for (int line = 0; line < 30; ++line) filler += "<p>" + std::to_string(line) + "</p>";
  root_.write_file("Web/form/index.html",
                   "<html><head><title>Form</title></head><body><form>"
                   "<input id=user type=text value=ann><input type=password><input type=checkbox>"
                   "<select><option>one</option><option>two</option></select>"
                   "<select size=3><option>a</option></select><input type=submit value=Go></form>" +
                       filler + "</body></html>");
  phone::Player player = make_player();
  play(player, "start \\Windows\\browser.exe http://form/\npage 10000\n");
  HWND frame = FindWindowW(u"BrowserFrame", nullptr);
  ASSERT_NE(nullptr, frame);
  std::vector<std::u16string> classes;
  for (HWND child = GetWindow(frame, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    WCHAR name[64] = {};
    GetClassNameW(child, name, 64);
    classes.push_back(name);
  }
  EXPECT_EQ((std::vector<std::u16string>{u"ATL:EDIT", u"ATL:sbedit", u"ATL:BUTTON", u"ATL:COMBOBOX", u"ATL:LISTBOX",
                                         u"ATL:BUTTON", u"internet explorer_server"}),
            classes)
      << "the controls in document order over the page view";
  HWND edit = child_of_class(frame, u"ATL:EDIT");
  ASSERT_NE(nullptr, edit);
  WCHAR text[32] = {};
  GetWindowTextW(edit, text, 32);
  EXPECT_EQ(u"ann", std::u16string(text));
  EXPECT_NE(0, GetWindowLongW(child_of_class(frame, u"ATL:sbedit"), GWL_STYLE) & ES_PASSWORD);

  RECT place{};
  GetWindowRect(edit, &place);
  click(POINT{place.right - 3, (place.top + place.bottom) / 2});
  EXPECT_EQ(edit, browser_test::browser_focus());
  play(player, "type e\n");
  IUnknown* document = page_document();
  ASSERT_NE(nullptr, document);
  std::vector<host::HtmlFormControl> controls = host::html_form_controls(document);
  ASSERT_FALSE(controls.empty());
  GetWindowTextW(edit, text, 32);
  EXPECT_EQ(u"eann", std::u16string(text)) << "the host's edit keeps its caret at the start after a click";
  EXPECT_EQ(u"eann", controls[0].value) << "typing in the control window changes the document";
  // And the other way: the document's value shows in the window.
  ICompactTextInput* input = nullptr;
  ASSERT_EQ(S_OK, controls[0].element->QueryInterface(IID_ICompactTextInput, reinterpret_cast<void**>(&input)));
  BSTR value = SysAllocString(u"bob");
  input->put_value(value);
  SysFreeString(value);
  input->Release();
  for (host::HtmlFormControl& control : controls) control.element->Release();
  document->Release();
  play(player, "wait 300\n");
  GetWindowTextW(edit, text, 32);
  EXPECT_EQ(u"bob", std::u16string(text));

  // Tab from the page view goes to the first control's window.
  HWND view = page_view();
  SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 200));
  ASSERT_EQ(view, browser_test::browser_focus());
  keybd_event(VK_TAB, 0, 0, 0);
  keybd_event(VK_TAB, 0, KEYEVENTF_KEYUP, 0);
  play(player, "wait 300\n");
  EXPECT_EQ(edit, browser_test::browser_focus());

  // The compact window's scroll by an offset moves the control windows with the page.
  RECT before{};
  GetWindowRect(edit, &before);
  document = page_document();
  ASSERT_NE(nullptr, document);
  ICompactDocument* compact = nullptr;
  ASSERT_EQ(S_OK, document->QueryInterface(IID_ICompactDocument, reinterpret_cast<void**>(&compact)));
  ICompactWindow* window = nullptr;
  ASSERT_EQ(S_OK, compact->get_parentWindow(&window));
  EXPECT_EQ(S_OK, window->scrollBy(0, 30));
  play(player, "wait 300\n");
  RECT after{};
  GetWindowRect(edit, &after);
  EXPECT_EQ(before.top - 30, after.top);
  EXPECT_FALSE(IsWindowVisible(edit)) << "scrolled above the view";
  EXPECT_EQ(S_OK, window->scrollBy(0, -30));
  window->Release();
  compact->Release();
  document->Release();
  play(player, "wait 300\n");
  EXPECT_TRUE(IsWindowVisible(edit));

  HWND combo = child_of_class(frame, u"ATL:COMBOBOX");
  GetWindowRect(combo, &place);
  click(POINT{place.left + 3, place.top + 3});
  EXPECT_EQ(combo, browser_test::browser_focus()) << "a click focuses the select box's window";
}

}  // namespace
