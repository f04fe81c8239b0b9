// The sample applications on a booted phone, driven by scenario steps: the message editor's
// blinking caret, the settings page's controls under the keys, and the agenda's self-drawn
// highlight bar.
#include "booted_phone.h"

#include <algorithm>

namespace {

using phone_test::BootedPhone;

constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t black = 0x000000;

int pixels_of(const host::Screen& screen, const RECT& r, uint32_t colour) {
  int found = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) found += screen.at(x, y) == colour;
  return found;
}

TEST_F(BootedPhone, MessageEditorBlinksItsCaretAtTheEndOfTheDraft) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Messages\\messages.exe\n");
  HWND editor = FindWindowW(u"MessageEditor", nullptr);
  ASSERT_NE(nullptr, editor);
  HWND body = GetDlgItem(editor, 201);
  GUITHREADINFO info{};
  info.cbSize = sizeof(GUITHREADINFO);
  ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(editor, nullptr), &info));
  ASSERT_EQ(body, info.hwndCaret);
  EXPECT_EQ(body, info.hwndFocus);
  EXPECT_NE(0u, info.flags & GUI_CARETBLINKING);

  RECT place;
  GetWindowRect(body, &place);
  RECT caret = info.rcCaret;
  OffsetRect(&caret, place.left, place.top);
  int area = (caret.right - caret.left) * (caret.bottom - caret.top);
  ASSERT_GT(area, 0);
  // Sampled over more than two blink periods, the caret is seen both drawn and gone, never
  // in part.
  std::vector<int> drawn;
  for (int sample = 0; sample < 6; ++sample) {
    drawn.push_back(pixels_of(screen(), caret, black));
    Sleep(GetCaretBlinkTime() * 2 / 5);
  }
  EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), area));
  EXPECT_NE(drawn.end(), std::find(drawn.begin(), drawn.end(), 0));
  for (int count : drawn) EXPECT_TRUE(count == 0 || count == area) << count;
}

std::u16string window_text(HWND window) {
  WCHAR text[128] = {};
  GetWindowTextW(window, text, 128);
  return text;
}

TEST_F(BootedPhone, TypedTextReachesTheEditAndBackDeletesBeforeTheCaretUntilNothingIsLeftToDelete) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Messages\\messages.exe\ntype  Ok?\n");
  HWND editor = FindWindowW(u"MessageEditor", nullptr);
  ASSERT_NE(nullptr, editor);
  HWND body = GetDlgItem(editor, 201);
  EXPECT_EQ(u"See you at eight.\r\nBring the map. Ok?", window_text(body));
  play(player, "key back\nkey back\n");
  EXPECT_EQ(u"See you at eight.\r\nBring the map. O", window_text(body));
  EXPECT_TRUE(IsWindow(editor)) << "back in a field with text deletes, it does not close";
  // The recipient's caret is at its start: nothing to delete there, so back closes the editor.
  play(player, "key up\nkey up\nkey back\n");
  EXPECT_EQ(nullptr, FindWindowW(u"MessageEditor", nullptr));
}

// The back key's release alone (its press went to a window over the application, which it
// closed) leaves the application open; a whole press and release closes it.
TEST_F(BootedPhone, BackClosesAnApplicationOnlyWhenItsPressReachedIt) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Contacts\\contacts.exe\nrelease back\nkey down\n");
  // Down, queued after the release, has moved the list once the release was taken.
  HWND contacts = FindWindowW(u"ContactsList", nullptr);
  ASSERT_NE(nullptr, contacts);
  HWND list = GetDlgItem(contacts, 100);
  for (int waited = 0; IsWindow(list) && SendMessageW(list, LB_GETCURSEL, 0, 0) != 1 && waited < 10000; waited += 10)
    Sleep(10);
  EXPECT_TRUE(IsWindow(contacts)) << "a release without its press";
  EXPECT_EQ(1, SendMessageW(list, LB_GETCURSEL, 0, 0)) << "Down moved the list";
  play(player, "key back\n");
  EXPECT_EQ(nullptr, FindWindowW(u"ContactsList", nullptr)) << "a press and its release";
}

