// Activating the element under the page cursor and following links, on a test browser showing
// the host's documents: the replies, the addresses navigated, the cursor, the pointer events
// sent and the form state afterwards.
#include <host/html_documents.h>

#include <atomic>
#include <functional>


#include "activation_handlers.h"
#include "browser_page_fixture.h"
#include "element_table.h"
#include "field_handlers.h"

using host::HtmlFlavour;
using page_test::BrowserPageTest;
using page_test::click_at;
using page_test::narrow;
using page_test::REFUSED;
using page_test::up_at;

namespace {

constexpr char PAGE_ADDRESS[] = "http://www.example.com/pages/start.htm";

class ActivationTest : public BrowserPageTest {
 protected:
  std::string navigations() {
    std::string out;
    for (const std::u16string& address : top->navigations) out += (out.empty() ? "" : "; ") + narrow(address);
    top->navigations.clear();
    return out;
  }
  // The id of the element of the current record ("" for none).
  std::string current_id() {
    const ElementRecord* record = documentState->model().current();
    if (record == nullptr || !record->htmlElement) return "";
    return narrow(read_text(record->htmlElement.get(), &IHTMLElement::get_id));
  }
  std::string focused_id() {
    IUnknown* focused = nullptr;
    LONG start = 0, end = 0;
    if (!host::html_focus(page.get(), &focused, &start, &end) || focused == nullptr) return "";
    ComRef<IHTMLElement> element = query<IHTMLElement>(focused, IID_IHTMLElement);
    focused->Release();
    return narrow(read_text(element.get(), &IHTMLElement::get_id));
  }
  bool is_checked(const char16_t* id) {
    VARIANT_BOOL checked = VARIANT_FALSE;
    query<IHTMLOptionButtonElement>(element(id).get(), IID_IHTMLOptionButtonElement)->get_checked(&checked);
    return checked == VARIANT_TRUE;
  }
  RECT offsets(const char16_t* id) {
    RECT rect{};
    EXPECT_TRUE(offset_rect(element(id).get(), rect));
    return rect;
  }
};

const char LINKS_PAGE[] =
    "<body><p id=top>top</p>"
    "<a id=own href='http://www.example.com/pages/start.htm#part2'>own</a>"
    "<a id=other_case href='http://www.example.com/pages/Start.htm#part2'>other case</a>"
    "<a id=hash href='#'>hash</a>"
    "<a id=relative href='next.htm' target=side>relative</a>"
    "<a id=empty href=''>empty</a><a id=missing>no address</a>"
    "<p id=filler>filler</p><a id=part2 name=part2>Part two</a></body>";

TEST_F(ActivationTest, LinksToTheSamePageMoveTheCursorAndOthersAreNavigated) {
  struct Case {
    const char16_t* link;
    DWORD command;
    LONG answer;
    const char* navigated;
    const char* cursor_on;
  } cases[] = {
      // The page's own address with a fragment: the named anchor becomes current.
      {u"own", PAGE_CMD_ACTIVATE, 0, "", "part2"},
      {u"own", PAGE_CMD_FOLLOW_LINK, 0, "", "part2"},
      // An address differing only in a letter's case is another page.
      {u"other_case", PAGE_CMD_ACTIVATE, 0, "http://www.example.com/pages/Start.htm#part2", "other_case"},
      // "#" alone names no anchor: the cursor goes to the first record.
      {u"hash", PAGE_CMD_ACTIVATE, 0, "", "top"},
      {u"relative", PAGE_CMD_ACTIVATE, 0, "http://www.example.com/pages/next.htm in side", "relative"},
      {u"relative", PAGE_CMD_FOLLOW_LINK, 0, "http://www.example.com/pages/next.htm in side", "relative"},
      // An empty href names the page itself, without a fragment: it is loaded again.
      {u"empty", PAGE_CMD_ACTIVATE, 0, "http://www.example.com/pages/start.htm", "empty"},
      // No address: refused by activation, answered without navigating by follow-link.
      {u"missing", PAGE_CMD_ACTIVATE, REFUSED, "", "missing"},
      {u"missing", PAGE_CMD_FOLLOW_LINK, 0, "", "missing"},
  };
  load(LINKS_PAGE);
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.link) + " with command " + std::to_string(c.command));
    go_to(c.link);
    EXPECT_EQ(c.answer, answer(c.command));
    EXPECT_EQ(c.navigated, navigations());
    EXPECT_EQ(c.cursor_on, current_id());
  }
  EXPECT_EQ("", pointer_events());
}

