// PageScout on the booted phone: the installation registers it, the browser loads it, and a
// client in another simulated process (this test's) registers over the channel, hears the page
// events as a page opens and asks for the page's status and compatibility.
#include "device/tests/booted_phone.h"
#include "device/model_view.h"
#include "device/tests/browser_recorder.h"

#include <host/browser_switches.h>
#include <host/com_servers.h>
#include <host/html_documents.h>
#include <host/html_page_view.h>
#include <mshtml.h>

#include <host/input_log.h>

#include "page_client.h"
#include "reader_contract.h"
#include "qvl_mem.h"

namespace {

using phone_test::BootedPhone;

constexpr char plain_page[] = "<html><head><title>Plain page</title></head><body><p>Hello</p></body></html>";
constexpr char form_page[] =
    "<html><head><title>Form page</title></head><body><p>Hello</p><form><input type=\"password\" value=\"abcd\">"
    "</form><p>World</p></body></html>";
constexpr char compatible_page[] =
    "<html><head><title>Talking page</title></head><body><meta name=\"Pocket-Wex-compatible\" "
    "content=\"www.quorvel.com/pagescout/compatible\"><div id=\"readDOM\">1</div>"
    "<div id=\"spokenText\">Welcome</div><div id=\"newSpokenText\" style=\"visibility: visible\">x</div>"
    "</body></html>";

std::string value_of(HKEY root, const std::u16string& key_name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, key_name.c_str(), 0, 0, &key) != ERROR_SUCCESS) return "<no key>";
  char16_t value[MAX_PATH] = {};
  DWORD size = sizeof(value) - sizeof(char16_t);
  LONG result = RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? browser_test::narrow(value) : "<no value>";
}

LRESULT CALLBACK client_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

class PhonePageServer : public BootedPhone {
 protected:
  void SetUp() override {
    BootedPhone::SetUp();
    if (HasFatalFailure()) return;
    root_.write_file("Web/plain/index.html", plain_page);
    root_.write_file("Web/talking/index.html", compatible_page);
    root_.write_file("Web/form/index.html", form_page);
    // The test's own helper object beside PageScout: it hands out the browser to navigate.
    host::add_host_class(browser_test::recorder_class, u"browser_recorder.dll", browser_test::recorder_class_object);
    ASSERT_EQ(S_OK, host::register_host_classes());
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, browser_test::helper_key, 0, nullptr, 0, 0, nullptr,
                                             &key, nullptr));
    RegCloseKey(key);
    browser_test::recorder().clear();
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = client_procedure;
    window_class.lpszClassName = u"page_test_client";
    RegisterClassW(&window_class);
    client_window = CreateWindowW(u"page_test_client", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, client_window);
  }
  void TearDown() override {
    client.close();
    if (client_window != nullptr) DestroyWindow(client_window);
    host::clear_browser_test_settings();
    host::remove_host_class(browser_test::recorder_class);
    BootedPhone::TearDown();
  }


  LONG answer(DWORD command) {
    PAGE_REPLY reply{};
    LONG value = -1;
    if (client.request(command, nullptr, 0, &reply) && reply.status == PAGE_STATUS_DONE && reply.length == 4)
      memcpy(&value, reply.data, 4);
    qvl_delete(reply.data);
    return value;
  }

  // A text reply, "<refused>" when refused.
  std::string text_answer(DWORD command, const std::u16string& data = u"") {
    PAGE_REPLY reply{};
    std::string text = "<refused>";
    if (client.request(command, data.data(), static_cast<DWORD>(data.size() * 2), &reply) &&
        reply.status == PAGE_STATUS_DONE) {
      text.clear();
      for (DWORD at = 0; at + 1 < reply.length; at += 2) text += static_cast<char>(reply.data[at]);
    }
    qvl_delete(reply.data);
    return text;
  }

  void navigate(const char16_t* url) {
    IWebBrowser2* browser = browser_test::recorder().browser();
    ASSERT_NE(nullptr, browser);
    BSTR address = SysAllocString(url);
    EXPECT_EQ(S_OK, browser->Navigate(address, nullptr, nullptr, nullptr, nullptr));
    SysFreeString(address);
    browser->Release();
  }

  std::vector<LPARAM> page_events() {
    std::vector<LPARAM> seen;
    MSG msg;
    while (PeekMessageW(&msg, client_window, WM_PAGE_EVENT, WM_PAGE_EVENT, PM_REMOVE)) seen.push_back(msg.lParam);
    return seen;
  }

  // Opens the channel and registers once the browser's page server runs: PageScout is sited
  // before the test's own helper object (registered after it), and starts its server then.
  bool open_and_register() {
    IWebBrowser2* sited = browser_test::recorder().browser();
    for (DWORD waited = 0; sited == nullptr && waited < SERVER_START_LIMIT_MS; waited += 10) {
      Sleep(10);
      sited = browser_test::recorder().browser();
    }
    if (sited == nullptr) return false;
    sited->Release();
    return client.open() && client.register_client(client_window);
  }

  // The status once the page server has read the page that the browser completed (1 while it
  // has not).
  LONG settled_status() {
    LONG status = answer(PAGE_CMD_STATUS);
    for (DWORD waited = 0; status == 1 && waited < SERVER_START_LIMIT_MS; waited += 10) {
      Sleep(10);
      status = answer(PAGE_CMD_STATUS);
    }
    return status;
  }

  static constexpr DWORD SERVER_START_LIMIT_MS = 10000;
  HWND client_window = nullptr;
  PageChannel client;
};

