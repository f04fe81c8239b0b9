// Dialogs from in-memory templates, the dialog keyboard interface and scripted message boxes.
#include "dialog_template_builder.h"
#include "gwes_test_support.h"

#include <host/message_box_script.h>
#include <host/module_resources.h>
#include <host/shell_metrics.h>

#include <aygshell.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace gwes_test;

namespace {

TemplateBuilder sample_dialog(DWORD style) {
  TemplateBuilder t(style, 120, 80, u"Settings");
  t.item(ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, 4, 4, 100, 12, 10, 0x81, u"name");
  t.item(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 4, 40, 40, 14, IDOK, 0x80, u"OK");
  t.item(BS_PUSHBUTTON | WS_TABSTOP, 50, 40, 40, 14, IDCANCEL, 0x80, u"Cancel");
  return t;
}

LPARAM init_param = 0;

INT_PTR dialog_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      init_param = lParam;
      PostMessageW(dialog, WM_USER + 1, 0, 0);
      return TRUE;
    case WM_USER + 1:
      if (init_param == 2) {  // the modal case types Enter once the dialog is up
        keybd_event(VK_RETURN, 0x1C, 0, 0);
        keybd_event(VK_RETURN, 0x1C, KEYEVENTF_KEYUP, 0);
      }
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam) == IDOK ? 77 : 78);
      return TRUE;
  }
  return FALSE;
}

void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

TEST(Dialogs, AModelessDialogIsBuiltFromItsTemplateAndTabMovesTheFocus) {
  TemplateBuilder t = sample_dialog(WS_POPUP | WS_CAPTION | WS_VISIBLE);
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, dialog_proc, 1);
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(1, init_param);
  WCHAR name[16];
  GetClassNameW(dialog, name, 16);
  EXPECT_EQ(std::u16string(u"#32770"), std::u16string(name));
  HWND edit = GetDlgItem(dialog, 10);
  HWND ok = GetDlgItem(dialog, IDOK);
  ASSERT_NE(nullptr, edit);
  EXPECT_EQ(edit, GetFocus());
  WCHAR text[16];
  EXPECT_EQ(4u, GetDlgItemTextW(dialog, 10, text, 16));
  RECT r;
  GetWindowRect(ok, &r);
  POINT client_top{0, 0};
  ClientToScreen(dialog, &client_top);
  EXPECT_EQ(40 * HIWORD(GetDialogBaseUnits()) / 8, r.top - client_top.y);
  MSG tab{edit, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageW(dialog, &tab));
  EXPECT_EQ(ok, GetFocus());
  MSG other{nullptr, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_FALSE(IsDialogMessageW(dialog, &other));
  EXPECT_EQ(MAKELONG(IDOK, DC_HASDEFID), SendMessageW(dialog, DM_GETDEFID, 0, 0));
  SetDlgItemInt(dialog, 10, static_cast<UINT>(-12), TRUE);
  BOOL ok_number = FALSE;
  EXPECT_EQ(static_cast<UINT>(-12), GetDlgItemInt(dialog, 10, &ok_number, TRUE));
  EXPECT_TRUE(ok_number);
  DestroyWindow(dialog);
  pump();
}

TEST(Dialogs, ATemplateFontIsHandedToTheControlsAndSetsTheDialogUnits) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE | DS_SETFONT, 120, 80, u"Settings", 9, u"Phone Mono");
  t.item(ES_AUTOHSCROLL | WS_TABSTOP, 4, 4, 100, 12, 10, 0x81, u"name");
  t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 40, 40, 14, IDOK, 0x80, u"OK");
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, dialog_proc, 1);
  ASSERT_NE(nullptr, dialog);
  auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  ASSERT_NE(nullptr, font);
  LOGFONTW logical{};
  ASSERT_EQ(static_cast<int>(sizeof(logical)), GetObjectW(font, sizeof(logical), &logical));
  EXPECT_EQ(std::u16string(u"Phone Mono"), std::u16string(logical.lfFaceName));
  EXPECT_EQ(-12, logical.lfHeight) << "9 points at 96 pixels an inch";
  HWND ok = GetDlgItem(dialog, IDOK);
  EXPECT_EQ(reinterpret_cast<LRESULT>(font), SendMessageW(ok, WM_GETFONT, 0, 0));
  EXPECT_EQ(reinterpret_cast<LRESULT>(font), SendDlgItemMessageW(dialog, 10, WM_GETFONT, 0, 0));
  DestroyWindow(dialog);
  pump();
  SetLastError(0);
  EXPECT_EQ(0u, GetObjectType(font)) << "the dialog deletes the font it made";
}

