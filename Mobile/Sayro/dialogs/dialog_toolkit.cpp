// The reader's dialog toolkit: templates run in the reader's reading direction, titles,
// subclass tables that are undone with their dialog, and control groups with focus rescue.
#include "dialog_toolkit.h"

#include <stddef.h>
#include <string.h>

#include "qvl_pro_s.h"
#include "reader_windows.h"
#include "settings_lifecycle.h"

double dialog_scale_x = 1.0;
double dialog_scale_y = 1.0;

namespace {

// ---- Templates ----

constexpr WORD EXTENDED_TEMPLATE_VERSION = 1;
constexpr WORD EXTENDED_TEMPLATE_SIGNATURE = 0xFFFF;

// The start of an extended template, as far as the extended style.
#pragma pack(push, 2)
struct EXTENDED_TEMPLATE_START {
  WORD version;
  WORD signature;
  DWORD help_id;
  DWORD extended_style;
};
#pragma pack(pop)
static_assert(sizeof(EXTENDED_TEMPLATE_START) == 12);
static_assert(offsetof(EXTENDED_TEMPLATE_START, extended_style) == 8);

bool is_extended_template(const void* resource, DWORD size) {
  if (resource == nullptr || size < sizeof(EXTENDED_TEMPLATE_START)) return false;
  EXTENDED_TEMPLATE_START start;
  memcpy(&start, resource, sizeof(start));
  return start.version == EXTENDED_TEMPLATE_VERSION && start.signature == EXTENDED_TEMPLATE_SIGNATURE;
}

// ---- Subclass tables ----

// The tables installed on each open dialog, undone when the dialog is destroyed.
struct SUBCLASSED_DIALOG {
  HWND dialog;
  SUBCLASS_ROW* table;
  WNDPROC dialog_procedure;  // the one the watcher replaced
};
constexpr int SUBCLASSED_DIALOGS = 16;
SUBCLASSED_DIALOG subclassed_dialogs[SUBCLASSED_DIALOGS] = {};

LRESULT CALLBACK destroy_watcher(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

SUBCLASSED_DIALOG* watch_entry(HWND dialog) {
  for (SUBCLASSED_DIALOG& entry : subclassed_dialogs)
    if (entry.dialog == dialog) return &entry;
  return nullptr;
}

// Watches the dialog's destruction (once per dialog); false when every entry is taken.
bool watch_dialog(HWND dialog, SUBCLASS_ROW* table) {
  for (SUBCLASSED_DIALOG& entry : subclassed_dialogs) {
    if (entry.dialog == dialog && entry.table == table) return true;
  }
  SUBCLASSED_DIALOG* watched = watch_entry(dialog);
  for (SUBCLASSED_DIALOG& entry : subclassed_dialogs) {
    if (entry.dialog != nullptr) continue;
    entry.dialog = dialog;
    entry.table = table;
    entry.dialog_procedure = watched != nullptr ? nullptr : reinterpret_cast<WNDPROC>(GetWindowLongW(dialog, GWL_WNDPROC));
    if (watched == nullptr) SetWindowLongW(dialog, GWL_WNDPROC, reinterpret_cast<LONG>(destroy_watcher));
    return true;
  }
  return false;
}

// Restores every table of the dialog and forgets it; the procedure the watcher replaced.
WNDPROC end_watch(HWND dialog) {
  WNDPROC before = nullptr;
  for (SUBCLASSED_DIALOG& entry : subclassed_dialogs) {
    if (entry.dialog != dialog) continue;
    restore_dialog_controls(entry.table);
    if (entry.dialog_procedure != nullptr) before = entry.dialog_procedure;
    entry = SUBCLASSED_DIALOG{};
  }
  return before;
}

LRESULT CALLBACK destroy_watcher(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  WNDPROC before = nullptr;
  for (const SUBCLASSED_DIALOG& entry : subclassed_dialogs)
    if (entry.dialog == dialog && entry.dialog_procedure != nullptr) before = entry.dialog_procedure;
  if (before == nullptr) return DefWindowProcW(dialog, message, wparam, lparam);
  if (message != WM_DESTROY) return CallWindowProcW(before, dialog, message, wparam, lparam);
  // The dialog sees its destruction first; then every control gets its own procedure back.
  LRESULT result = CallWindowProcW(before, dialog, message, wparam, lparam);
  end_watch(dialog);
  if (reinterpret_cast<WNDPROC>(GetWindowLongW(dialog, GWL_WNDPROC)) == destroy_watcher)
    SetWindowLongW(dialog, GWL_WNDPROC, reinterpret_cast<LONG>(before));
  return result;
}

// ---- Control groups ----

bool is_reader_dialog(HWND dialog) {
  return dialog != nullptr && (dialog == active_dialog || dialog == GetActiveWindow());
}

void set_button_look(HWND dialog, int id, DWORD style) {
  HWND button = id != 0 ? GetDlgItem(dialog, id) : nullptr;
  if (button != nullptr) SendMessageW(button, BM_SETSTYLE, style, TRUE);
}

int current_default_id(HWND dialog) {
  LRESULT answer = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : 0;
}

// The default button after a rescue: the fallback, else 1, else 8, else the current one.
int rescued_default_id(HWND dialog, int fallback, int fallback_is_default) {
  if (fallback_is_default) return fallback;
  for (int id : {IDOK, 8})
    if (GetDlgItem(dialog, id) != nullptr) return id;
  return current_default_id(dialog);
}

void rescue_focus(HWND dialog, int fallback, int fallback_is_default) {
  HWND target = GetDlgItem(dialog, fallback);
  if (target == nullptr) return;
  EnableWindow(target, TRUE);
  SetFocus(target);
  int default_id = rescued_default_id(dialog, fallback, fallback_is_default);
  if (default_id != 0) SendMessageW(dialog, DM_SETDEFID, default_id, 0);
}

// A hidden default button gives its look to the dialog's default.
void drop_default_look(HWND dialog, HWND control) {
  SendMessageW(control, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  int default_id = current_default_id(dialog);
  if (default_id != 0 && GetDlgItem(dialog, default_id) != control) set_button_look(dialog, default_id, BS_DEFPUSHBUTTON);
}

void change_controls(int on, bool showing, const DIALOG_CONTROL* controls, int count, HWND dialog, int fallback,
                     int fallback_is_default, HWND focused) {
  if (controls == nullptr || dialog == nullptr) return;
  if (focused == nullptr) focused = dialog_focused_control(dialog);
  for (int i = 0; i < count; ++i) {
    HWND control = GetDlgItem(dialog, controls[i].id);
    if (control == nullptr) continue;
    if (!on && fallback != 0 && control == focused && is_reader_dialog(dialog)) {
      rescue_focus(dialog, fallback, fallback_is_default);
      focused = nullptr;
    }
    if (showing) ShowWindow(control, on ? SW_SHOW : SW_HIDE);
    EnableWindow(control, on ? TRUE : FALSE);
    if (showing && !on && controls[i].may_be_default) drop_default_look(dialog, control);
  }
}

}  // namespace

DLGTEMPLATE* mirrored_template_copy(const void* resource, DWORD size, int right_to_left) {
  if (!is_extended_template(resource, size)) return nullptr;
  auto* copy = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, size));
  if (copy == nullptr) return nullptr;
  memcpy(copy, resource, size);
  EXTENDED_TEMPLATE_START start;
  memcpy(&start, copy, sizeof(start));
  if (right_to_left)
    start.extended_style |= WS_EX_LAYOUTRTL;
  else
    start.extended_style &= ~static_cast<DWORD>(WS_EX_LAYOUTRTL);
  memcpy(copy, &start, sizeof(start));
  return reinterpret_cast<DLGTEMPLATE*>(copy);
}

