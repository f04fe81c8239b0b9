// MessageBoxW: a test's queued answer answers at once; otherwise, once the phone has asked for
// message boxes to be shown, the box appears on the screen as a modal dialog (its title band,
// drawn by the box itself, its text, its buttons, the default one focused) and the keys answer
// it: Enter the focused button, Left and Right move between the buttons, Back the box's
// cancelling answer (Cancel, else No, else its only button). Without either the box answers
// with its default button unseen.
#include "kernel/internal/call_trace.h"
#include <host/message_box_script.h>
#include <host/module_resources.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "gwes/internal/answer_script.h"

namespace host {
namespace {

AnswerScript<int, MessageBoxCall>& script() {
  static auto* s = new AnswerScript<int, MessageBoxCall>;
  return *s;
}

std::atomic<bool> shown{false};

// The buttons of each box type (MB_OK .. MB_RETRYCANCEL), in order.
const std::vector<int>& buttons_of(UINT type) {
  static const std::vector<int> buttons[6] = {{IDOK},         {IDOK, IDCANCEL},   {IDABORT, IDRETRY, IDIGNORE},
                                              {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO}, {IDRETRY, IDCANCEL}};
  UINT kind = type & MB_TYPEMASK;
  return buttons[kind > 5 ? 0 : kind];
}

// The default button of a message box type: the first, second or third of its buttons.
int default_answer(UINT type) {
  const std::vector<int>& buttons = buttons_of(type);
  UINT which = (type & MB_DEFMASK) >> 8;
  return buttons[which < buttons.size() ? which : 0];
}

// What Back answers: Cancel where the box has it, else No, else its only button.
int cancelling_answer(UINT type) {
  const std::vector<int>& buttons = buttons_of(type);
  for (int wanted : {IDCANCEL, IDNO})
    if (std::find(buttons.begin(), buttons.end(), wanted) != buttons.end()) return wanted;
  return buttons.front();
}

const char16_t* button_label(int id) {
  switch (id) {
    case IDOK: return u"OK";
    case IDCANCEL: return u"Cancel";
    case IDABORT: return u"Abort";
    case IDRETRY: return u"Retry";
    case IDIGNORE: return u"Ignore";
    case IDYES: return u"Yes";
    default: return u"No";
  }
}

std::u16string text_of(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

// ---- The shown box ----

constexpr WORD BOX_TEXT_ID = 0xFFFF;
constexpr WORD STATIC_CLASS = 0x82;
constexpr WORD BUTTON_CLASS = 0x80;
constexpr int BOX_MARGIN = 8;        // pixels around the text and the buttons
constexpr int BOX_SCREEN_GAP = 8;    // pixels between the box and the screen's edges
constexpr int BUTTON_WIDTH = 56;     // pixels
constexpr int BUTTON_HEIGHT = 24;
constexpr int BUTTON_GAP = 6;
constexpr UINT WM_BRING_BOX_FORWARD = WM_APP + 1;

struct ShownBox {
  UINT type;
  std::u16string text;
};

// The text's height when wrapped to `width` in the dialog's font.
int wrapped_text_height(HWND dialog, const std::u16string& text, int width) {
  HDC dc = GetDC(dialog);
  auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  HGDIOBJ before = font != nullptr ? SelectObject(dc, font) : nullptr;
  RECT r{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  if (before != nullptr) SelectObject(dc, before);
  ReleaseDC(dialog, dc);
  return r.bottom - r.top;
}

// Sizes the box to its text (at most the screen), centres it and puts the buttons in a row
// under the text.
void lay_out_box(HWND dialog, const ShownBox& box) {
  int screen_width = GetSystemMetrics(SM_CXSCREEN), screen_height = GetSystemMetrics(SM_CYSCREEN);
  RECT outer{}, client{};
  GetWindowRect(dialog, &outer);
  GetClientRect(dialog, &client);
  int frame_width = (outer.right - outer.left) - client.right, frame_height = (outer.bottom - outer.top) - client.bottom;
  int width = screen_width - 2 * BOX_SCREEN_GAP - frame_width;
  int text_width = width - 2 * BOX_MARGIN;
  int buttons_height = BUTTON_HEIGHT + 2 * BOX_MARGIN;
  int most_text = screen_height - 2 * BOX_SCREEN_GAP - frame_height - buttons_height - BOX_MARGIN;
  int text_height = std::min(wrapped_text_height(dialog, box.text, text_width), std::max(most_text, 0));
  int height = BOX_MARGIN + text_height + buttons_height;
  int outer_width = width + frame_width, outer_height = height + frame_height;
  MoveWindow(dialog, (screen_width - outer_width) / 2, (screen_height - outer_height) / 2, outer_width, outer_height,
             FALSE);
  MoveWindow(GetDlgItem(dialog, BOX_TEXT_ID), BOX_MARGIN, BOX_MARGIN, text_width, text_height, FALSE);
  const std::vector<int>& buttons = buttons_of(box.type);
  int count = static_cast<int>(buttons.size());
  int row_width = count * BUTTON_WIDTH + (count - 1) * BUTTON_GAP;
  int left = (width - row_width) / 2, top = BOX_MARGIN + text_height + BOX_MARGIN;
  for (int at = 0; at < count; ++at)
    MoveWindow(GetDlgItem(dialog, buttons[at]), left + at * (BUTTON_WIDTH + BUTTON_GAP), top, BUTTON_WIDTH,
               BUTTON_HEIGHT, FALSE);
}

// The box's own brush: the one its colour message gives, else the static colour, as the dialog
// manager fills the client area with.
HBRUSH box_brush(HWND dialog, HDC dc) {
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(dialog)));
  return brush != nullptr ? brush : GetSysColorBrush(COLOR_STATIC);
}

// The box draws its frame and its title band itself, in its own colour with the title, so that
// the whole box covers what lay behind it: left bare, the screen behind shows through (a list's
// highlighted row, a menu's text), and a reader takes that for part of the box. No frame line:
// a drawn frame around the box's texts would stand for a group of its own.
void paint_frame_and_title(HWND dialog) {
  RECT outer{}, client{};
  GetWindowRect(dialog, &outer);
  GetClientRect(dialog, &client);
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  OffsetRect(&client, origin.x - outer.left, origin.y - outer.top);
  RECT whole{0, 0, outer.right - outer.left, outer.bottom - outer.top};
  HDC dc = GetWindowDC(dialog);
  if (dc == nullptr) return;
  HBRUSH brush = box_brush(dialog, dc);
  const RECT bands[] = {{0, 0, whole.right, client.top},
                        {0, client.bottom, whole.right, whole.bottom},
                        {0, client.top, client.left, client.bottom},
                        {client.right, client.top, whole.right, client.bottom}};
  for (const RECT& band : bands) FillRect(dc, &band, brush);
  WCHAR title[256] = {};
  GetWindowTextW(dialog, title, 256);
  RECT title_band{client.left + BOX_MARGIN, 0, client.right - BOX_MARGIN, client.top};
  auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  HGDIOBJ before = font != nullptr ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_STATICTEXT));
  DrawTextW(dc, title, -1, &title_band, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (before != nullptr) SelectObject(dc, before);
  ReleaseDC(dialog, dc);
}

INT_PTR CALLBACK box_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // The frame and title first; the dialog manager then fills the client area.
    case WM_ERASEBKGND:
      paint_frame_and_title(dialog);
      return FALSE;
    case WM_INITDIALOG: {
      const auto* box = reinterpret_cast<const ShownBox*>(lparam);
      SetWindowLongW(dialog, GWL_USERDATA, static_cast<LONG>(box->type));
      lay_out_box(dialog, *box);
      int chosen = default_answer(box->type);
      SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(chosen), 0);
      SetFocus(GetDlgItem(dialog, chosen));
      PostMessageW(dialog, WM_BRING_BOX_FORWARD, 0, 0);
      return FALSE;
    }
    // A box comes to the front once shown, whichever program asked for it, so that the keys
    // reach it.
    case WM_BRING_BOX_FORWARD:
      SetForegroundWindow(dialog);
      return TRUE;
    case WM_COMMAND: {
      UINT type = static_cast<UINT>(GetWindowLongW(dialog, GWL_USERDATA));
      int id = LOWORD(wparam);
      // The focused button is the one Enter presses.
      if (HIWORD(wparam) == BN_SETFOCUS) {
        SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(id), 0);
        return TRUE;
      }
      if (HIWORD(wparam) != BN_CLICKED) return TRUE;
      const std::vector<int>& buttons = buttons_of(type);
      if (std::find(buttons.begin(), buttons.end(), id) != buttons.end()) EndDialog(dialog, id);
      else if (id == IDCANCEL) EndDialog(dialog, cancelling_answer(type));
      return TRUE;
    }
  }
  return FALSE;
}