TEST_F(PhonePageServer, TheInstallationRegistersPageScoutForTheBrowser) {
  EXPECT_NE(log_.end(), std::find(log_.begin(), log_.end(), "registered \\Windows\\PageScout.dll"));
  EXPECT_EQ("\\Windows\\PageScout.dll",
            value_of(HKEY_CLASSES_ROOT, u"CLSID\\{93AFDD66-D450-42F5-9997-1E58C5582292}\\InprocServer32"));
  EXPECT_EQ("<no value>", value_of(HKEY_LOCAL_MACHINE,
                                   u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\"
                                   u"{93AFDD66-D450-42F5-9997-1E58C5582292}"));
}

TEST_F(PhonePageServer, AClientHearsAPageOpenAndAsksItsStatus) {
  ASSERT_TRUE(browser_test::use_flavour(u"compact"));
  host::set_browser_test_setting(host::BrowserTestSetting::page_never_completes, true);
  phone::Player player = make_player();
  play(player, "start \\Windows\\browser.exe http://plain/\nwait 1000\n");
  ASSERT_TRUE(client.open());
  ASSERT_TRUE(client.register_client(client_window));
  EXPECT_EQ(1, answer(PAGE_CMD_STATUS)) << "the page is still loading";
  EXPECT_EQ(-1, answer(PAGE_CMD_COMPATIBLE)) << "refused while busy";

  host::set_browser_test_setting(host::BrowserTestSetting::page_never_completes, false);
  navigate(u"http://talking/");
  play(player, "page 10000\nwait 100\n");
  std::vector<LPARAM> events = page_events();
  EXPECT_EQ((std::vector<LPARAM>{PAGE_EVENT_NAVIGATION_STARTING, PAGE_EVENT_NAVIGATION_COMPLETE,
                                 PAGE_EVENT_TITLE_CHANGED, PAGE_EVENT_DOCUMENT_READ}),
            events);
  EXPECT_EQ(2, answer(PAGE_CMD_STATUS));
  EXPECT_EQ(1, answer(PAGE_CMD_COMPATIBLE));

  navigate(u"http://plain/");
  play(player, "page 10000\nwait 100\n");
  EXPECT_EQ(4, answer(PAGE_CMD_STATUS));
  EXPECT_EQ(0, answer(PAGE_CMD_COMPATIBLE));
  EXPECT_TRUE(client.unregister_client());
}