// A link made of markup is one record, the link's own.
TEST_F(ActivationTest, ALinkOfMarkupFollowsTheLinkAndAPlainParagraphIsNotActivated) {
  load("<body><p id=plain>plain</p><a id=link href='next.htm'><b id=bold>bold</b> text</a></body>");
  go_to(u"link");
  EXPECT_EQ(0, answer(PAGE_CMD_ACTIVATE));
  EXPECT_EQ("http://www.example.com/pages/next.htm", navigations());
  go_to(u"plain");
  EXPECT_EQ(REFUSED, answer(PAGE_CMD_ACTIVATE));
  EXPECT_EQ(REFUSED, answer(PAGE_CMD_FOLLOW_LINK));
  EXPECT_EQ("", navigations());
}

// The reply value stays 1 until the navigation answers.
TEST_F(ActivationTest, WhileInputTypesAreInferredTheRecordsAddressIsFollowed) {
  load(LINKS_PAGE);
  documentState->model().inputTypeMode = INPUT_TYPE_INFERRED;
  go_to(u"relative");
  std::u16string recorded = documentState->model().current()->href;
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(0, answer(PAGE_CMD_ACTIVATE));
  EXPECT_EQ(narrow(recorded) + " in side", navigations());
  go_to(u"empty");
  ASSERT_EQ(u"", documentState->model().current()->href);
  EXPECT_EQ(REFUSED, answer(PAGE_CMD_ACTIVATE));
  EXPECT_EQ(1, answer(PAGE_CMD_FOLLOW_LINK));
  EXPECT_EQ("", navigations());
}

TEST_F(ActivationTest, AFailedNavigationFocusesTheLinkAndIsRefused) {
  load(LINKS_PAGE);
  top->navigate_result = E_FAIL;
  for (DWORD command : {PAGE_CMD_ACTIVATE, PAGE_CMD_FOLLOW_LINK}) {
    SCOPED_TRACE(command);
    go_to(u"top");
    go_to(u"relative");
    ASSERT_EQ(S_OK, query<IHTMLElement2>(element(u"top").get(), IID_IHTMLElement2)->focus());
    EXPECT_EQ(REFUSED, answer(command));
    EXPECT_EQ("http://www.example.com/pages/next.htm in side", navigations());
    EXPECT_EQ("relative", focused_id());
    EXPECT_EQ("relative", current_id());
  }
}

TEST_F(ActivationTest, FollowingALinkOfACompatiblePageClicksItAndIsRefused) {
  load("<title>Talking</title><p>start</p><meta name=\"Pocket-Wex-compatible\" "
       "content=\"www.quorvel.com/pagescout/compatible\"><a id=link href='next.htm'>next</a>");
  std::vector<std::string> clicked;
  ASSERT_TRUE(host::set_html_link_observer(
      page.get(), [&](const std::u16string& href, const std::u16string&) { clicked.push_back(narrow(href)); }));
  go_to(u"link");
  EXPECT_EQ(REFUSED, answer(PAGE_CMD_FOLLOW_LINK));
  EXPECT_EQ(std::vector<std::string>{"http://www.example.com/pages/next.htm"}, clicked);
  EXPECT_EQ("", navigations());
  EXPECT_EQ("link", current_id());
  // Activation follows the link on a compatible page as on any other.
  EXPECT_EQ(0, answer(PAGE_CMD_ACTIVATE));
  EXPECT_EQ("http://www.example.com/pages/next.htm", navigations());
}

