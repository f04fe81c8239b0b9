// The helper object on a test browser: the busy state and the refused commands, the document
// read on DocumentComplete, the re-read timer on the virtual clock, notifications, the site and
// the object's end; compatible pages and their spoken-text channel.
#include <algorithm>
#include <host/debug_sink.h>
#include <host/message_box_script.h>
#include <string.h>

#include "browser_helper.h"
#include "fake_browser.h"
#include "kernel/internal/clock.h"
#include "page_client.h"
#include "page_lock.h"
#include "page_model_fixture.h"
#include "page_process.h"
#include "qvl_mem.h"
#include "spoken_text.h"

using host::HtmlFlavour;
using page_test::FakeBrowser;
using page_test::make_document;

namespace {

constexpr DWORD CLIENT_ID = 0x100;
constexpr char TITLED_PAGE[] = "<title>Plain</title><p>one</p><p>two</p>";
constexpr char UNTITLED_PAGE[] = "<p>one</p><p>two</p>";

std::string compatible_page(const std::string& address = "www.quorvel.com/pagescout/compatible") {
  return "<title>Talking</title><p>start</p><meta name=\"Pocket-Wex-compatible\" content=\"" + address +
         "\"><div id=\"readDOM\">1</div><div id=\"spokenText\">Hello there</div>"
         "<div id=\"newSpokenText\" style=\"visibility: visible\">new</div><p>end</p>";
}

class BrowserHelperTest : public page_test::PageModelTest {
 protected:
  void SetUp() override {
    PageModelTest::SetUp();
    host::clock::use_virtual(true);
    // A freshly loaded module.
    pageBusy->store(-1);
    mshtmlFlavour = false;
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, PAGE_SCOUT_SETTINGS_KEY);
    top = new FakeBrowser;
    top->window = browser;
    helper = new BrowserHelper;
    ASSERT_TRUE(client.open());
  }
  void TearDown() override {
    client.close();
    if (helper != nullptr) helper->Release();
    top->Release();
    host::clock::use_virtual(false);
    PageModelTest::TearDown();
  }

  void site_and_register() {
    ASSERT_EQ(S_OK, helper->SetSite(static_cast<IWebBrowser2*>(top)));
    ASSERT_TRUE(client.register_client(browser));
  }
  // Shows the page in `target` as the browser does up to the ready state `ready`.
  void show(FakeBrowser* target, const std::string& html, HtmlFlavour flavour, READYSTATE ready = READYSTATE_COMPLETE) {
    page = make_document(html, flavour);
    target->set_document(page.get());
    target->ready = ready;
  }
  void load(const std::string& html, HtmlFlavour flavour) {
    top->before_navigate();
    show(top, html, flavour);
    top->document_complete(top);
  }

  // The 4-byte answer of a command; -1 when refused.
  LONG answer(DWORD command) {
    PAGE_REPLY reply{};
    if (!client.request(command, nullptr, 0, &reply) || reply.status != PAGE_STATUS_DONE) {
      qvl_delete(reply.data);
      return -1;
    }
    LONG value = -2;
    if (reply.length == 4) memcpy(&value, reply.data, 4);
    qvl_delete(reply.data);
    return value;
  }
  std::string text_answer(DWORD command) {
    PAGE_REPLY reply{};
    if (!client.request(command, nullptr, 0, &reply) || reply.status != PAGE_STATUS_DONE) {
      qvl_delete(reply.data);
      return "<refused>";
    }
    std::u16string text(reinterpret_cast<const char16_t*>(reply.data), reply.length / 2);
    qvl_delete(reply.data);
    return page_test::narrow(text);
  }
  // Codes 5 to 68 (but 11, 12 and 26) that were answered.
  std::vector<DWORD> answered_commands() {
    std::vector<DWORD> answered;
    for (DWORD code = 5; code < PAGE_CMD_LIMIT; ++code) {
      if (code == PAGE_CMD_REGISTER || code == PAGE_CMD_UNREGISTER || code == PAGE_CMD_STATUS) continue;
      PAGE_REPLY reply{};
      if (client.request(code, nullptr, 0, &reply) && reply.status == PAGE_STATUS_DONE) answered.push_back(code);
      qvl_delete(reply.data);
    }
    return answered;
  }
  // Pumps the browser thread's messages (the timer) for `ms` of virtual time.
  void run_for(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    for (;;) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      DWORD now = GetTickCount();
      if (static_cast<LONG>(end - now) <= 0) break;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    }
  }
  // The page events posted to the client window so far.
  std::vector<LPARAM> events() {
    std::vector<LPARAM> seen;
    MSG msg;
    while (PeekMessageW(&msg, browser, WM_PAGE_EVENT, WM_PAGE_EVENT, PM_REMOVE)) seen.push_back(msg.lParam);
    return seen;
  }

  FakeBrowser* top = nullptr;
  BrowserHelper* helper = nullptr;
  PageChannel client{CLIENT_ID};
  ComRef<IUnknown> page;
};