TEST(Dialogs, AModalDialogEndsWithTheResultOfItsDefaultButton) {
  HWND owner = make_window(nullptr, WS_VISIBLE);
  TemplateBuilder t = sample_dialog(WS_POPUP | WS_CAPTION);
  INT_PTR result = DialogBoxIndirectParamW(nullptr, t.get(), owner, dialog_proc, 2);
  EXPECT_EQ(77, result);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(owner, GetActiveWindow());
  DestroyWindow(owner);
  pump();
}

INT_PTR plain_proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

INT_PTR ending_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND) return EndDialog(dialog, LOWORD(wParam));
  return message == WM_INITDIALOG;
}

// The phone has no Tab key: Up and Down move from a control that is a group of its own to the
// next or previous control that takes the focus, leaving check boxes as they were; within a
// group they move inside it.
TEST(Dialogs, UpAndDownLeaveAGroupOfOneControlForTheNextControl) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 120, 90, u"Sound");
  t.item(BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 4, 4, 100, 12, 41, 0x80, u"Vibrate");
  t.item(BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 4, 20, 100, 12, 42, 0x80, u"Key clicks");
  t.item(BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 4, 40, 40, 14, IDOK, 0x80, u"OK");
  t.item(BS_PUSHBUTTON | WS_TABSTOP, 50, 40, 40, 14, IDCANCEL, 0x80, u"Cancel");
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, plain_proc, 0);
  ASSERT_NE(nullptr, dialog);
  struct Step {
    WPARAM key;
    int from;
    int to;
  } steps[] = {{VK_DOWN, 41, 42}, {VK_DOWN, 42, IDOK}, {VK_UP, 42, 41}, {VK_RIGHT, 41, 41},
               {VK_DOWN, IDOK, IDCANCEL}, {VK_RIGHT, IDOK, IDCANCEL}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.key) + " from " + std::to_string(step.from));
    HWND from = GetDlgItem(dialog, step.from);
    SetFocus(from);
    MSG key{from, WM_KEYDOWN, step.key, 0, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessageW(dialog, &key));
    EXPECT_EQ(GetDlgItem(dialog, step.to), GetFocus());
  }
  EXPECT_EQ(BST_UNCHECKED, SendDlgItemMessageW(dialog, 41, BM_GETCHECK, 0, 0)) << "moving over a box leaves it";
  EXPECT_EQ(BST_UNCHECKED, SendDlgItemMessageW(dialog, 42, BM_GETCHECK, 0, 0));
  DestroyWindow(dialog);
  pump();
}

// A list takes Up and Down while it has rows to move to; past its first or last row they go on
// to the control before or after it, passing over the labels; so does a closed combo box past
// its first and last choices. A list that is the dialog's only control keeps them.
TEST(Dialogs, UpAndDownLeaveAListAtItsEndsForTheControlsAroundIt) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 120, 90, u"Speech");
  t.item(0, 4, 4, 100, 10, 60, 0x82, u"Sample rate");
  t.item(LBS_NOTIFY | WS_TABSTOP, 4, 16, 100, 30, 61, 0x83, u"");
  t.item(BS_PUSHBUTTON | WS_TABSTOP, 4, 52, 100, 14, 62, 0x80, u"Dictionary");
  t.item(CBS_DROPDOWNLIST | WS_TABSTOP, 4, 68, 100, 40, 63, 0x85, u"");
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, plain_proc, 0);
  ASSERT_NE(nullptr, dialog);
  HWND list = GetDlgItem(dialog, 61);
  for (const char16_t* rate : {u"8kHz", u"11kHz"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rate));
  HWND order = GetDlgItem(dialog, 63);
  for (const char16_t* choice : {u"Screen", u"Alphabet"})
    SendMessageW(order, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
  struct ComboStep {
    WPARAM key;
    int choice;  // the box's choice before the key
    int to;
    int choice_after;
  } combo_steps[] = {{VK_DOWN, 0, 63, 1}, {VK_DOWN, 1, 61, 1}, {VK_UP, 1, 63, 0}, {VK_UP, 0, 62, 0}};
  for (const ComboStep& step : combo_steps) {
    SCOPED_TRACE(std::to_string(step.key) + " in the combo box on choice " + std::to_string(step.choice));
    SendMessageW(order, CB_SETCURSEL, step.choice, 0);
    SetFocus(order);
    MSG key{order, WM_KEYDOWN, step.key, 0, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessageW(dialog, &key));
    EXPECT_EQ(GetDlgItem(dialog, step.to), GetFocus());
    EXPECT_EQ(step.choice_after, SendMessageW(order, CB_GETCURSEL, 0, 0));
  }
  struct Step {
    WPARAM key;
    int from;
    int row;  // the list's row before the key
    int to;
    int row_after;
  } steps[] = {{VK_DOWN, 61, 0, 61, 1}, {VK_DOWN, 61, 1, 62, 1}, {VK_UP, 62, 1, 61, 1},
               {VK_UP, 61, 1, 61, 0}, {VK_UP, 61, 0, 63, 0}, {VK_DOWN, 62, 0, 63, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.key) + " from " + std::to_string(step.from) + " row " +
                 std::to_string(step.row));
    SendMessageW(list, LB_SETCURSEL, step.row, 0);
    HWND from = GetDlgItem(dialog, step.from);
    SetFocus(from);
    MSG key{from, WM_KEYDOWN, step.key, 0, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessageW(dialog, &key));
    EXPECT_EQ(GetDlgItem(dialog, step.to), GetFocus());
    EXPECT_EQ(step.row_after, SendMessageW(list, LB_GETCURSEL, 0, 0));
  }
  DestroyWindow(dialog);

  TemplateBuilder alone(WS_POPUP | WS_VISIBLE, 120, 90, u"Drivers");
  alone.item(LBS_NOTIFY | WS_TABSTOP, 4, 4, 100, 30, 61, 0x83, u"");
  dialog = CreateDialogIndirectParamW(nullptr, alone.get(), nullptr, plain_proc, 0);
  ASSERT_NE(nullptr, dialog);
  list = GetDlgItem(dialog, 61);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Fluvane"));
  SendMessageW(list, LB_SETCURSEL, 0, 0);
  SetFocus(list);
  MSG down{list, WM_KEYDOWN, VK_DOWN, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageW(dialog, &down));
  EXPECT_EQ(list, GetFocus());
  EXPECT_EQ(0, SendMessageW(list, LB_GETCURSEL, 0, 0));
  DestroyWindow(dialog);
  pump();
}