const char FORM_PAGE[] =
    "<body><p id=top>form</p>"
    "<input id=box type=checkbox><input id=radio type=radio name=r><input id=image type=image alt=pic>"
    "<input id=file type=file><input id=go type=submit value=Go><input id=name value=Ann>"
    "<select id=choice><option>one</option><option>two</option></select>"
    "<button id=push>Push <b>me</b></button></body>";

TEST_F(ActivationTest, ACheckBoxActivatedTwiceEndsInItsFirstState) {
  load(FORM_PAGE);
  go_to(u"box");
  EXPECT_EQ(0, answer(PAGE_CMD_ACTIVATE));
  EXPECT_TRUE(is_checked(u"box"));
  EXPECT_EQ(0, answer(PAGE_CMD_ACTIVATE));
  EXPECT_FALSE(is_checked(u"box"));
  EXPECT_EQ("", pointer_events());
}

TEST_F(ActivationTest, InputsOfTypesWithoutACaseAndOtherTagsAreNotActivated) {
  load(FORM_PAGE);
  for (const char16_t* id : {u"image", u"file", u"top"}) {
    SCOPED_TRACE(narrow(id));
    go_to(id);
    EXPECT_EQ(REFUSED, answer(PAGE_CMD_ACTIVATE));
  }
  EXPECT_EQ("", pointer_events());
}

TEST_F(ActivationTest, WhileInputTypesAreInferredAnInputIsOnlyFocused) {
  load(FORM_PAGE);
  documentState->model().inputTypeMode = INPUT_TYPE_INFERRED;
  go_to(u"box");
  EXPECT_EQ(0, answer(PAGE_CMD_ACTIVATE));
  EXPECT_EQ("box", focused_id());
  EXPECT_FALSE(is_checked(u"box"));
  EXPECT_EQ("", pointer_events());
}

TEST_F(ActivationTest, ARadioButtonIsSelected) {
  load(FORM_PAGE);
  go_to(u"radio");
  EXPECT_EQ(0, answer(PAGE_CMD_ACTIVATE));
  EXPECT_TRUE(is_checked(u"radio"));
}

// A submit input and a push button element alike.
TEST_F(ActivationTest, AButtonIsPressedWithThePointerAtItsCentreWithoutMovingTheView) {
  load(FORM_PAGE);
  for (const char16_t* id : {u"go", u"push"}) {
    SCOPED_TRACE(narrow(id));
    go_to(id);
    RECT button = offsets(id);
    EXPECT_EQ(0, answer(PAGE_CMD_ACTIVATE));
    LONG view_top = documentState->viewTop;
    EXPECT_EQ(click_at((button.right - button.left) / 2 + button.left,
                       (button.bottom - button.top) / 2 - view_top + button.top + 20),
              pointer_events());
    EXPECT_EQ(view_top, documentState->viewTop);
  }
}

// On a page taller than the view the browser scrolls to the field; on a short one it cannot
// scroll at all. Either way the view follows the browser, and the press lands on the field.
TEST_F(ActivationTest, ATextFieldIsScrolledToPressedAndKeepsItsValue) {
  std::string tall;
  for (int i = 0; i < 30; ++i) tall += "<p>line " + std::to_string(i) + "</p>";
  for (const std::string& before : {tall, std::string("<p>one line</p><p>and another</p>")}) {
    SCOPED_TRACE(before.size() > 100 ? "tall page" : "short page");
    load("<body>" + before + "<input id=name value=Ann>" + "<p>end</p></body>");
    go_to(u"name");
    RECT rect = documentState->model().current()->rect;
    EXPECT_EQ(0, answer(PAGE_CMD_ACTIVATE));
    LONG view_top = documentState->viewTop;
    LONG x = 0, y = 0;
    ASSERT_TRUE(host::html_scroll_position(page.get(), &x, &y));
    EXPECT_EQ(view_top, y) << "the view where the browser scrolled";
    EXPECT_EQ(std::min<LONG>(rect.top, std::max<LONG>(documentState->pageHeight - 280, 0)), view_top);
    EXPECT_EQ(click_at((rect.right - rect.left) / 2 + rect.left, (rect.bottom - rect.top) / 2 - view_top + rect.top + 20),
              pointer_events());
    EXPECT_EQ(u"Ann", field_value(u"name"));
  }
}