// What a read page of two paragraphs answers when asked every code in order (the cursor ends
// on the last record at code 6, so 7 fails): the moves, the queries a paragraph answers, the
// scans, find and mark. MSHTML pages also answer the rectangle, the click and the structure
// scans; a compact paragraph has no window for a rectangle or a click.
std::vector<DWORD> readable_page_answers(HtmlFlavour flavour, bool titled = true) {
  std::vector<DWORD> codes = {PAGE_CMD_FIRST, PAGE_CMD_LAST, PAGE_CMD_PREVIOUS, PAGE_CMD_ELEMENT_TEXT,
                              PAGE_CMD_TAG_ID, PAGE_CMD_ELEMENT_KIND, PAGE_CMD_TITLE, PAGE_CMD_IN_LINK,
                              PAGE_CMD_BOLD, PAGE_CMD_ITALIC, PAGE_CMD_FONT_SIZE, PAGE_CMD_COLOUR,
                              PAGE_CMD_RECT, PAGE_CMD_INDEX, PAGE_CMD_COMPATIBLE, PAGE_CMD_POLL_SPOKEN_TEXT,
                              PAGE_CMD_CLICK, PAGE_CMD_NEXT_EDIT, PAGE_CMD_PREVIOUS_EDIT};
  for (DWORD code = PAGE_CMD_NEXT_HEADING; code <= PAGE_CMD_PREVIOUS_PLAIN; ++code) codes.push_back(code);
  for (DWORD code : {PAGE_CMD_FIND_TEXT, PAGE_CMD_MARK, PAGE_CMD_RETURN_TO_MARK}) codes.push_back(code);
  // The block moves answer on any read page; an MSHTML page also scrolls its current element
  // into view and moves by item, whether or not they find a place.
  for (DWORD code : {PAGE_CMD_NEXT_BLOCK, PAGE_CMD_PREVIOUS_BLOCK, PAGE_CMD_SCROLL_INTO_VIEW, PAGE_CMD_NEXT_ITEM,
                     PAGE_CMD_PREVIOUS_ITEM})
    codes.push_back(code);
  std::erase_if(codes, [&](DWORD code) {
    bool mshtml_only = code == PAGE_CMD_RECT || code == PAGE_CMD_CLICK || code == PAGE_CMD_SCROLL_INTO_VIEW ||
                       code == PAGE_CMD_NEXT_ITEM || code == PAGE_CMD_PREVIOUS_ITEM ||
                       (code >= PAGE_CMD_NEXT_HEADING && code <= PAGE_CMD_PREVIOUS_PLAIN);
    return (mshtml_only && flavour != HtmlFlavour::mshtml) || (code == PAGE_CMD_TITLE && !titled);
  });
  std::sort(codes.begin(), codes.end());
  return codes;
}

TEST_F(BrowserHelperTest, BeforeAnyPageOnlyRegisterUnregisterAndStatusAreServed) {
  site_and_register();
  EXPECT_EQ(1, answer(PAGE_CMD_STATUS));
  EXPECT_EQ(std::vector<DWORD>{}, answered_commands());
  EXPECT_TRUE(client.unregister_client());
}