INT_PTR cancelling_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 5);
  return message == WM_INITDIALOG || message == WM_COMMAND;
}

// Back (Escape) closes a dialog whose focus is a multi-line edit, which takes every other key
// (Enter among them) itself.
TEST(Dialogs, EscapeInAMultiLineEditClosesItsDialogAndEnterStaysWithTheEdit) {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 120, 90, u"Information");
  t.item(ES_MULTILINE | ES_READONLY | WS_TABSTOP, 0, 0, 120, 90, 10, 0x81, u"Default Application");
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, cancelling_proc, 0);
  ASSERT_NE(nullptr, dialog);
  HWND edit = GetDlgItem(dialog, 10);
  SetFocus(edit);
  MSG enter{edit, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_EQ(DLGC_WANTALLKEYS, SendMessageW(edit, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) &
                                  DLGC_WANTALLKEYS);
  MSG escape{edit, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageW(dialog, &escape));
  EXPECT_FALSE(IsWindowVisible(dialog)) << "the dialog ended";
  DestroyWindow(dialog);
  pump();
}

// The device context each colour question of a dialog was asked with.
std::vector<HDC> colour_asked;
INT_PTR colour_telling_proc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_CTLCOLORDLG) colour_asked.push_back(reinterpret_cast<HDC>(wParam));
  return message == WM_INITDIALOG;
}

// A dialog covers what lies behind it: erasing asks the dialog for its colour with the device
// context to fill and fills its client area (the phone's screenshots show the colour), also
// when the dialog procedure gives no brush and the static colour is used.
TEST(Dialogs, ADialogErasesItsBackgroundInTheColourItsColourMessageGives) {
  TemplateBuilder t = sample_dialog(WS_POPUP);
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, colour_telling_proc, 0);
  ASSERT_NE(nullptr, dialog);
  HDC dc = GetDC(dialog);
  colour_asked.clear();
  EXPECT_NE(0, SendMessageW(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0)) << "the background is erased";
  EXPECT_EQ(colour_asked, std::vector<HDC>{dc});
  ReleaseDC(dialog, dc);
  DestroyWindow(dialog);
  pump();
}

