// The toolkit of the reader's dialogs: running a dialog from its template (mirrored for a
// right-to-left language), titles, subclassed controls, groups of controls shown or enabled
// with the focus rescued, and the dialogs' screen scale.
#pragma once

#include <windows.h>

// Ends a running action wait, then runs the dialog of template `template_id` modally; an
// extended template is run from a copy whose WS_EX_LAYOUTRTL matches the reader's language.
// The dialog's result, or -1 when the template is missing.
INT_PTR run_reader_dialog(HINSTANCE instance, int template_id, HWND owner, DLGPROC procedure, LPARAM parameter);
// A copy of an extended template (version 1, signature 0xFFFF) with WS_EX_LAYOUTRTL set or
// cleared; null for any other template or when memory is out. Freed with LocalFree.
DLGTEMPLATE* mirrored_template_copy(const void* resource, DWORD size, int right_to_left);

// Titles: 8-bit texts in the ANSI code page; items of a dialog; prompt texts by number.
void set_window_title_narrow(HWND window, const char* text);
void set_item_title(HWND dialog, int item, const WCHAR* text);
void set_item_title_narrow(HWND dialog, int item, const char* text);
void set_window_prompt_text(HWND window, int prompt);
void set_item_prompt_text(HWND dialog, int item, int prompt);

// A row of a subclass table; the table ends with a row without procedure. Control id 0 is the
// dialog itself.
struct SUBCLASS_ROW {
  int control_id;
  WNDPROC procedure;
  HWND control;
  WNDPROC saved_procedure;
};
// Installs the table's procedures on the dialog's controls, keeping the ones they replace.
// Every saved procedure is put back when the dialog is destroyed, whatever ends it.
void subclass_dialog_controls(HWND dialog, SUBCLASS_ROW* table);
// The procedure that the table's replacement took over for `window` (DefWindowProcW when the
// window is not in the table), for forwarding.
WNDPROC subclassed_procedure(const SUBCLASS_ROW* table, HWND window);
// Puts the saved procedures back and forgets the windows.
void restore_dialog_controls(SUBCLASS_ROW* table);

// The focus window when it is a child of the dialog, or the child holding it; else null.
HWND dialog_focused_control(HWND dialog);

// A control of a group shown or enabled together; `may_be_default` marks a button that
// loses its default look when hidden.
struct DIALOG_CONTROL {
  WORD id;
  WORD may_be_default;
};
// Shows and enables, or hides and disables, the listed controls. When a fallback control is
// given and the focused control of the active reader dialog goes, the focus moves to the
// fallback first (enabled first), and the default button becomes the fallback (with
// `fallback_is_default`), else control 1, else control 8, else the dialog's default.
void show_dialog_controls(int show, const DIALOG_CONTROL* controls, int count, HWND dialog, int fallback,
                          int fallback_is_default, HWND focused);
// The same, enabling or disabling only.
void enable_dialog_controls(int enable, const DIALOG_CONTROL* controls, int count, HWND dialog, int fallback,
                            int fallback_is_default, HWND focused);

// The scale of the reader's dialogs: device pixels an inch over 96, read at reader start.
extern double dialog_scale_x;
extern double dialog_scale_y;
void read_screen_scale();
void release_screen_scale();