INT_PTR run_reader_dialog(HINSTANCE instance, int template_id, HWND owner, DLGPROC procedure, LPARAM parameter) {
  end_running_action_wait();
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(template_id), RT_DIALOG);
  if (found == nullptr) return -1;
  const void* resource = LockResource(LoadResource(instance, found));
  DLGTEMPLATE* copy = mirrored_template_copy(resource, SizeofResource(instance, found), check_rtl_language());
  if (copy == nullptr) return DialogBoxIndirectParamW(instance, static_cast<const DLGTEMPLATE*>(resource), owner,
                                                      procedure, parameter);
  INT_PTR result = DialogBoxIndirectParamW(instance, copy, owner, procedure, parameter);
  LocalFree(copy);
  return result;
}

void set_window_title_narrow(HWND window, const char* text) {
  WCHAR wide[512] = {};
  if (text != nullptr) MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 511);
  set_window_title(window, wide);
}

void set_item_title(HWND dialog, int item, const WCHAR* text) { set_window_title(GetDlgItem(dialog, item), text); }

void set_item_title_narrow(HWND dialog, int item, const char* text) {
  set_window_title_narrow(GetDlgItem(dialog, item), text);
}

void set_window_prompt_text(HWND window, int prompt) { set_window_title(window, qvlpro_GetPromptW(prompt)); }

