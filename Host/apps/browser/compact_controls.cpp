// The compact flavour's form controls: real child windows of the frame window over the page
// view, made in document order from the host's standard controls registered again under the
// names this browser's controls carry, and kept in step with the document's form state both
// ways. Text areas stay drawn by the page view.
#include <host/html_page_view.h>
#include <host/process_local.h>

#include "browser/browser.h"

namespace browser {
namespace {

constexpr int first_control_id = 100;

struct ControlClass {
  const char16_t* name;
  const char16_t* standard;
};
constexpr ControlClass control_classes[] = {
    {u"ATL:EDIT", u"edit"},         {u"ATL:sbedit", u"edit"},       {u"ATL:BUTTON", u"button"},
    {u"ATL:COMBOBOX", u"combobox"}, {u"ATL:LISTBOX", u"listbox"},
};

struct ControlWindow {
  HWND window;
  IUnknown* element;
  host::HtmlPieceKind kind;
};

std::vector<ControlWindow>& controls() {
  static auto* windows = new ProcessLocal<std::vector<ControlWindow>>;
  return windows->get();
}

bool register_control_classes() {
  static bool registered = [] {
    for (const ControlClass& c : control_classes) {
      WNDCLASSW type{};
      if (!GetClassInfoW(nullptr, c.standard, &type)) return false;
      type.lpszClassName = c.name;
      type.hInstance = GetModuleHandleW(nullptr);
      if (RegisterClassW(&type) == 0) return false;
    }
    return true;
  }();
  return registered;
}

// The class and style of a control's window; false for a control without one.
bool window_kind(host::HtmlPieceKind kind, const char16_t*& class_name, DWORD& style) {
  using K = host::HtmlPieceKind;
  switch (kind) {
    case K::text_field: class_name = u"ATL:EDIT"; style = WS_BORDER | ES_AUTOHSCROLL; return true;
    case K::password_field: class_name = u"ATL:sbedit"; style = WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD; return true;
    case K::button: class_name = u"ATL:BUTTON"; style = BS_PUSHBUTTON; return true;
    case K::check_box: class_name = u"ATL:BUTTON"; style = BS_AUTOCHECKBOX; return true;
    case K::radio_button: class_name = u"ATL:BUTTON"; style = BS_AUTORADIOBUTTON; return true;
    case K::select_box: class_name = u"ATL:COMBOBOX"; style = CBS_DROPDOWNLIST; return true;
    case K::list_box: class_name = u"ATL:LISTBOX"; style = WS_BORDER | LBS_NOTIFY; return true;
    default: return false;
  }
}

// The control's place on the frame: its box under the view's scroll, inside the view.
RECT place_of(const RECT& box) {
  RECT view = page_view_place(state().frame);
  LONG x = 0, y = 0;
  host::html_scroll_position(state().document, &x, &y);
  RECT place = box;
  OffsetRect(&place, view.left - x, view.top - y);
  return place;
}

bool inside_view(const RECT& place) {
  RECT view = page_view_place(state().frame);
  return place.top >= view.top && place.bottom <= view.bottom;
}

void fill_options(HWND window, const host::HtmlFormControl& control) {
  bool combo = control.kind == host::HtmlPieceKind::select_box;
  for (const std::u16string& option : control.options)
    SendMessageW(window, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(option.c_str()));
  SendMessageW(window, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(control.selected_index), 0);
}

std::u16string window_text(HWND window) {
  int length = GetWindowTextLengthW(window);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

// Brings one window to the document's state and place.
void sync(const ControlWindow& shown, const host::HtmlFormControl& control) {
  using K = host::HtmlPieceKind;
  RECT place = place_of(control.box);
  MoveWindow(shown.window, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
  ShowWindow(shown.window, inside_view(place) ? SW_SHOW : SW_HIDE);
  switch (control.kind) {
    case K::text_field:
    case K::password_field:
    case K::button:
      if (window_text(shown.window) != control.value) SetWindowTextW(shown.window, control.value.c_str());
      break;
    case K::check_box:
    case K::radio_button:
      SendMessageW(shown.window, BM_SETCHECK, control.checked ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case K::select_box: SendMessageW(shown.window, CB_SETCURSEL, static_cast<WPARAM>(control.selected_index), 0); break;
    case K::list_box: SendMessageW(shown.window, LB_SETCURSEL, static_cast<WPARAM>(control.selected_index), 0); break;
    default: break;
  }
}

void release(std::vector<host::HtmlFormControl>& form) {
  for (host::HtmlFormControl& control : form) control.element->Release();
}

}  // namespace

void make_control_windows() {
  destroy_control_windows();
  if (state().document == nullptr || !register_control_classes()) return;
  std::vector<host::HtmlFormControl> form = host::html_form_controls(state().document);
  int id = first_control_id;
  for (const host::HtmlFormControl& control : form) {
    const char16_t* class_name = nullptr;
    DWORD style = 0;
    if (!window_kind(control.kind, class_name, style)) continue;
    RECT place = place_of(control.box);
    HWND window = CreateWindowExW(0, class_name, control.value.c_str(), WS_CHILD | WS_TABSTOP | style, place.left,
                                  place.top, place.right - place.left, place.bottom - place.top, state().frame,
                                  reinterpret_cast<HMENU>(id++), GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) continue;
    if (control.kind == host::HtmlPieceKind::select_box || control.kind == host::HtmlPieceKind::list_box)
      fill_options(window, control);
    control.element->AddRef();
    controls().push_back({window, control.element, control.kind});
    sync(controls().back(), control);
  }
  release(form);
  // The view lies under the control windows, so that a click on one reaches it.
  SetWindowPos(state().view, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void destroy_control_windows() {
  for (ControlWindow& shown : controls()) {
    DestroyWindow(shown.window);
    shown.element->Release();
  }
  controls().clear();
}

void sync_control_windows() {
  if (controls().empty() || state().document == nullptr) return;
  std::vector<host::HtmlFormControl> form = host::html_form_controls(state().document);
  size_t next = 0;
  for (const ControlWindow& shown : controls()) {
    // The windows were made for the controls that have one, in the same order.
    while (next < form.size() && form[next].kind != shown.kind) ++next;
    if (next == form.size()) break;
    sync(shown, form[next++]);
  }
  release(form);
}

bool focus_control_window() {
  IUnknown* focused = nullptr;
  if (state().document == nullptr || !host::html_focus(state().document, &focused, nullptr, nullptr) ||
      focused == nullptr)
    return false;
  HWND window = nullptr;
  for (const ControlWindow& shown : controls()) {
    IUnknown* identity = nullptr;
    shown.element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    if (identity == focused) window = shown.window;
    if (identity != nullptr) identity->Release();
  }
  focused->Release();
  if (window != nullptr) SetFocus(window);
  return window != nullptr;
}

bool on_control_command(WPARAM wParam, LPARAM lParam) {
  HWND window = reinterpret_cast<HWND>(lParam);
  for (const ControlWindow& shown : controls()) {
    if (shown.window != window) continue;
    using K = host::HtmlPieceKind;
    switch (HIWORD(wParam)) {
      case EN_CHANGE: host::set_html_value(shown.element, window_text(window)); break;
      case BN_CLICKED:
        if (shown.kind == K::check_box || shown.kind == K::radio_button)
          host::set_html_checked(shown.element, SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED);
        break;
      case CBN_SELCHANGE:
        if (shown.kind == K::select_box)
          host::set_html_selected_index(shown.element, static_cast<LONG>(SendMessageW(window, CB_GETCURSEL, 0, 0)));
        else if (shown.kind == K::list_box)  // LBN_SELCHANGE has the same code
          host::set_html_selected_index(shown.element, static_cast<LONG>(SendMessageW(window, LB_GETCURSEL, 0, 0)));
        break;
    }
    return true;
  }
  return false;
}

}  // namespace browser