TEST_F(BrowserHelperTest, ATitledPageIsReadAtItsDocumentComplete) {
  for (HtmlFlavour flavour : {HtmlFlavour::compact, HtmlFlavour::mshtml}) {
    SCOPED_TRACE(flavour == HtmlFlavour::compact ? "compact" : "mshtml");
    site_and_register();
    top->before_navigate();
    // From BeforeNavigate2 until the read, only status (1) is served.
    show(top, TITLED_PAGE, flavour, READYSTATE_INTERACTIVE);
    EXPECT_EQ(1, answer(PAGE_CMD_STATUS));
    EXPECT_EQ(std::vector<DWORD>{}, answered_commands());
    top->document_complete(top);
    EXPECT_EQ(READYSTATE_INTERACTIVE, answer(PAGE_CMD_STATUS));
    ASSERT_NE(nullptr, documentState);
    std::u16string text;
    ASSERT_TRUE(documentState->text(text));
    EXPECT_EQ(u"one", text);
    EXPECT_EQ(readable_page_answers(flavour), answered_commands());
    helper->Release();
    helper = new BrowserHelper;
    pageBusy->store(-1);
  }
}

TEST_F(BrowserHelperTest, ANavigationMakesAReadPageBusyUntilTheNextRead) {
  site_and_register();
  load(TITLED_PAGE, HtmlFlavour::compact);
  EXPECT_EQ(4, answer(PAGE_CMD_STATUS));
  top->before_navigate();
  EXPECT_EQ(1, answer(PAGE_CMD_STATUS));
  EXPECT_EQ(std::vector<DWORD>{}, answered_commands());
  top->document_complete(top);
  EXPECT_EQ(4, answer(PAGE_CMD_STATUS));
  EXPECT_EQ(readable_page_answers(HtmlFlavour::compact), answered_commands());
}

TEST_F(BrowserHelperTest, AnUntitledPageIsReadOnceComplete) {
  site_and_register();
  top->before_navigate();
  show(top, UNTITLED_PAGE, HtmlFlavour::compact, READYSTATE_INTERACTIVE);
  top->document_complete(top);
  EXPECT_EQ(1, answer(PAGE_CMD_STATUS));  // not complete: still busy
  top->ready = READYSTATE_COMPLETE;
  top->document_complete(top);
  EXPECT_EQ(4, answer(PAGE_CMD_STATUS));
  EXPECT_EQ(readable_page_answers(HtmlFlavour::compact, false), answered_commands());
}

TEST_F(BrowserHelperTest, NotificationsFollowTheEventsAlsoWhenNothingWasRead) {
  site_and_register();
  top->before_navigate();
  top->navigate_complete();
  top->title_change();
  top->document_complete(top);  // no document: nothing read
  EXPECT_EQ((std::vector<LPARAM>{PAGE_EVENT_NAVIGATION_STARTING, PAGE_EVENT_NAVIGATION_COMPLETE,
                                 PAGE_EVENT_TITLE_CHANGED, PAGE_EVENT_DOCUMENT_READ}),
            events());
  EXPECT_EQ(1, answer(PAGE_CMD_STATUS));
}

TEST_F(BrowserHelperTest, AFramesDocumentCompleteReadsTheFramesDocument) {
  site_and_register();
  top->before_navigate();
  show(top, TITLED_PAGE, HtmlFlavour::compact);
  auto* frame = new FakeBrowser;
  frame->window = browser;
  ComRef<IUnknown> frame_page = make_document(compatible_page(), HtmlFlavour::compact);
  frame->set_document(frame_page.get());
  frame->ready = READYSTATE_COMPLETE;
  top->document_complete(frame);
  frame->Release();
  EXPECT_EQ(1, answer(PAGE_CMD_COMPATIBLE));
  EXPECT_EQ((std::vector<LPARAM>{PAGE_EVENT_NAVIGATION_STARTING, PAGE_EVENT_DOCUMENT_READ}), events());
}