TEST(Dialogs, AnExtendedTemplateGivesItsExtendedStylesIdsAndFont) {
  host::resources::ExtendedDialogScript script(WS_POPUP, WS_EX_LAYOUTRTL, 0, 0, 100, 60, u"Extended");
  script.item(0x81, u"text", 2966, ES_MULTILINE, 2, 2, 90, 20, WS_EX_CLIENTEDGE)
      .item(WC_LISTVIEW, u"", 3778, LVS_REPORT, 2, 30, 90, 20);
  auto* bytes = reinterpret_cast<const DLGTEMPLATE*>(script.bytes().data());
  HWND dialog = CreateDialogIndirectParamW(nullptr, bytes, nullptr, plain_proc, 0);
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(WS_EX_LAYOUTRTL, GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
  WCHAR title[16] = {};
  GetWindowTextW(dialog, title, 16);
  EXPECT_EQ(std::u16string(u"Extended"), std::u16string(title));
  HWND edit = GetDlgItem(dialog, 2966);
  ASSERT_NE(nullptr, edit);
  EXPECT_EQ(WS_EX_CLIENTEDGE, GetWindowLongW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  WCHAR class_name[32] = {};
  GetClassNameW(GetDlgItem(dialog, 3778), class_name, 32);
  EXPECT_EQ(std::u16string(WC_LISTVIEW), std::u16string(class_name));
  auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  LOGFONTW logical{};
  ASSERT_NE(0, GetObjectW(font, sizeof(logical), &logical));
  EXPECT_EQ(std::u16string(u"Tahoma"), std::u16string(logical.lfFaceName));
  EXPECT_EQ(-11, logical.lfHeight) << "8 points at 96 pixels an inch";
  DestroyWindow(dialog);
  pump();
}

TEST(Dialogs, TheDefaultIdSetIsTheOneAnsweredAndEnterPressesIt) {
  TemplateBuilder t = sample_dialog(WS_POPUP | WS_CAPTION | WS_VISIBLE);
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, ending_proc, 0);
  ASSERT_NE(nullptr, dialog);
  EXPECT_TRUE(SendMessageW(dialog, DM_SETDEFID, IDCANCEL, 0));
  EXPECT_EQ(MAKELONG(IDCANCEL, DC_HASDEFID), SendMessageW(dialog, DM_GETDEFID, 0, 0));
  EXPECT_EQ(static_cast<LONG>(BS_DEFPUSHBUTTON), GetWindowLongW(GetDlgItem(dialog, IDOK), GWL_STYLE) & 0xF)
      << "the looks stay the caller's";
  MSG enter{GetDlgItem(dialog, 10), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageW(dialog, &enter));
  pump();
  EXPECT_FALSE(IsWindowVisible(dialog)) << "Cancel ended it";
  DestroyWindow(dialog);
  pump();
}

TEST(MessageBoxes, AnswersComeFromTheScriptThenFromTheDefaultButton) {
  host::take_message_box_calls();
  host::script_message_box_answers({IDNO});
  EXPECT_EQ(IDNO, MessageBoxW(nullptr, u"Save?", u"Notes", MB_YESNO));
  EXPECT_EQ(IDNO, MessageBoxW(nullptr, u"Again?", u"Notes", MB_YESNO | MB_DEFBUTTON2));
  EXPECT_EQ(IDOK, MessageBoxW(nullptr, u"Done", nullptr, MB_OKCANCEL));
  auto calls = host::take_message_box_calls();
  ASSERT_EQ(3u, calls.size());
  EXPECT_EQ(u"Save?", calls[0].text);
  EXPECT_EQ(u"Notes", calls[0].caption);
  EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2), calls[1].type);
}

}  // namespace

namespace {

// What the keyboard interface and the owner-drawn button told the dialog.
std::vector<std::string> told;

INT_PTR telling_proc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) told.push_back("clicked " + std::to_string(LOWORD(wParam)));
  if (message == WM_DRAWITEM) {
    auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    told.push_back("draw " + std::to_string(item->CtlID) + " action " + std::to_string(item->itemAction) +
                   ((item->itemState & ODS_FOCUS) ? " focus" : ""));
  }
  return message == WM_COMMAND || message == WM_DRAWITEM;
}

TemplateBuilder mnemonic_dialog() {
  TemplateBuilder t(WS_POPUP | WS_VISIBLE, 120, 90, u"Keys");
  t.item(SS_LEFT, 4, 4, 40, 10, 20, 0x82, u"&Name");
  t.item(ES_AUTOHSCROLL | WS_TABSTOP, 48, 4, 60, 12, 10, 0x81, u"");
  t.item(BS_PUSHBUTTON | WS_TABSTOP, 4, 20, 40, 14, 30, 0x80, u"&Go");
  t.item(BS_AUTOCHECKBOX | WS_TABSTOP, 4, 36, 60, 14, 40, 0x80, u"&Tick");
  t.item(BS_PUSHBUTTON | WS_TABSTOP, 4, 52, 40, 14, 50, 0x80, u"R&&D");
  t.item(BS_OWNERDRAW | WS_TABSTOP, 4, 68, 60, 14, 60, 0x80, u"&1 row");
  return t;
}