TEST_F(BootedPhone, DownFromTheMessagesLastLineReachesThePinFieldWhichKeepsItsDigitsBehindStars) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Messages\\messages.exe\nkey down\ntype 1234\n");
  HWND editor = FindWindowW(u"MessageEditor", nullptr);
  ASSERT_NE(nullptr, editor);
  HWND pin = GetDlgItem(editor, 202);
  ASSERT_NE(nullptr, pin);
  EXPECT_EQ(u"1234", window_text(pin));
  EXPECT_EQ(u'*', SendMessageW(pin, EM_GETPASSWORDCHAR, 0, 0));
  EXPECT_EQ(u"See you at eight.\r\nBring the map.", window_text(GetDlgItem(editor, 201)));
  play(player, "key up\ntype !\n");
  EXPECT_EQ(u"See you at eight.\r\nBring the map.!", window_text(GetDlgItem(editor, 201)));
}

TEST_F(BootedPhone, SettingsPageTicksChoosesAndChangesUnderTheKeys) {
  phone::Player player = make_player();
  play(player, "start \\Windows\\settings.exe\n"
               "key down\nkey enter\n"                        // tick "Key clicks"
               "key down\nkey down\nkey down\nkey enter\n"    // choose "Loud"
               "key down\nkey right\n");                      // the next ring tone
  HWND page = FindWindowW(u"SoundSettings", nullptr);
  ASSERT_NE(nullptr, page);
  EXPECT_EQ(BST_CHECKED, SendDlgItemMessageW(page, 301, BM_GETCHECK, 0, 0));  // as it opened
  EXPECT_EQ(BST_CHECKED, SendDlgItemMessageW(page, 302, BM_GETCHECK, 0, 0));
  EXPECT_EQ(BST_UNCHECKED, SendDlgItemMessageW(page, 304, BM_GETCHECK, 0, 0));
  EXPECT_EQ(BST_CHECKED, SendDlgItemMessageW(page, 305, BM_GETCHECK, 0, 0));
  EXPECT_EQ(1, SendDlgItemMessageW(page, 310, CB_GETCURSEL, 0, 0));
  GUITHREADINFO info{};
  info.cbSize = sizeof(GUITHREADINFO);
  ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(page, nullptr), &info));
  EXPECT_EQ(GetDlgItem(page, 310), info.hwndFocus);

  // The radio marks as drawn: rows of 22 pixels below the title and a margin, the round mark
  // 13 pixels high and centred in its 20-pixel control, 18 pixels in.
  auto mark_centre_colour = [](const host::Screen& shown, int row) {
    return shown.at(18 + 6, 24 + 6 + row * 22 + 3 + 6);
  };
  host::Screen shown = screen();
  EXPECT_EQ(white, mark_centre_colour(shown, 4));  // "Normal"
  EXPECT_EQ(black, mark_centre_colour(shown, 5));  // "Loud"
}

TEST_F(BootedPhone, AgendaMovesItsOwnHighlightBarAndRedrawsTheRowsItLeaves) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Agenda\\agenda.exe\n");
  // Rows of 24 pixels below the title band and the heading; column 230 is right of all text.
  auto row_colour = [](const host::Screen& shown, int row) { return shown.at(230, 51 + row * 24 + 12); };
  host::Screen before = screen();
  EXPECT_NE(white, row_colour(before, 0));
  EXPECT_EQ(white, row_colour(before, 1));
  play(player, "key down\n");
  host::Screen after = screen();
  EXPECT_EQ(white, row_colour(after, 0));
  EXPECT_EQ(row_colour(before, 0), row_colour(after, 1));
}

// The viewer's first visible line, as its view's scroll bar holds it.
int viewer_position() {
  HWND application = FindWindowW(u"Viewer", nullptr);
  HWND viewer = application != nullptr ? GetDlgItem(application, 1) : nullptr;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS | SIF_PAGE;
  if (viewer == nullptr || !GetScrollInfo(viewer, SB_VERT, &info)) return -1;
  return info.nPos;
}

// A tap at a point of the screen, as a pointer press and release.
void tap(int x, int y) {
  DWORD ax = static_cast<DWORD>((x * 65536 + 239) / 240);
  DWORD ay = static_cast<DWORD>((y * 65536 + 319) / 320);
  mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, ax, ay, 0, 0);
  mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP, ax, ay, 0, 0);
}

TEST_F(BootedPhone, ViewerPagesWithThePageKeysAndItsBarsArrowsScrollALine) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Viewer\\viewer.exe\n");
  ASSERT_EQ(viewer_position(), 0);
  play(player, "key pagedown\n");
  int page = viewer_position();
  EXPECT_GT(page, 5) << "a page is many lines";
  play(player, "key pagedown\n");
  EXPECT_EQ(viewer_position(), 2 * page);
  play(player, "key pageup\n");
  EXPECT_EQ(viewer_position(), page);
  tap(234, 320 - 26 - 4);  // the down arrow at the bar's foot, above the soft keys
  play(player, "wait 100\n");
  EXPECT_EQ(viewer_position(), page + 1);
  tap(234, 24 + 4);  // the up arrow at the bar's head, under the title band
  play(player, "wait 100\n");
  EXPECT_EQ(viewer_position(), page);
}