TEST_F(BrowserHelperTest, TheTimerWithoutADocumentFiresOnceAndIsNotRearmed) {
  site_and_register();
  top->before_navigate();
  UINT_PTR armed = rereadTimerId->load();
  ASSERT_NE(0u, armed);
  run_for(PAGE_REREAD_MS - 10);
  EXPECT_EQ(armed, rereadTimerId->load());
  run_for(20);
  EXPECT_EQ(0u, rereadTimerId->load());
  run_for(3 * PAGE_REREAD_MS);
  EXPECT_EQ(0u, rereadTimerId->load());
  EXPECT_EQ(1, answer(PAGE_CMD_STATUS));
}

TEST_F(BrowserHelperTest, APageThatNeverCompletesIsRereadAndStaysBusy) {
  site_and_register();
  top->before_navigate();
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    // The page changes between the reads, titled or not: each tick reads what is there.
    std::string text = "round " + std::to_string(round);
    show(top, (round == 2 ? "" : "<title>Loading</title>") + ("<p>" + text + "</p>"), HtmlFlavour::compact,
         READYSTATE_INTERACTIVE);
    run_for(PAGE_REREAD_MS);
    EXPECT_NE(0u, rereadTimerId->load());
    EXPECT_EQ(1, answer(PAGE_CMD_STATUS));
    PageLockHold hold;
    std::u16string read;
    ASSERT_NE(nullptr, documentState);
    ASSERT_TRUE(documentState->text(read));
    EXPECT_EQ(text, page_test::narrow(read));
  }
}

TEST_F(BrowserHelperTest, ACompatiblePageWithItsChannelOnIsFreedByTheTimer) {
  site_and_register();
  top->before_navigate();
  show(top, compatible_page(), HtmlFlavour::compact, READYSTATE_INTERACTIVE);
  // A callback of another timer is ignored.
  page_reread_timer(nullptr, WM_TIMER, rereadTimerId->load() + 1, 0);
  EXPECT_EQ(1, answer(PAGE_CMD_STATUS));
  run_for(PAGE_REREAD_MS);
  EXPECT_EQ(2, answer(PAGE_CMD_STATUS));
  EXPECT_EQ(0u, rereadTimerId->load());
}

TEST_F(BrowserHelperTest, AChannelThatIsOffKeepsTheTimerBusy) {
  site_and_register();
  top->before_navigate();
  std::string off = compatible_page();
  off.replace(off.find(">1<"), 3, ">0<");
  show(top, off, HtmlFlavour::compact, READYSTATE_INTERACTIVE);
  run_for(PAGE_REREAD_MS);
  EXPECT_EQ(1, answer(PAGE_CMD_STATUS));
  EXPECT_NE(0u, rereadTimerId->load());
}

TEST_F(BrowserHelperTest, SetSiteWithoutABrowserDoesNothing) {
  // A site that is no browser is taken and ignored.
  ComRef<IUnknown> not_a_browser = make_document(TITLED_PAGE, HtmlFlavour::compact);
  EXPECT_EQ(S_OK, helper->SetSite(not_a_browser.get()));
  EXPECT_FALSE(helper->is_serving());
  site_and_register();
  EXPECT_EQ(S_OK, helper->SetSite(nullptr));
  load(TITLED_PAGE, HtmlFlavour::compact);
  EXPECT_EQ(4, answer(PAGE_CMD_STATUS));
}

TEST_F(BrowserHelperTest, AFailedAdviseShowsTheBoxAndStartsNoServer) {
  top->refuse_advise = true;
  host::take_message_box_calls();
  EXPECT_EQ(S_OK, helper->SetSite(static_cast<IWebBrowser2*>(top)));
  auto calls = host::take_message_box_calls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(u"Failure sinking events from IWebBrowser2", calls[0].text);
  EXPECT_EQ(u"PageScout", calls[0].caption);
  EXPECT_EQ(nullptr, calls[0].owner);
  EXPECT_FALSE(helper->is_serving());
  EXPECT_FALSE(client.register_client(browser));
}

