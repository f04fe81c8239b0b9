// Windows and classes: registration, the tree and its z-order, longs, text, rectangles.
#include "gwes_test_support.h"

#include <host/system_metrics.h>
#include <host/window_switches.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace gwes_test;

namespace {

TEST(WindowClasses, RegisteringANameTwiceFailsWithClassAlreadyExists) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"GwesTwice";
  ASSERT_NE(0, RegisterClassW(&wc));
  SetLastError(sentinel_error);
  EXPECT_EQ(0, RegisterClassW(&wc));
  EXPECT_EQ(static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS), GetLastError());
  EXPECT_TRUE(UnregisterClassW(u"gwestwice", nullptr));
}

TEST(WindowClasses, UnregisteringFailsWhileWindowsExistAndForUnknownNames) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"GwesBusy";
  ASSERT_NE(0, RegisterClassW(&wc));
  HWND window = CreateWindowExW(0, u"GwesBusy", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  SetLastError(sentinel_error);
  EXPECT_FALSE(UnregisterClassW(u"GwesBusy", nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS), GetLastError());
  DestroyWindow(window);
  EXPECT_TRUE(UnregisterClassW(u"GwesBusy", nullptr));
  SetLastError(sentinel_error);
  EXPECT_FALSE(UnregisterClassW(u"GwesBusy", nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST), GetLastError());
}

TEST(Windows, CreatingWithAnUnknownClassFails) {
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS), GetLastError());
}

TEST(Windows, GetWindowWalksTheZOrderOfChildrenInCreationOrder) {
  HWND parent = make_window();
  HWND a = make_window(parent, 0, 1);
  HWND b = make_window(parent, 0, 2);
  HWND c = make_window(parent, 0, 3);
  EXPECT_EQ(a, GetWindow(parent, GW_CHILD));
  EXPECT_EQ(b, GetWindow(a, GW_HWNDNEXT));
  EXPECT_EQ(c, GetWindow(b, GW_HWNDNEXT));
  EXPECT_EQ(nullptr, GetWindow(c, GW_HWNDNEXT));
  EXPECT_EQ(b, GetWindow(c, GW_HWNDPREV));
  EXPECT_EQ(c, GetWindow(a, GW_HWNDLAST));

  ASSERT_TRUE(SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  std::vector<HWND> order;
  for (HWND w = GetWindow(parent, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) order.push_back(w);
  EXPECT_EQ((std::vector<HWND>{c, a, b}), order);
  ASSERT_TRUE(SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(c, GetWindow(b, GW_HWNDNEXT));
  ASSERT_TRUE(SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));  // a right below b
  EXPECT_EQ(b, GetWindow(parent, GW_CHILD));
  EXPECT_EQ(a, GetWindow(b, GW_HWNDNEXT));
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, GetWindow(parent, 99));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(a));
}

TEST(Windows, RelationsOwnersAndDialogIds) {
  HWND owner = make_window();
  HWND popup = CreateWindowExW(0, plain_class(), u"", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
  HWND child = make_window(owner, 0, 42);
  EXPECT_EQ(owner, GetWindow(popup, GW_OWNER));
  EXPECT_EQ(owner, GetParent(popup));
  EXPECT_EQ(owner, GetParent(child));
  EXPECT_EQ(nullptr, GetParent(owner));
  EXPECT_EQ(GetDesktopWindow(), GetWindowLongW(owner, GWL_HWNDPARENT) == 0 ? GetDesktopWindow() : nullptr);
  EXPECT_EQ(42, GetDlgCtrlID(child));
  EXPECT_EQ(child, GetDlgItem(owner, 42));
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, GetDlgItem(owner, 43));
  EXPECT_EQ(static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND), GetLastError());
  EXPECT_TRUE(IsChild(owner, child));
  DWORD process = 0;
  EXPECT_EQ(GetCurrentThreadId(), GetWindowThreadProcessId(child, &process));
  EXPECT_EQ(GetCurrentProcessId(), process);
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(popup));  // owned windows go with their owner
}