TEST_F(BootedPhone, ViewerThatMovesItsFocusScrollsOnlyOnTheSecondPageKey) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Viewer\\viewer.exe -focus\n");
  ASSERT_EQ(viewer_position(), 0);
  play(player, "key pagedown\n");
  EXPECT_EQ(viewer_position(), 0) << "the highlight went to the page's last line";
  play(player, "key pagedown\n");
  EXPECT_GT(viewer_position(), 5);
}

}  // namespace

// The phone's programs carry the version resources that data/file_versions.txt describes.
TEST_F(BootedPhone, SampleProgramsCarryTheirVersionResources) {
  const char16_t* path = u"\\Program Files\\Contacts\\contacts.exe";
  DWORD size = GetFileVersionInfoSizeW(path, nullptr);
  ASSERT_NE(0u, size);
  std::vector<BYTE> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, block.data()));
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040904B0\\FileDescription", &value, &length));
  EXPECT_EQ(std::u16string(u"Contacts"), std::u16string(static_cast<char16_t*>(value)));
  EXPECT_EQ(0u, GetFileVersionInfoSizeW(u"\\Windows\\home.exe", nullptr)) << "the shell has none";
}

// The paths of "Start MRU" as the home screen's plug-in reads them: the count, then after each
// 0xFFFF mark three skipped words and the path.
std::vector<std::u16string> start_mru_paths() {
  HKEY key = nullptr;
  std::vector<std::u16string> paths;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"System\\State\\Shell", 0, 0, &key) != ERROR_SUCCESS) return paths;
  WORD words[1024];
  DWORD size = sizeof(words);
  LONG read = RegQueryValueExW(key, u"Start MRU", nullptr, nullptr, reinterpret_cast<BYTE*>(words), &size);
  RegCloseKey(key);
  size_t count = read == ERROR_SUCCESS ? size / 2 : 0, at = 0;
  while (at < count && words[at] != 0xFFFF) ++at;
  for (WORD i = 0; count > 0 && i < words[0] && at < count; ++i) {
    std::u16string path;
    for (at += 4; at < count && words[at] != 0; ++at) path += static_cast<char16_t>(words[at]);
    paths.push_back(path);
    while (at < count && words[at] != 0xFFFF) ++at;
  }
  return paths;
}

TEST_F(BootedPhone, ProgramsAScenarioStartsLeadStartMruNewestFirst) {
  phone::Player player = make_player();
  play(player, "start \\Windows\\settings.exe\nkey home\nstart \\Program Files\\Agenda\\agenda.exe\n");
  std::vector<std::u16string> paths = start_mru_paths();
  ASSERT_GE(paths.size(), 2u);
  EXPECT_EQ(u"\\Program Files\\Agenda\\agenda.exe", paths[0]);
  EXPECT_EQ(u"\\Windows\\settings.exe", paths[1]);
}

// A program started again while its window is open brings that window back, as the user left it,
// and the start step holds: the second process ends at once without a window of its own.
TEST_F(BootedPhone, AProgramStartedAgainWhileOpenBringsItsWindowBackAndTheStepHolds) {
  phone::Player player = make_player();
  play(player, "start \\Program Files\\Agenda\\agenda.exe\nkey down\nkey home\n");
  HWND agenda = FindWindowW(u"Agenda", nullptr);
  ASSERT_NE(nullptr, agenda);
  ASSERT_NE(agenda, GetForegroundWindow()) << "the home screen in front";
  play(player, "start \\Program Files\\Agenda\\agenda.exe\n");
  EXPECT_EQ(agenda, GetForegroundWindow()) << "the same window back in front";
  EXPECT_NE(log_.end(), std::find(log_.begin(), log_.end(), "brought back \\Program Files\\Agenda\\agenda.exe"));
}

TEST_F(BootedPhone, TheSchemeStepNamesTheHomeScreensSchemeFile) {
  phone::Player player = make_player();
  play(player, "scheme \\Windows\\homescreen_kqx.xml\n");
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Home", 0, 0, &key));
  WCHAR path[MAX_PATH] = {};
  DWORD size = sizeof(path) - sizeof(WCHAR);
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u"Scheme", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size));
  RegCloseKey(key);
  EXPECT_EQ(std::u16string(u"\\Windows\\homescreen_kqx.xml"), std::u16string(path));
}