TEST_F(PhonePageServer, TheDefaultFlavoursPagesAreReadToo) {
  phone::Player player = make_player();
  play(player, "start \\Windows\\browser.exe http://plain/\npage 10000\nwait 100\n");
  ASSERT_TRUE(client.open());
  ASSERT_TRUE(client.register_client(client_window));
  EXPECT_EQ(4, answer(PAGE_CMD_STATUS));
  EXPECT_EQ(0, answer(PAGE_CMD_COMPATIBLE));
  // The META stands in the body, where the walk of this flavour finds it.
  navigate(u"http://talking/");
  play(player, "page 10000\nwait 100\n");
  EXPECT_EQ(2, answer(PAGE_CMD_STATUS));
  EXPECT_EQ(1, answer(PAGE_CMD_COMPATIBLE));
  EXPECT_EQ(0, answer(PAGE_CMD_POLL_SPOKEN_TEXT)) << "this flavour offers no capture";
}

// Each browser process has the page server's state of its own, as it has the module's data on
// the device: a browser started after another, of the other flavour, reads its own pages, is
// busy until its first page, and its mark starts at the page's first record.
TEST_F(PhonePageServer, ABrowserStartedAfterAnotherKeepsNothingOfItsPageState) {
  root_.write_file("Web/three/index.html",
                   "<html><head><title>Three</title></head><body><p>one</p><p>two</p><p>three</p></body></html>");
  struct Order {
    const char16_t* first;
    const char16_t* second;
  } orders[] = {{u"mshtml", u"compact"}, {u"compact", u"mshtml"}};
  for (const Order& order : orders) {
    SCOPED_TRACE(browser_test::narrow(order.first) + " then " + browser_test::narrow(order.second));
    ASSERT_TRUE(browser_test::use_flavour(order.first));
    {
      phone::Player player = make_player();
      play(player, "start \\Windows\\browser.exe http://three/\npage 10000\n");
      ASSERT_TRUE(open_and_register());
      EXPECT_EQ(4, settled_status());
      EXPECT_EQ("", text_answer(PAGE_CMD_LAST));
      EXPECT_EQ("three", text_answer(PAGE_CMD_ELEMENT_TEXT));
      EXPECT_EQ("", text_answer(PAGE_CMD_MARK));
      EXPECT_TRUE(client.unregister_client());
      client.close();
    }  // the first browser closes
    ASSERT_TRUE(browser_test::use_flavour(order.second));
    phone::Player player = make_player();
    play(player, "start \\Windows\\browser.exe\n");  // no page yet
    ASSERT_TRUE(open_and_register());
    EXPECT_EQ(1, answer(PAGE_CMD_STATUS)) << "no page read yet";
    EXPECT_EQ("<refused>", text_answer(PAGE_CMD_ELEMENT_TEXT));
    navigate(u"http://three/");
    play(player, "page 10000\n");
    EXPECT_EQ(4, settled_status());
    EXPECT_EQ("one", text_answer(PAGE_CMD_ELEMENT_TEXT)) << "the page was read";
    EXPECT_EQ("", text_answer(PAGE_CMD_NEXT));
    EXPECT_EQ("two", text_answer(PAGE_CMD_ELEMENT_TEXT));
    EXPECT_EQ("", text_answer(PAGE_CMD_RETURN_TO_MARK));
    EXPECT_EQ("one", text_answer(PAGE_CMD_ELEMENT_TEXT)) << "this browser's mark, at its load";
    EXPECT_TRUE(client.unregister_client());
    client.close();
  }
}