TEST_F(BrowserHelperTest, ASecondObjectStaysInert) {
  site_and_register();
  auto* second_browser = new FakeBrowser;
  auto* second = new BrowserHelper;
  host::debug_sink::clear();
  EXPECT_EQ(S_OK, second->SetSite(static_cast<IWebBrowser2*>(second_browser)));
  EXPECT_EQ(u"PageScout: this process's browser is served already; this helper stays inert\n",
            host::debug_sink::take());
  EXPECT_FALSE(second->is_serving());
  EXPECT_EQ(nullptr, second_browser->sink);
  second->Release();
  second_browser->Release();
  // The first serves on with the process's state.
  load(TITLED_PAGE, HtmlFlavour::compact);
  EXPECT_EQ(4, answer(PAGE_CMD_STATUS));
}

TEST_F(BrowserHelperTest, ReleasingTheObjectEndsItsServer) {
  site_and_register();
  EXPECT_NE(nullptr, top->sink);
  helper->Release();
  helper = nullptr;
  EXPECT_EQ(nullptr, top->sink);
  EXPECT_EQ(nullptr, documentState);
  EXPECT_EQ(-1, answer(PAGE_CMD_STATUS));
}

DWORD WINAPI ask_status(LPVOID channel) {
  PAGE_REPLY reply{};
  static_cast<PageChannel*>(channel)->request(PAGE_CMD_STATUS, nullptr, 0, &reply);
  qvl_delete(reply.data);
  return 0;
}

TEST_F(BrowserHelperTest, AStuckServerThreadIsLeftRunning) {
  site_and_register();
  HANDLE asking = nullptr;
  {
    PageLockHold stuck;  // the server blocks on the lock in its next request
    asking = CreateThread(nullptr, 0, ask_status, &client, 0, nullptr);
    Sleep(10);
    DWORD before = GetTickCount();
    helper->Release();
    helper = nullptr;
    EXPECT_GE(GetTickCount() - before, PAGE_SERVER_STOP_WAIT_MS);
    EXPECT_NE(nullptr, documentState);  // kept for the thread
  }
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(asking, 2 * PAGE_CLIENT_WAIT_MS));
  CloseHandle(asking);
  Sleep(10);  // the thread serves its request and ends
}

// Compatible pages.

class CompatiblePageTest : public BrowserHelperTest {
 protected:
  void set_namespace(const char16_t* address) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, PAGE_SCOUT_SETTINGS_KEY, 0, nullptr, 0, 0, nullptr,
                                             &key, nullptr));
    std::u16string text(address);
    RegSetValueExW(key, COMPATIBLE_NAMESPACE_VALUE, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * 2));
    RegCloseKey(key);
  }
  std::string visibility_of_marker() {
    ComRef<IDispatch> style;
    if (!documentState->compactSpokenText.newSpokenText) return "<no channel>";
    if (FAILED(documentState->compactSpokenText.newSpokenText->get_style(style.out()))) return "<none>";
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"visibility")};
    IID none{};
    if (FAILED(style->GetIDsOfNames(none, names, 1, 0, &id))) return "<none>";
    DISPPARAMS empty{nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    if (FAILED(style->Invoke(id, none, 0, DISPATCH_PROPERTYGET, &empty, &value, nullptr, nullptr))) return "<none>";
    std::string text = page_test::narrow(std::u16string(value.bstrVal, SysStringLen(value.bstrVal)));
    VariantClear(&value);
    return text;
  }
};

TEST_F(CompatiblePageTest, TheNamespaceDecidesWhichMetaMakesAPageCompatible) {
  struct Case {
    const char16_t* setting;  // null: no value
    std::string address;      // in the page's META
    LONG compatible;
  } cases[] = {
      {nullptr, "www.quorvel.com/pagescout/compatible", 1},
      {nullptr, "www.elsewhere.example/ns", 0},
      {u"www.elsewhere.example/ns", "www.elsewhere.example/ns", 1},
      {u"www.elsewhere.example/ns", "www.quorvel.com/pagescout/compatible", 0},
      {nullptr, "", 0},
  };
  site_and_register();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, PAGE_SCOUT_SETTINGS_KEY);
    if (c.setting != nullptr) set_namespace(c.setting);
    load(compatible_page(c.address), HtmlFlavour::compact);
    EXPECT_EQ(c.compatible, answer(PAGE_CMD_COMPATIBLE));
    EXPECT_EQ(c.compatible ? 2 : 4, answer(PAGE_CMD_STATUS));
  }
}