TEST(Windows, LongsKeepStylesUserDataAndExtraBytes) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.cbWndExtra = 8;
  wc.lpszClassName = u"GwesExtra";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(WS_EX_TOPMOST, u"GwesExtra", u"", WS_POPUP | WS_BORDER, 0, 0, 10, 10,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(static_cast<LONG>(WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS), GetWindowLongW(window, GWL_STYLE));
  EXPECT_EQ(static_cast<LONG>(WS_EX_TOPMOST), GetWindowLongW(window, GWL_EXSTYLE));
  EXPECT_EQ(0, SetWindowLongW(window, GWL_USERDATA, 1234));
  EXPECT_EQ(1234, GetWindowLongW(window, GWL_USERDATA));
  EXPECT_EQ(0, SetWindowLongW(window, 4, 77));
  EXPECT_EQ(77, GetWindowLongW(window, 4));
  SetLastError(sentinel_error);
  EXPECT_EQ(0, GetWindowLongW(window, 6));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_INDEX), GetLastError());
  DestroyWindow(window);
  SetLastError(sentinel_error);
  EXPECT_EQ(0, GetWindowLongW(window, GWL_STYLE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
}

TEST(Windows, TextIsSetAndReadThroughTheWindow) {
  HWND window = make_window();
  ASSERT_TRUE(SetWindowTextW(window, u"Hello"));
  EXPECT_EQ(5, GetWindowTextLengthW(window));
  WCHAR text[4];
  EXPECT_EQ(3, GetWindowTextW(window, text, 4));
  EXPECT_EQ(std::u16string(u"Hel"), std::u16string(text));
  WCHAR name[32];
  EXPECT_EQ(13, GetClassNameW(window, name, 32));
  EXPECT_EQ(std::u16string(u"GwesTestPlain"), std::u16string(name));
  EXPECT_EQ(window, FindWindowW(u"gwestestplain", u"hello"));
  EXPECT_EQ(nullptr, FindWindowW(nullptr, u"Nothing like it"));
  DestroyWindow(window);
}

TEST(Windows, ClientAreaLiesInsideBorderAndCaption) {
  HWND top = CreateWindowExW(0, plain_class(), u"", WS_POPUP | WS_CAPTION, 10, 20, 100, 80, nullptr,
                             nullptr, nullptr, nullptr);
  HWND child = make_window(top, 0, 1);
  ASSERT_TRUE(MoveWindow(child, 5, 6, 20, 10, FALSE));
  int frame = GetSystemMetrics(SM_CXDLGFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  RECT client;
  GetClientRect(top, &client);
  EXPECT_EQ(100 - 2 * frame, client.right);
  EXPECT_EQ(80 - 2 * GetSystemMetrics(SM_CYDLGFRAME) - caption, client.bottom);
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(10 + frame + 5, r.left);
  EXPECT_EQ(20 + GetSystemMetrics(SM_CYDLGFRAME) + caption + 6, r.top);
  EXPECT_EQ(20, r.right - r.left);
  POINT p{0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(r.left, p.x);
  ScreenToClient(top, &p);
  EXPECT_EQ(5, p.x);
  EXPECT_EQ(6, p.y);
  DestroyWindow(top);
}

TEST(Windows, TheClientRectangleSwitchFailsTheNextReadsOnly) {
  HWND top = CreateWindowExW(0, plain_class(), u"", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr,
                             nullptr, nullptr);
  host::fail_next_client_rect_reads(2);
  for (int failing = 0; failing < 2; ++failing) {
    RECT client = {7, 7, 7, 7};
    SetLastError(0xDEAD);
    EXPECT_FALSE(GetClientRect(top, &client));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(client.right, 7) << "the output is left alone";
  }
  RECT client = {};
  EXPECT_TRUE(GetClientRect(top, &client));
  EXPECT_EQ(client.right, 40);
  host::fail_next_client_rect_reads(1);
  host::fail_next_client_rect_reads(0);
  EXPECT_TRUE(GetClientRect(top, &client)) << "a count of 0 ends the failures";
  DestroyWindow(top);
}

TEST(Windows, WindowsOfAnEndedThreadAreGone) {
  HWND made = nullptr;
  HANDLE thread = start_thread([&] {
    made = make_window();
    return DWORD{0};
  });
  ASSERT_TRUE(finish_thread(thread));
  ASSERT_NE(nullptr, made);
  EXPECT_FALSE(IsWindow(made));
}

// Each thread's windows go when that thread ends, however many ended before it; the windows of
// a thread still running stay.
TEST(Windows, WindowsGoWithTheirOwnThreadOnly) {
  HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE proceed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND staying_window = nullptr;
  HWND ending_window = nullptr;
  HANDLE staying = start_thread([&] {
    staying_window = make_window();
    SetEvent(made);
    return WaitForSingleObject(proceed, safety_limit_ms);
  });
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(made, safety_limit_ms));
  HANDLE ending = start_thread([&] {
    ending_window = make_window();
    return DWORD{0};
  });
  ASSERT_TRUE(finish_thread(ending));
  EXPECT_FALSE(IsWindow(ending_window));
  EXPECT_TRUE(IsWindow(staying_window));
  SetEvent(proceed);
  ASSERT_TRUE(finish_thread(staying));
  EXPECT_FALSE(IsWindow(staying_window));
  CloseHandle(made);
  CloseHandle(proceed);
}

TEST(Windows, EnumWindowsVisitsTopLevelWindowsAndStopsWhenAsked) {
  HWND a = make_window();
  HWND b = make_window();
  std::vector<HWND> seen;
  EnumWindows([](HWND w, LPARAM p) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&seen));
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(b, seen[0]);
  EXPECT_EQ(a, seen[1]);
  int calls = 0;
  EXPECT_FALSE(EnumWindows([](HWND, LPARAM p) -> BOOL {
    ++*reinterpret_cast<int*>(p);
    return FALSE;
  }, reinterpret_cast<LPARAM>(&calls)));
  EXPECT_EQ(1, calls);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST(Windows, FocusAndForegroundAreReportedInTheForegroundInfo) {
  HWND top = make_window(nullptr, WS_VISIBLE);
  HWND child = make_window(top, WS_VISIBLE, 1);
  EXPECT_EQ(top, GetForegroundWindow());
  EXPECT_EQ(top, GetActiveWindow());
  EXPECT_EQ(top, SetFocus(child));
  EXPECT_EQ(child, GetFocus());
  GET_FOREGROUND_INFO info;
  memset(&info, 0xCC, sizeof(info));
  ASSERT_TRUE(GetForegroundInfo(&info));
  EXPECT_EQ(top, info.hwndActive);
  EXPECT_EQ(child, info.hwndFocus);
  EXPECT_EQ(child, info.hwndKeyboardDest);
  DestroyWindow(top);
  EXPECT_EQ(nullptr, GetFocus());
  EXPECT_EQ(nullptr, GetForegroundWindow());
}

TEST(Windows, TheForegroundWindowComesToTheTopOfTheZOrder) {
  HWND lower = make_window(nullptr, WS_VISIBLE);
  HWND upper = make_window(nullptr, WS_VISIBLE);
  ASSERT_EQ(upper, GetWindow(GetDesktopWindow(), GW_CHILD));
  EXPECT_TRUE(SetForegroundWindow(lower));
  EXPECT_EQ(lower, GetForegroundWindow());
  EXPECT_EQ(lower, GetWindow(GetDesktopWindow(), GW_CHILD));
  EXPECT_EQ(upper, GetWindow(lower, GW_HWNDNEXT));
  DestroyWindow(upper);
  DestroyWindow(lower);
}

// A dialog's menu bar is a window the dialog owns: brought to the front, the dialog leaves it
// above itself rather than covering it.
TEST(Windows, AWindowBroughtToTheFrontStaysBelowTheWindowsItOwns) {
  HWND dialog = make_window(nullptr, WS_VISIBLE);
  HWND bar = make_window(dialog, WS_POPUP | WS_VISIBLE);
  HWND other = make_window(nullptr, WS_VISIBLE);
  ASSERT_EQ(other, GetWindow(GetDesktopWindow(), GW_CHILD));
  EXPECT_TRUE(SetForegroundWindow(dialog));
  EXPECT_EQ(bar, GetWindow(GetDesktopWindow(), GW_CHILD));
  EXPECT_EQ(dialog, GetWindow(bar, GW_HWNDNEXT));
  EXPECT_EQ(other, GetWindow(dialog, GW_HWNDNEXT));
  DestroyWindow(other);
  DestroyWindow(dialog);
}

// A window of another thread brought to the front is activated by its thread later; a window
// brought to the front meanwhile (a message box over a pop-up that closed) stays in front.
TEST(Windows, ALaterForegroundWindowStaysInFrontOfAStaleActivationOfAnotherThread) {
  HWND other = nullptr;
  HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE go_on = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = start_thread([&] {
    other = make_window(nullptr, WS_VISIBLE);
    SetEvent(made);
    WaitForSingleObject(go_on, safety_limit_ms);
    MSG message;
    while (IsWindow(other) && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return DWORD{0};
  });
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(made, safety_limit_ms));
  HWND mine = make_window(nullptr, WS_VISIBLE);
  EXPECT_TRUE(SetForegroundWindow(other));  // its thread activates it once it runs
  EXPECT_TRUE(SetForegroundWindow(mine));
  SetEvent(go_on);
  SendMessageW(other, WM_NULL, 0, 0);  // answered after the activation sent before it
  EXPECT_EQ(mine, GetForegroundWindow());
  GET_FOREGROUND_INFO info{};
  ASSERT_TRUE(GetForegroundInfo(&info));
  EXPECT_EQ(mine, info.hwndActive) << "the keys stay with the window brought forward last";
  DestroyWindow(mine);
  PostMessageW(other, WM_CLOSE, 0, 0);
  EXPECT_TRUE(finish_thread(thread));
  CloseHandle(made);
  CloseHandle(go_on);
}

// Another program's window shown over an application and closed: the application's window
// (of another thread) comes forward and takes the keys again; a hidden window between them does
// not.
TEST(Windows, DestroyingTheForegroundWindowBringsTheVisibleWindowBelowForward) {
  HWND below = nullptr;
  HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = start_thread([&] {
    below = make_window(nullptr, WS_VISIBLE);
    SetEvent(made);
    MSG message;
    while (IsWindow(below) && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return DWORD{0};
  });
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(made, safety_limit_ms));
  CloseHandle(made);
  HWND hidden = make_window();
  HWND top = make_window(nullptr, WS_VISIBLE);
  ASSERT_EQ(top, GetForegroundWindow());
  DestroyWindow(top);
  EXPECT_EQ(below, GetForegroundWindow());
  GET_FOREGROUND_INFO info{};
  ASSERT_TRUE(GetForegroundInfo(&info));
  EXPECT_EQ(below, info.hwndKeyboardDest) << "the keys reach the window below";
  DestroyWindow(hidden);
  PostMessageW(below, WM_CLOSE, 0, 0);
  EXPECT_TRUE(finish_thread(thread));
  EXPECT_FALSE(IsWindow(below));
}

// A window without an owner that goes away while it has the keys (the reader's menu dialog
// ended over an application): the top-level window below it, of another thread, takes them,
// however the window went; an owned window gives them to its owner instead.
TEST(Windows, AWindowWithoutAnOwnerGivesTheKeysToTheWindowBelowWhenItGoes) {
  HWND below = nullptr;
  HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = start_thread([&] {
    below = make_window(nullptr, WS_VISIBLE);
    SetEvent(made);
    MSG message;
    while (IsWindow(below) && GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return DWORD{0};
  });
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(made, safety_limit_ms));
  CloseHandle(made);
  struct Going {
    const char* how;
    bool owned;
    void (*go)(HWND);
  };
  const Going ways[] = {
      {"hidden", false, [](HWND w) { ShowWindow(w, SW_HIDE); }},
      {"ended as a dialog", false, [](HWND w) { EndDialog(w, IDOK); }},
      {"destroyed", false, [](HWND w) { DestroyWindow(w); }},
      {"hidden, with an owner", true, [](HWND w) { ShowWindow(w, SW_HIDE); }},
  };
  for (const Going& way : ways) {
    SCOPED_TRACE(way.how);
    HWND owner = way.owned ? make_window(nullptr, WS_VISIBLE) : nullptr;
    HWND top = CreateWindowExW(0, plain_class(), u"", WS_VISIBLE, 0, 0, 50, 50, owner, nullptr, nullptr, nullptr);
    ASSERT_EQ(top, GetForegroundWindow());
    way.go(top);
    SendMessageW(below, WM_NULL, 0, 0);  // the activation handed to the other thread has run
    HWND expected = way.owned ? owner : below;
    EXPECT_EQ(expected, GetForegroundWindow());
    GET_FOREGROUND_INFO info{};
    ASSERT_TRUE(GetForegroundInfo(&info));
    EXPECT_EQ(expected, info.hwndKeyboardDest) << "the keys reach it";
    if (IsWindow(top)) DestroyWindow(top);
    if (owner != nullptr) DestroyWindow(owner);
  }
  PostMessageW(below, WM_CLOSE, 0, 0);
  EXPECT_TRUE(finish_thread(thread));
}

TEST(Windows, MinimisingLowersTheWindowAndActivatesTheNextUntilItIsShownAgain) {
  HWND below = make_window(nullptr, WS_VISIBLE);
  HWND top = make_window(nullptr, WS_VISIBLE);
  ASSERT_EQ(top, GetActiveWindow());
  EXPECT_FALSE(IsIconic(top));
  EXPECT_TRUE(ShowWindow(top, SW_MINIMIZE)) << "it was visible";
  EXPECT_TRUE(IsIconic(top));
  EXPECT_TRUE(IsWindowVisible(top));
  EXPECT_EQ(below, GetActiveWindow());
  EXPECT_EQ(below, GetForegroundWindow());
  EXPECT_EQ(top, GetWindow(below, GW_HWNDNEXT)) << "the minimised window is at the bottom";
  ShowWindow(top, SW_SHOW);
  EXPECT_FALSE(IsIconic(top));
  SetLastError(0xDEAD);
  EXPECT_FALSE(ShowWindow(reinterpret_cast<HWND>(0x1234), SW_MINIMIZE));
  EXPECT_EQ(DWORD(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
  EXPECT_FALSE(IsIconic(reinterpret_cast<HWND>(0x1234)));
  DestroyWindow(top);
  DestroyWindow(below);
}

}  // namespace

namespace {

TEST(SystemLookups, GuiThreadInfoIsFoundByNameAndReportsTheCaret) {
  HMODULE user = LoadLibraryW(u"USER32");
  ASSERT_NE(nullptr, user);
  EXPECT_EQ(user, GetModuleHandleW(u"coredll.dll"));
  EXPECT_EQ(user, LoadLibraryW(u"COREDLL.DLL"));
  auto info_of = reinterpret_cast<BOOL (*)(DWORD, GUITHREADINFO*)>(
      reinterpret_cast<void*>(GetProcAddressW(user, u"GetGUIThreadInfo")));
  ASSERT_NE(nullptr, info_of);
  EXPECT_NE(nullptr, GetProcAddressW(user, u"GetForegroundInfo"));
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, GetProcAddressW(user, u"NoSuchCall"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PROC_NOT_FOUND), GetLastError());

  HWND top = make_window(nullptr, WS_VISIBLE);
  ASSERT_TRUE(CreateCaret(top, nullptr, 2, 12));
  SetCaretPos(5, 6);
  GUITHREADINFO info;
  memset(&info, 0xCC, sizeof(info));
  info.cbSize = sizeof(info);
  ASSERT_TRUE(info_of(0, &info));
  EXPECT_EQ(top, info.hwndCaret);
  EXPECT_EQ(0u, info.flags);  // hidden until shown
  EXPECT_EQ(5, info.rcCaret.left);
  EXPECT_EQ(18, info.rcCaret.bottom);
  ShowCaret(top);
  ASSERT_TRUE(info_of(GetCurrentThreadId(), &info));
  EXPECT_EQ(static_cast<DWORD>(GUI_CARETBLINKING), info.flags);
  EXPECT_EQ(top, info.hwndFocus);
  info.cbSize = 20;
  SetLastError(sentinel_error);
  EXPECT_FALSE(info_of(0, &info));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  DestroyCaret();
  DestroyWindow(top);
  FreeLibrary(user);
  FreeLibrary(user);
}

TEST(SystemSettings, MetricsAreSettableAndColoursTakeTheDeviceIndexFlag) {
  EXPECT_EQ(240, GetSystemMetrics(SM_CXSCREEN));
  host::set_system_metric(SM_CXSCREEN, 480);
  EXPECT_EQ(480, GetSystemMetrics(SM_CXSCREEN));
  host::reset_system_settings();
  EXPECT_EQ(240, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW & ~SYS_COLOR_INDEX_FLAG), GetSysColor(COLOR_WINDOW));
  INT index = COLOR_HIGHLIGHT;
  COLORREF red = 0x0000FF;
  ASSERT_TRUE(SetSysColors(1, &index, &red));
  EXPECT_EQ(red, GetSysColor(COLOR_HIGHLIGHT));
  RECT work;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(26, work.top);
  WCHAR oem[64];
  host::set_oem_info(u"CEDA100");
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETOEMINFO, 64, oem, 0));
  EXPECT_EQ(std::u16string(u"CEDA100"), std::u16string(oem));
  SetLastError(sentinel_error);
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETOEMINFO, 3, oem, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  host::reset_system_settings();
}