// The box on the screen until a key answers it; its default answer when it cannot be made.
int show_box(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  ShownBox box{type, text_of(text)};
  std::u16string title = caption != nullptr ? std::u16string(caption) : std::u16string(u"Error");
  resources::ExtendedDialogScript script(WS_POPUP | WS_CAPTION | WS_BORDER | DS_MODALFRAME, 0, 0, 0, 100, 60, title);
  script.item(STATIC_CLASS, box.text, BOX_TEXT_ID, SS_LEFT | SS_NOPREFIX | WS_VISIBLE, 0, 0, 10, 10);
  bool first = true;
  for (int id : buttons_of(type)) {
    DWORD style =
        (id == default_answer(type) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | BS_NOTIFY | WS_TABSTOP | WS_VISIBLE;
    if (first) style |= WS_GROUP;
    first = false;
    script.item(BUTTON_CLASS, button_label(id), static_cast<WORD>(id), style, 0, 0, 10, 10);
  }
  if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
  INT_PTR answer = DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(script.bytes().data()), owner,
                                           box_procedure, reinterpret_cast<LPARAM>(&box));
  return answer > 0 ? static_cast<int>(answer) : default_answer(type);
}

}  // namespace

void script_message_box_answers(const std::vector<int>& answers) { script().set(answers); }

std::vector<MessageBoxCall> take_message_box_calls() { return script().take_calls(); }

void show_message_boxes(bool show) { shown = show; }

}  // namespace host

extern "C" int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  host::trace_call("MessageBoxW", [&] { return host::trace_text(lpText); });
  using namespace host;
  int answer = 0;
  if (!script().next_if_any(answer)) answer = shown ? show_box(hWnd, lpText, lpCaption, uType) : default_answer(uType);
  script().record({hWnd, text_of(lpText), text_of(lpCaption), uType, answer});
  return answer;
}