TEST_F(ActivationTest, FollowingAFieldReleasesThePointerOverItAndOtherElementsAreRefused) {
  load(FORM_PAGE);
  go_to(u"name");
  EXPECT_EQ(1, answer(PAGE_CMD_FOLLOW_LINK));
  ComRef<IHTMLRect> shown;
  ASSERT_EQ(S_OK, query<IHTMLElement2>(element(u"name").get(), IID_IHTMLElement2)->getBoundingClientRect(shown.out()));
  LONG left = 0, top_edge = 0, right = 0, bottom = 0;
  shown->get_left(&left), shown->get_top(&top_edge), shown->get_right(&right), shown->get_bottom(&bottom);
  EXPECT_EQ(up_at((right - left) / 2 - documentState->viewLeft + left,
                  (bottom - top_edge) / 2 - documentState->viewTop + top_edge + 20),
            pointer_events());
  go_to(u"top");
  EXPECT_EQ(REFUSED, answer(PAGE_CMD_FOLLOW_LINK));
  EXPECT_EQ("", pointer_events());
}

TEST_F(ActivationTest, ATextAreaGetsFivePressesNearItsBottomRightThenOneOnTheCaretsLine) {
  load("<body><p id=before>before</p><textarea id=area>abc\ndef\nghi</textarea><p>after</p></body>");
  go_to(u"area");
  RECT area = offsets(u"area");
  ASSERT_GT(area.bottom - area.top, 18);
  EXPECT_EQ(0, answer(PAGE_CMD_ACTIVATE));
  // The caret went to the end of the area's text, on its last line.
  EXPECT_EQ("area", focused_id());
  // The press on the caret's line: the last line's middle, kept inside the area.
  LONG base_line = 0, text_height = 0, height = area.bottom - area.top;
  ASSERT_TRUE(host::html_text_area_line(element(u"area").get(), 2, &base_line, &text_height));
  LONG line_middle = (base_line / text_height) * text_height + text_height / 2;
  if (line_middle > height) line_middle = height - text_height / 2;
  LONG view_top = documentState->viewTop;
  std::string expected;
  for (int i = 0; i < 5; ++i) expected += click_at(area.right - 3, area.bottom - 18 - view_top + 20) + "; ";
  EXPECT_EQ(expected + click_at(area.right, line_middle - view_top + area.top + 20), pointer_events());
}

// The presses near the bottom never leave a low area; the view is at (0, 100), the window's top
// at 20.
TEST(CaretPresses, StayInsideTheTextAreaAndFollowTheView) {
  struct Case {
    RECT area;
    LONG line_y;
    POINT near_bottom, on_line;
  } cases[] = {
      {{10, 200, 110, 260}, 30, {107, 162}, {110, 150}},   // 18 pixels above the bottom edge
      {{10, 200, 110, 220}, 10, {107, 122}, {110, 130}},   // 20 high: 2 pixels below the top
      {{10, 200, 110, 212}, 6, {107, 126}, {110, 126}},   // 12 high: its middle
      {{10, 200, 110, 218}, 9, {107, 129}, {110, 129}},   // 18 high: its middle too
  };
  PageModel model;
  DocumentState state{model};
  state.viewLeft = 0, state.viewTop = 100, state.viewRight = 240, state.viewBottom = 380, state.windowTop = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.area.bottom - c.area.top) + " high");
    CaretPresses presses = caret_presses(state, c.area, c.line_y);
    EXPECT_EQ(std::make_pair(c.near_bottom.x, c.near_bottom.y), std::make_pair(presses.near_bottom.x, presses.near_bottom.y));
    EXPECT_EQ(std::make_pair(c.on_line.x, c.on_line.y), std::make_pair(presses.on_line.x, presses.on_line.y));
    LONG screen_top = c.area.top - state.viewTop + state.windowTop;
    EXPECT_GT(presses.near_bottom.y, screen_top);
    EXPECT_LT(presses.near_bottom.y, screen_top + (c.area.bottom - c.area.top));
  }
}