TEST(Dialogs, ACharacterMarkedInAControlsTextChoosesItUnlessTheFocusTakesCharacters) {
  TemplateBuilder t = mnemonic_dialog();
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, telling_proc, 0);
  ASSERT_NE(nullptr, dialog);
  HWND go = GetDlgItem(dialog, 30);
  struct Case {
    WCHAR typed;
    const char* told;
    int focus_after;
  };
  const Case cases[] = {
      {u'g', "clicked 30", 30},        // a push button is pressed
      {u'T', "clicked 40", 40},        // another button takes the focus and is clicked
      {u'1', "clicked 60", 60},        // an owner-drawn button too
      {u'd', "", 30},                  // "&&" marks nothing
      {u'n', "", 10},                  // a label gives the focus to the field after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.typed)));
    SetFocus(go);
    told.clear();
    MSG typed{go, WM_CHAR, c.typed, 0, 0, {0, 0}};
    EXPECT_TRUE(IsDialogMessageW(dialog, &typed));
    pump();
    std::string clicks;
    for (const std::string& line : told)
      if (line.rfind("clicked", 0) == 0) clicks += line;
    EXPECT_EQ(clicks, c.told);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus_after);
  }
  EXPECT_EQ(BST_CHECKED, SendDlgItemMessageW(dialog, 40, BM_GETCHECK, 0, 0));
  // The field takes its characters itself.
  SetFocus(GetDlgItem(dialog, 10));
  told.clear();
  MSG typed{GetDlgItem(dialog, 10), WM_CHAR, u'g', 0, 0, {0, 0}};
  IsDialogMessageW(dialog, &typed);
  pump();
  EXPECT_TRUE(told.empty());
  WCHAR text[8] = {};
  GetDlgItemTextW(dialog, 10, text, 8);
  EXPECT_EQ(std::u16string(u"g"), std::u16string(text));
  DestroyWindow(dialog);
  pump();
}

TEST(Dialogs, AnOwnerDrawnButtonIsDrawnByItsParentWithItsFocus) {
  TemplateBuilder t = mnemonic_dialog();
  HWND dialog = CreateDialogIndirectParamW(nullptr, t.get(), nullptr, telling_proc, 0);
  ASSERT_NE(nullptr, dialog);
  HWND row = GetDlgItem(dialog, 60);
  UpdateWindow(row);
  told.clear();
  SetFocus(row);
  UpdateWindow(row);
  SetFocus(GetDlgItem(dialog, 30));
  UpdateWindow(row);
  std::vector<std::string> drawn;
  for (const std::string& line : told)
    if (line.rfind("draw", 0) == 0) drawn.push_back(line);
  EXPECT_EQ(drawn, (std::vector<std::string>{"draw 60 action 1 focus", "draw 60 action 1"}));
  DestroyWindow(dialog);
  pump();
}

}  // namespace

namespace {

TEST(ShellMetrics, TheFontSizeIsToldInPointsPixelsOrPercentAndItsChangeIsBroadcast) {
  host::set_shell_font_size(26, 1);
  struct Case {
    int metric;
    HRESULT result;
    DWORD value;
  };
  const Case cases[] = {{1, S_OK, 1950}, {2, S_OK, 26}, {3, S_OK, 200}, {0, E_INVALIDARG, 0xAAAAAAAA}, {4, E_INVALIDARG, 0xAAAAAAAA}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metric);
    DWORD value = 0xAAAAAAAA, required = 0;
    EXPECT_EQ(SHGetUIMetrics(c.metric, &value, sizeof value, &required), c.result);
    EXPECT_EQ(value, c.value);
  }
  DWORD small = 0;
  EXPECT_EQ(SHGetUIMetrics(2, &small, 2, nullptr), E_INVALIDARG) << "a buffer too small";
  DWORD required = 0;
  EXPECT_EQ(SHGetUIMetrics(2, nullptr, 0, &required), S_OK);
  EXPECT_EQ(required, sizeof(DWORD));

  HWND window = CreateWindowExW(0, u"static", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  host::set_shell_font_size(13, 7);
  MSG message{};
  UINT change = RegisterWindowMessageW(u"SH_UIMETRIC_CHANGE");
  ASSERT_TRUE(PeekMessageW(&message, window, change, change, PM_REMOVE));
  EXPECT_EQ(message.lParam, 7);
  EXPECT_EQ(host::shell_font_size(), 13u);
  DestroyWindow(window);
  host::reset_shell_font_size();
  pump();
}

}  // namespace