// Whether a row of the off-screen model holds the text.
bool shown(const std::string& text) {
  for (const phone::ModelRow& row : phone::model_rows())
    if (row.text.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(PhonePageServer, ScrollingIntoViewShowsTheCurrentElementOnTheScreen) {
  std::string filler;
  for (int line = 0; line < 30; ++line) filler += "<p>filler " + std::to_string(line) + "</p>";
  root_.write_file("Web/long/index.html", "<html><head><title>Long</title></head><body><p>First words</p>" + filler +
                                              "<p><a name=far>Far below</a></p>" + filler + "</body></html>");
  ASSERT_EQ("", phone::start_model_view());
  phone::Player player = make_player();
  // The page cursor starts on the anchor the address names.
  play(player, "start \\Windows\\browser.exe http://long/#far\npage 10000\nwait 100\n");
  ASSERT_TRUE(client.open());
  ASSERT_TRUE(client.register_client(client_window));
  EXPECT_TRUE(shown("First words"));
  EXPECT_FALSE(shown("Far below"));
  EXPECT_EQ(3, answer(PAGE_CMD_SCROLL_INTO_VIEW));
  play(player, "wait 300\n");
  EXPECT_TRUE(shown("Far below")) << "the view redrew after the scroll";
  EXPECT_FALSE(shown("First words"));
  EXPECT_TRUE(client.unregister_client());
  phone::stop_model_view();
}

// The page's document as the site's browser gives it (a new reference, or null).
IUnknown* page_document() {
  IWebBrowser2* browser = browser_test::recorder().browser();
  if (browser == nullptr) return nullptr;
  IDispatch* document = nullptr;
  browser->get_Document(&document);
  browser->Release();
  return document;
}

// The id of the element with the focus ("" for none) and its value.
std::string focused_field(std::u16string* value) {
  IUnknown* document = page_document();
  IUnknown* element = nullptr;
  std::string id;
  if (document != nullptr && host::html_focus(document, &element, nullptr, nullptr) && element != nullptr) {
    IHTMLElement* html = nullptr;
    IHTMLInputTextElement* field = nullptr;
    BSTR text = nullptr;
    if (SUCCEEDED(element->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&html)))) {
      html->get_id(&text);
      id = browser_test::narrow(text != nullptr ? text : u"");
      SysFreeString(text);
      html->Release();
    }
    if (SUCCEEDED(element->QueryInterface(IID_IHTMLInputTextElement, reinterpret_cast<void**>(&field)))) {
      text = nullptr;
      field->get_value(&text);
      *value = text != nullptr ? text : u"";
      SysFreeString(text);
      field->Release();
    }
    element->Release();
  }
  if (document != nullptr) document->Release();
  return id;
}

TEST_F(PhonePageServer, LeavingAFieldTakesItsFocusAndKeepsWhatWasTyped) {
  // Taller than the screen, so that the page server's view follows the browser's scroll.
  std::string filler;
  for (int line = 0; line < 30; ++line) filler += "<p>filler " + std::to_string(line) + "</p>";
  root_.write_file("Web/form/index.html", "<html><head><title>Form</title></head><body><input id=name>"
                                          "<p>Plain words here</p>" + filler + "</body></html>");
  phone::Player player = make_player();
  play(player, "start \\Windows\\browser.exe http://form/\npage 10000\nwait 100\n");
  ASSERT_TRUE(client.open());
  ASSERT_TRUE(client.register_client(client_window));
  // The page cursor starts on the page's first record, the field; the user types into it.
  IUnknown* document = page_document();
  ASSERT_NE(nullptr, document);
  IHTMLDocument2* html = nullptr;
  IHTMLElementCollection* all = nullptr;
  IDispatch* item = nullptr;
  IHTMLElement2* field = nullptr;
  VARIANT name{}, index{};
  name.vt = VT_BSTR;
  name.bstrVal = SysAllocString(u"name");
  index.vt = VT_I4;
  ASSERT_EQ(S_OK, document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html)));
  ASSERT_EQ(S_OK, html->get_all(&all));
  ASSERT_EQ(S_OK, all->item(name, index, &item));
  ASSERT_EQ(S_OK, item->QueryInterface(IID_IHTMLElement2, reinterpret_cast<void**>(&field)));
  EXPECT_EQ(S_OK, field->focus());
  VariantClear(&name);
  for (IUnknown* object : std::initializer_list<IUnknown*>{field, item, all, html, document}) object->Release();
  play(player, "type abc\n");
  std::u16string value;
  ASSERT_EQ("name", focused_field(&value));
  ASSERT_EQ(u"abc", value);

  PAGE_REPLY reply{};
  ASSERT_TRUE(client.request(PAGE_CMD_LEAVE_FIELD, nullptr, 0, &reply));
  EXPECT_EQ(PAGE_STATUS_DONE, reply.status);
  qvl_delete(reply.data);
  play(player, "wait 300\n");
  EXPECT_EQ("", focused_field(&value)) << "the click on the plain text took the focus";
  EXPECT_EQ(u"abc", value);
  EXPECT_TRUE(client.unregister_client());
}