void set_item_prompt_text(HWND dialog, int item, int prompt) {
  set_window_prompt_text(GetDlgItem(dialog, item), prompt);
}

void subclass_dialog_controls(HWND dialog, SUBCLASS_ROW* table) {
  if (dialog == nullptr || table == nullptr || !watch_dialog(dialog, table)) return;
  for (SUBCLASS_ROW* row = table; row->procedure != nullptr; ++row) {
    HWND control = row->control_id == 0 ? dialog : GetDlgItem(dialog, row->control_id);
    if (control == nullptr || row->saved_procedure != nullptr) continue;
    row->control = control;
    row->saved_procedure = reinterpret_cast<WNDPROC>(GetWindowLongW(control, GWL_WNDPROC));
    SetWindowLongW(control, GWL_WNDPROC, reinterpret_cast<LONG>(row->procedure));
  }
}

WNDPROC subclassed_procedure(const SUBCLASS_ROW* table, HWND window) {
  for (const SUBCLASS_ROW* row = table; row != nullptr && row->procedure != nullptr; ++row)
    if (row->control == window && row->saved_procedure != nullptr) return row->saved_procedure;
  return DefWindowProcW;
}

void restore_dialog_controls(SUBCLASS_ROW* table) {
  for (SUBCLASS_ROW* row = table; row != nullptr && row->procedure != nullptr; ++row) {
    if (row->saved_procedure != nullptr && IsWindow(row->control) &&
        reinterpret_cast<WNDPROC>(GetWindowLongW(row->control, GWL_WNDPROC)) == row->procedure)
      SetWindowLongW(row->control, GWL_WNDPROC, reinterpret_cast<LONG>(row->saved_procedure));
    row->control = nullptr;
    row->saved_procedure = nullptr;
  }
}

HWND dialog_focused_control(HWND dialog) {
  HWND focus = GetFocus();
  if (focus == nullptr || dialog == nullptr) return nullptr;
  HWND parent = GetParent(focus);
  if (parent == dialog) return focus;
  if (parent != nullptr && GetParent(parent) == dialog) return parent;
  return nullptr;
}

void show_dialog_controls(int show, const DIALOG_CONTROL* controls, int count, HWND dialog, int fallback,
                          int fallback_is_default, HWND focused) {
  change_controls(show, true, controls, count, dialog, fallback, fallback_is_default, focused);
}

void enable_dialog_controls(int enable, const DIALOG_CONTROL* controls, int count, HWND dialog, int fallback,
                            int fallback_is_default, HWND focused) {
  change_controls(enable, false, controls, count, dialog, fallback, fallback_is_default, focused);
}

void read_screen_scale() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return;
  dialog_scale_x = GetDeviceCaps(screen, LOGPIXELSX) / 96.0;
  dialog_scale_y = GetDeviceCaps(screen, LOGPIXELSY) / 96.0;
  ReleaseDC(nullptr, screen);
}

void release_screen_scale() {}