TEST_F(ActivationTest, ATextAreaIsNotActivatedWhenTheEditingServicesFail) {
  load("<body><textarea id=area>abc</textarea></body>");
  go_to(u"area");
  host::fail_html_member("IDisplayServices", "GetCaret");
  EXPECT_EQ(REFUSED, answer(PAGE_CMD_ACTIVATE));
  host::clear_html_member_failures();
  EXPECT_EQ("", pointer_events());
}

// A check box needs no window: it is toggled through the element.
TEST_F(ActivationTest, CompactFieldsWithoutAMatchedWindowAreNotActivated) {
  load("<body><input id=name value=Ann><input type=password><input id=box type=checkbox></body>",
       HtmlFlavour::compact);
  const auto& records = documentState->model().elements();
  int refused = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const ElementRecord& record = *records[i];
    if (record.tagId != TAG_SELECT && record.tagId != TAG_INPUT) continue;
    ASSERT_TRUE(documentState->move_to_index(static_cast<LONG>(i)));
    SCOPED_TRACE(narrow(record.tagName));
    ASSERT_EQ(nullptr, record.window);
    std::optional<std::u16string> type = documentState->model().input_type(record);
    bool check_box = type && *type == u"checkbox";
    EXPECT_EQ(check_box ? 0 : REFUSED, answer(PAGE_CMD_ACTIVATE));
    // The follow-link command clicks inputs of any type through their window.
    EXPECT_EQ(REFUSED, answer(PAGE_CMD_FOLLOW_LINK));
    refused += check_box ? 0 : 1;
  }
  EXPECT_EQ(2, refused);
}

}  // namespace

namespace {

// The button messages a control window received: "down x,y" or "up x,y" (client points).
std::vector<std::string> control_messages;
WNDPROC plain_control_procedure = nullptr;
LRESULT CALLBACK recording_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) && wParam == MK_LBUTTON)
    control_messages.push_back(std::string(message == WM_LBUTTONDOWN ? "down " : "up ") +
                               std::to_string(LOWORD(lParam)) + "," + std::to_string(HIWORD(lParam)));
  return CallWindowProcW(plain_control_procedure, window, message, wParam, lParam);
}

// The browser's control windows live on the browser's thread, which pumps messages while the
// page server sends to them: here a thread of the test's own makes a browser window like the
// fixture's, at (0, 20), 240 x 280, with an ATL:EDIT child of 100 x 20 at (x, y) in it.
class ControlWindowThread {
 public:
  ControlWindowThread(int x, int y) {
    x_ = x, y_ = y;
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, run, this, 0, &thread_id_);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready_, 10000));
    CloseHandle(ready_);
  }
  ~ControlWindowThread() {
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, 10000);
    CloseHandle(thread_);
  }
  HWND browser = nullptr, control = nullptr;

  // Has the thread run `work` from its message loop (posted: the thread takes it up when it
  // next looks at its queue).
  void run_on_thread(std::function<void()>* work) {
    PostThreadMessageW(thread_id_, WM_APP, 0, reinterpret_cast<LPARAM>(work));
  }

 private:
  static DWORD WINAPI run(LPVOID self) {
    static_cast<ControlWindowThread*>(self)->serve();
    return 0;
  }
  void serve() {
    int x = x_, y = y_;
    {
      browser = CreateWindowW(u"page_test_browser", u"", WS_VISIBLE, 0, 20, 240, 280, nullptr, nullptr, nullptr,
                              nullptr);
      control = CreateWindowW(u"ATL:EDIT", u"", WS_CHILD | WS_VISIBLE, x, y, 100, 20, browser, nullptr, nullptr,
                              nullptr);
      plain_control_procedure = reinterpret_cast<WNDPROC>(
          SetWindowLongW(control, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(recording_procedure))));
      SetEvent(ready_);
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == WM_APP) (*reinterpret_cast<std::function<void()>*>(msg.lParam))();
        else DispatchMessageW(&msg);
      }
      DestroyWindow(browser);
    }
  }
  int x_ = 0, y_ = 0;
  HANDLE ready_ = nullptr, thread_ = nullptr;
  DWORD thread_id_ = 0;
};