TEST_F(PhonePageServer, AClientReadsAPageElementByElementAndClicksItsFirstText) {
  phone::Player player = make_player();
  play(player, "start \\Windows\\browser.exe http://form/\npage 10000\nwait 100\n");
  ASSERT_TRUE(client.open());
  ASSERT_TRUE(client.register_client(client_window));
  ASSERT_EQ(4, answer(PAGE_CMD_STATUS));
  EXPECT_EQ("Form page", text_answer(PAGE_CMD_TITLE));
  EXPECT_EQ("", text_answer(PAGE_CMD_FIRST));
  EXPECT_EQ("Hello", text_answer(PAGE_CMD_ELEMENT_TEXT));
  EXPECT_EQ("", text_answer(PAGE_CMD_NEXT_EDIT));
  EXPECT_EQ("password", text_answer(PAGE_CMD_INPUT_TYPE));
  EXPECT_EQ("****", text_answer(PAGE_CMD_VALUE_TEXT)) << "the password itself stays in the browser";
  EXPECT_EQ(1, answer(PAGE_CMD_INDEX));
  PAGE_REPLY reply{};
  std::u16string search = u"WORLD";
  ASSERT_TRUE(client.request(PAGE_CMD_FIND_TEXT, search.data(), static_cast<DWORD>(search.size() * 2), &reply));
  LONG found = 0;
  if (reply.status == PAGE_STATUS_DONE && reply.length == 4) memcpy(&found, reply.data, 4);
  qvl_delete(reply.data);
  EXPECT_EQ(1, found);
  EXPECT_EQ("World", text_answer(PAGE_CMD_ELEMENT_TEXT));
  // The click goes to the page's first text and reaches the browser's page view.
  host::take_pointer_log();
  ASSERT_NE("<refused>", text_answer(PAGE_CMD_CLICK));
  EXPECT_EQ("Hello", text_answer(PAGE_CMD_ELEMENT_TEXT));
  std::vector<host::PointerLogEntry> sent = host::take_pointer_log();
  ASSERT_EQ(2u, sent.size());
  for (const auto& event : sent) {
    EXPECT_EQ(READER_POINTER_MARKER, event.extra_information);
    char16_t class_name[64] = {};
    GetClassNameW(event.window, class_name, 64);
    EXPECT_EQ("internet explorer_server", browser_test::narrow(class_name));
  }
}

// A page taller than the screen, whose view scrolls, with `body` first.
std::string tall_page(const std::string& title, const std::string& body) {
  std::string filler;
  for (int line = 0; line < 30; ++line) filler += "<p>filler " + std::to_string(line) + "</p>";
  return "<html><head><title>" + title + "</title></head><body>" + body + filler + "</body></html>";
}

// The page document's element of that id (a new reference, or null).
IHTMLElement* page_element(const char16_t* id) {
  IUnknown* document = page_document();
  IHTMLDocument2* html = nullptr;
  IHTMLElementCollection* all = nullptr;
  IDispatch* item = nullptr;
  IHTMLElement* element = nullptr;
  VARIANT name{}, index{};
  name.vt = VT_BSTR;
  name.bstrVal = SysAllocString(id);
  index.vt = VT_I4;
  if (document != nullptr && SUCCEEDED(document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&html))) &&
      SUCCEEDED(html->get_all(&all)) && SUCCEEDED(all->item(name, index, &item)) && item != nullptr)
    item->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&element));
  VariantClear(&name);
  for (IUnknown* object : std::initializer_list<IUnknown*>{item, all, html, document})
    if (object != nullptr) object->Release();
  return element;
}


std::string class_of(HWND window) {
  WCHAR name[64] = {};
  if (window != nullptr) GetClassNameW(window, name, 64);
  return browser_test::narrow(name);
}

std::string window_text(HWND window) {
  WCHAR text[64] = {};
  if (window != nullptr) GetWindowTextW(window, text, 64);
  return browser_test::narrow(text);
}