// The numeric parameters: set through the integer or by reference, read back by their get
// code; a code switched to "by reference only" ignores its integer.
TEST(SystemSettings, NumericParametersAreSetByIntegerOrByReferenceAndReadBack) {
  struct Case {
    UINT set, get;
    UINT integer;
    bool pass_reference;
    DWORD referenced;
    UINT reference_only_code;
    DWORD expected;
  };
  const Case cases[] = {
      {71, 70, 1, false, 0, 0, 1},        {4161, 4160, 7, false, 0, 0, 7},
      {4163, 4162, 0, true, 5, 0, 5},     {4161, 4160, 3, false, 0, 4161, 0},
      {4161, 4160, 3, true, 9, 4161, 9},  {71, 70, 1, false, 0, 4161, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "set code " << c.set << ", only by reference " << c.reference_only_code);
    host::reset_system_settings();
    host::set_parameter_taken_by_reference_only(c.reference_only_code);
    DWORD referenced = c.referenced;
    ASSERT_TRUE(SystemParametersInfoW(c.set, c.integer, c.pass_reference ? &referenced : nullptr, 0));
    DWORD read = 0xDEADBEEF;
    ASSERT_TRUE(SystemParametersInfoW(c.get, 0, &read, 0));
    EXPECT_EQ(c.expected, read);
    EXPECT_EQ(c.expected, host::system_parameter_number(c.get));
  }
  SetLastError(sentinel_error);
  EXPECT_FALSE(SystemParametersInfoW(70, 0, nullptr, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  SetLastError(sentinel_error);
  EXPECT_FALSE(SystemParametersInfoW(4164, 1, nullptr, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  host::reset_system_settings();
}

}  // namespace

namespace {

void paint_all_due() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

RECT update_of(HWND window) {
  RECT update{};
  GetUpdateRect(window, &update, FALSE);
  return update;
}

void expect_rect(const RECT& expected, const RECT& actual) {
  EXPECT_EQ(expected.left, actual.left);
  EXPECT_EQ(expected.top, actual.top);
  EXPECT_EQ(expected.right, actual.right);
  EXPECT_EQ(expected.bottom, actual.bottom);
}

}  // namespace

// A window below (0,0)-(100,100) and one above it at (40,30)-(90,80): whatever uncovers the
// part of the lower one under the upper one leaves exactly that part to paint again.
TEST(Uncovering, WhatAWindowUncoversIsPaintedAgainInTheWindowBelow) {
  enum class Change { destroy, hide, move_away, lower };
  const struct {
    Change change;
    const char* name;
  } cases[] = {{Change::destroy, "destroy"}, {Change::hide, "hide"}, {Change::move_away, "move away"},
               {Change::lower, "lower"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HWND below = make_window(nullptr, WS_VISIBLE);
    HWND child = make_window(below, WS_VISIBLE);
    MoveWindow(child, 50, 40, 30, 30, TRUE);
    HWND above = make_window(nullptr, WS_VISIBLE);
    MoveWindow(above, 40, 30, 50, 50, TRUE);
    paint_all_due();
    ASSERT_FALSE(GetUpdateRect(below, nullptr, FALSE));
    switch (c.change) {
      case Change::destroy: DestroyWindow(above); break;
      case Change::hide: ShowWindow(above, SW_HIDE); break;
      case Change::move_away: MoveWindow(above, 150, 150, 50, 50, TRUE); break;
      case Change::lower: SetWindowPos(above, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); break;
    }
    expect_rect({40, 30, 90, 80}, update_of(below));
    expect_rect({0, 0, 30, 30}, update_of(child));  // the child lies wholly under the window above
    if (IsWindow(above)) DestroyWindow(above);
    DestroyWindow(below);
    paint_all_due();
  }
}

TEST(Uncovering, AWindowRaisedAboveAnotherPaintsItselfAgainAndTheOneBelowDoesNot) {
  HWND first = make_window(nullptr, WS_VISIBLE);
  HWND second = make_window(nullptr, WS_VISIBLE);
  paint_all_due();
  SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  expect_rect({0, 0, 100, 100}, update_of(first));
  EXPECT_FALSE(GetUpdateRect(second, nullptr, FALSE));
  SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  DestroyWindow(first);
  DestroyWindow(second);
  paint_all_due();
}

namespace {

std::vector<HWND> painted;
LRESULT CALLBACK painting_proc(HWND window, UINT number, WPARAM wparam, LPARAM lparam) {
  if (number != WM_PAINT) return DefWindowProcW(window, number, wparam, lparam);
  PAINTSTRUCT paint;
  BeginPaint(window, &paint);
  EndPaint(window, &paint);
  painted.push_back(window);
  return 0;
}

}  // namespace

// A window's update area is one rectangle bounding what was invalidated; a redraw with
// RDW_UPDATENOW and RDW_ALLCHILDREN paints the window and its children before it returns.
TEST(Redrawing, UpdateNowPaintsTheWindowAndItsChildrenAtOnce) {
  WNDCLASSW painting_class = {};
  painting_class.lpfnWndProc = painting_proc;
  painting_class.lpszClassName = u"redraw_test";
  ASSERT_NE(0, RegisterClassW(&painting_class));
  HWND top = CreateWindowExW(0, u"redraw_test", u"", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExW(0, u"redraw_test", u"", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top, nullptr, nullptr,
                               nullptr);
  ASSERT_NE(nullptr, child);
  paint_all_due();
  RECT first = {5, 5, 10, 10}, second = {50, 60, 70, 80};
  InvalidateRect(top, &first, FALSE);
  InvalidateRect(top, &second, FALSE);
  expect_rect({5, 5, 70, 80}, update_of(top));
  paint_all_due();
  painted.clear();
  EXPECT_TRUE(RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW));
  EXPECT_EQ(1, std::count(painted.begin(), painted.end(), top));
  EXPECT_EQ(1, std::count(painted.begin(), painted.end(), child));
  EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
  EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
  DestroyWindow(top);
  UnregisterClassW(u"redraw_test", nullptr);
}