// A text field's window below the browser window (screen 10,400 to 110,420; the browser's
// bottom is at 300): the page scrolls to show it, then its client centre is pressed.
TEST_F(ActivationTest, ACompactControlBelowTheWindowIsScrolledToAndPressedAtItsCentre) {
  child_window(browser, u"ATL:EDIT");  // registers the class
  ControlWindowThread windows(10, 380);
  ASSERT_NE(nullptr, windows.control);
  top->window = windows.browser;
  std::string filler;
  for (int i = 0; i < 40; ++i) filler += "<p>line " + std::to_string(i) + "</p>";
  for (DWORD command : {PAGE_CMD_ACTIVATE, PAGE_CMD_FOLLOW_LINK}) {
    SCOPED_TRACE(command);
    load("<body>" + filler + "<input id=name value=Ann></body>", HtmlFlavour::compact);
    control_messages.clear();
    const auto& records = documentState->model().elements();
    ASSERT_EQ(TAG_INPUT, records.back()->tagId);
    ASSERT_EQ(windows.control, records.back()->window);
    ASSERT_TRUE(documentState->move_last());
    EXPECT_EQ(0, answer(command));
    EXPECT_EQ((std::vector<std::string>{"down 50,10", "up 50,10"}), control_messages);
    LONG x = 0, y = 0;
    ASSERT_TRUE(host::html_scroll_position(page.get(), &x, &y));
    EXPECT_EQ(420 - 300 + 50, y);
  }
}

// The browser thread completes a page, and so waits for the page lock, while the server clicks
// one of its controls: the click reaches the control, the page is read, and the request ends.
TEST_F(ActivationTest, AControlIsClickedWhileTheBrowserThreadWaitsForThePageLock) {
  child_window(browser, u"ATL:EDIT");  // registers the class
  ControlWindowThread windows(10, 100);
  ASSERT_NE(nullptr, windows.control);
  top->window = windows.browser;
  load("<body><p>before</p><input id=name value=Ann></body>", HtmlFlavour::compact);
  ASSERT_EQ(windows.control, documentState->model().elements().back()->window);
  ASSERT_TRUE(documentState->move_last());
  MSG stale;
  while (PeekMessageW(&stale, browser, WM_PAGE_EVENT, WM_PAGE_EVENT, PM_REMOVE)) {
  }

  // The click asks for the browser's window under the lock, before it presses: at that moment
  // the browser thread starts a document read, and is on its way into the lock when the press
  // is sent to it.
  HANDLE reading = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> read_started{false};
  std::function<void()> complete_page = [&] {
    SetEvent(reading);
    top->document_complete(top);
  };
  top->on_window_asked = [&] {
    if (read_started.exchange(true)) return;  // the read itself asks too
    windows.run_on_thread(&complete_page);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(reading, 10000));
  };
  control_messages.clear();
  for (DWORD command : {PAGE_CMD_ACTIVATE, PAGE_CMD_FOLLOW_LINK}) {
    SCOPED_TRACE(command);
    read_started = false;
    ResetEvent(reading);
    ASSERT_TRUE(documentState->move_last());
    EXPECT_EQ(0, answer(command));
    EXPECT_EQ((std::vector<std::string>{"down 50,10", "up 50,10"}), control_messages);
    control_messages.clear();
    EXPECT_TRUE(read_started);
    MSG posted;
    EXPECT_TRUE(PeekMessageW(&posted, browser, WM_PAGE_EVENT, WM_PAGE_EVENT, PM_REMOVE)) << "the page was read";
    EXPECT_EQ(PAGE_EVENT_DOCUMENT_READ, posted.lParam);
    EXPECT_EQ("before", narrow(documentState->model().current()->text)) << "the read put the cursor on the top";
  }
  top->on_window_asked = nullptr;
  CloseHandle(reading);
}

}  // namespace