class PhoneActivation : public PhonePageServer {
 protected:
  // Starts the browser on the page and registers the client; the page cursor is on the page's
  // first record.
  void open_page(phone::Player& player, const std::string& site, const std::string& html) {
    root_.write_file("Web/" + site + "/index.html", html);
    play(player, "start \\Windows\\browser.exe http://" + site + "/\npage 10000\nwait 100\n");
    ASSERT_TRUE(client.open());
    ASSERT_TRUE(client.register_client(client_window));
    page_events();
  }
};

TEST_F(PhoneActivation, ALinkOpensTheLinkedPage) {
  phone::Player player = make_player();
  open_page(player, "links", "<html><head><title>Links</title></head><body><a href=\"http://plain/\">Plain</a></body></html>");
  EXPECT_EQ(0, answer(PAGE_CMD_ACTIVATE));
  play(player, "page 10000\nwait 100\n");
  std::vector<LPARAM> events = page_events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(PAGE_EVENT_NAVIGATION_STARTING, events.front());
  EXPECT_EQ(PAGE_EVENT_DOCUMENT_READ, events.back());
  IUnknown* document = page_document();
  ASSERT_NE(nullptr, document);
  EXPECT_EQ("http://plain/", browser_test::narrow(host::html_document_url(document)));
  document->Release();
  EXPECT_EQ(4, answer(PAGE_CMD_STATUS)) << "the new page was read";
  EXPECT_TRUE(client.unregister_client());
}

TEST_F(PhoneActivation, ATextFieldTakesTheFocusAndTypedKeysLandInIt) {
  phone::Player player = make_player();
  open_page(player, "form", tall_page("Form", "<input id=name value=Ann>"));
  EXPECT_EQ(0, answer(PAGE_CMD_ACTIVATE));
  play(player, "wait 300\ntype xy\n");
  std::u16string value;
  EXPECT_EQ("name", focused_field(&value));
  EXPECT_NE(std::u16string::npos, value.find(u"xy")) << browser_test::narrow(value);
  EXPECT_EQ(5u, value.size()) << "the field kept its value";
  EXPECT_TRUE(client.unregister_client());
}

TEST_F(PhoneActivation, ACheckBoxFlipsInTheDocumentAndOnTheScreen) {
  phone::Player player = make_player();
  open_page(player, "boxes", tall_page("Boxes", "<input id=box type=checkbox>"));
  auto box_state = []() {
    IHTMLElement* element = page_element(u"box");
    IHTMLOptionButtonElement* box = nullptr;
    VARIANT_BOOL checked = VARIANT_FALSE;
    if (element != nullptr && SUCCEEDED(element->QueryInterface(IID_IHTMLOptionButtonElement,
                                                                reinterpret_cast<void**>(&box)))) {
      box->get_checked(&checked);
      box->Release();
    }
    if (element != nullptr) element->Release();
    IUnknown* document = page_document();
    bool drawn_checked = false;
    for (const host::HtmlPiece& piece : host::html_page_pieces(document))
      if (piece.kind == host::HtmlPieceKind::check_box) drawn_checked = piece.checked;
    if (document != nullptr) document->Release();
    return std::make_pair(checked == VARIANT_TRUE, drawn_checked);
  };
  ASSERT_EQ(std::make_pair(false, false), box_state());
  EXPECT_EQ(0, answer(PAGE_CMD_ACTIVATE));
  play(player, "wait 300\n");
  EXPECT_EQ(std::make_pair(true, true), box_state());
  EXPECT_TRUE(client.unregister_client());
}

TEST_F(PhoneActivation, InTheCompactFlavourTheControlWindowOfATextFieldTakesTheFocus) {
  ASSERT_TRUE(browser_test::use_flavour(u"compact"));
  phone::Player player = make_player();
  open_page(player, "compact", tall_page("Compact", "<input id=name value=Ann>"));
  EXPECT_EQ(0, answer(PAGE_CMD_ACTIVATE));
  play(player, "wait 300\n");
  HWND focus = browser_test::browser_focus();
  EXPECT_EQ("ATL:EDIT", class_of(focus));
  play(player, "type z\n");
  EXPECT_NE(std::string::npos, window_text(focus).find('z')) << window_text(focus);
  EXPECT_TRUE(client.unregister_client());
}

}  // namespace