TEST_F(CompatiblePageTest, AMetaCountsInTheBodyButNotInTheHeadOfAnMshtmlPage) {
  site_and_register();
  std::string in_head = "<html><head><title>Head</title><meta name=\"Pocket-Wex-compatible\" content=\"" +
                        std::string("www.quorvel.com/pagescout/compatible") + "\"></head><body><p>x</p></body></html>";
  load(in_head, HtmlFlavour::mshtml);
  EXPECT_EQ(0, answer(PAGE_CMD_COMPATIBLE));
  load(compatible_page(), HtmlFlavour::mshtml);
  EXPECT_EQ(1, answer(PAGE_CMD_COMPATIBLE));
  // This flavour never captures.
  EXPECT_EQ(0, answer(PAGE_CMD_POLL_SPOKEN_TEXT));
  EXPECT_EQ("<refused>", text_answer(PAGE_CMD_SPOKEN_TEXT));
}

TEST_F(CompatiblePageTest, TheTestsMoveTheCursor) {
  site_and_register();
  top->before_navigate();
  show(top, compatible_page(), HtmlFlavour::compact);
  top->document_complete(top);
  PageLockHold hold;
  documentState->move_last();
  EXPECT_TRUE(is_compatible(*documentState));
  std::u16string text;
  ASSERT_TRUE(documentState->text(text));
  EXPECT_EQ(u"start", text);
  EXPECT_TRUE(spoken_text_enabled(*documentState));
  ASSERT_TRUE(documentState->text(text));
  EXPECT_EQ(u"new", text);
  // Later tests do not scan again: the cursor stays.
  EXPECT_TRUE(is_compatible(*documentState));
  EXPECT_TRUE(spoken_text_enabled(*documentState));
  ASSERT_TRUE(documentState->move_last());
  EXPECT_TRUE(is_compatible(*documentState));
  EXPECT_TRUE(spoken_text_enabled(*documentState));
  ASSERT_TRUE(documentState->text(text));
  EXPECT_EQ(u"end", text);
}

TEST_F(CompatiblePageTest, TwoPollsAfterOneSignalCaptureOnce) {
  site_and_register();
  load(compatible_page(), HtmlFlavour::compact);
  // The reader asks for the status first: its compatibility scan comes before any poll.
  EXPECT_EQ(2, answer(PAGE_CMD_STATUS));
  EXPECT_EQ("<refused>", text_answer(PAGE_CMD_SPOKEN_TEXT));
  EXPECT_EQ(1, answer(PAGE_CMD_POLL_SPOKEN_TEXT));
  EXPECT_EQ(0, answer(PAGE_CMD_POLL_SPOKEN_TEXT));
  EXPECT_EQ("hidden", visibility_of_marker());
  EXPECT_EQ("Hello there", text_answer(PAGE_CMD_SPOKEN_TEXT));
  // A new compatible page answers the previous page's text until it captures.
  std::string next = compatible_page();
  next.replace(next.find("Hello there"), 11, "Second page");
  load(next, HtmlFlavour::compact);
  EXPECT_EQ(2, answer(PAGE_CMD_STATUS));
  EXPECT_EQ("Hello there", text_answer(PAGE_CMD_SPOKEN_TEXT));
  EXPECT_EQ(1, answer(PAGE_CMD_POLL_SPOKEN_TEXT));
  EXPECT_EQ("Second page", text_answer(PAGE_CMD_SPOKEN_TEXT));
}

TEST_F(CompatiblePageTest, AChannelThatIsOffCapturesNothing) {
  site_and_register();
  std::string off = compatible_page();
  off.replace(off.find(">1<"), 3, ">0<");
  load(off, HtmlFlavour::compact);
  EXPECT_EQ(1, answer(PAGE_CMD_COMPATIBLE));
  EXPECT_EQ(0, answer(PAGE_CMD_POLL_SPOKEN_TEXT));
  EXPECT_EQ("<refused>", text_answer(PAGE_CMD_SPOKEN_TEXT));
}

}  // namespace
