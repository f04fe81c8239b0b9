// The frame the sample applications share: a full-screen window of the application's own
// class with a title band at the top, whose close button at its right end closes the window
// when tapped, and the soft-key bar at the bottom, its controls made when the window is, and a
// message loop in which the back key closes it (unless the application takes it) and the right
// soft key opens the application's menu, where it has one.
#pragma once

#include <windows.h>

namespace apps {

constexpr int title_height = 24;
constexpr int close_button_size = 16;

// The title band's close button in the window's client coordinates: a square at the band's
// right end, where the phone's title bar has it.
RECT close_button_rect(const RECT& client);

// An item of an application's menu: the number its choice hands to the application, its text.
struct MenuItem {
  UINT id;
  LPCWSTR text;
};
// The item that every menu ends with: the frame closes the window for it (a number no
// application's item takes).
constexpr UINT close_item = 0xF060;
constexpr LPCWSTR close_item_text = u"Close";

struct Application {
  LPCWSTR window_class;
  LPCWSTR title;
  LPCWSTR left_soft_key;
  LPCWSTR right_soft_key;
  // Makes the controls under the title band; false fails the window.
  bool (*create_controls)(HWND window) = nullptr;
  // The control that takes the focus when the window gets it (0: the window keeps it).
  int first_focus_id = 0;
  // Sees each message before it is dispatched; true when the application took it.
  bool (*take_message)(HWND window, const MSG& message) = nullptr;
  // The back key's own action where it deletes nothing; true when the application took it (a
  // browser goes back a page), false to close the window.
  bool (*back)(HWND window) = nullptr;
  // The window's procedure, for an application that draws or handles more itself; it passes
  // what it does not handle to frame_procedure.
  WNDPROC procedure = nullptr;
  // The menu the right soft key ("Menu") opens over the soft-key bar: the application's items,
  // then Close; none without items. A chosen item of the application's goes to menu_command.
  const MenuItem* menu_items = nullptr;
  int menu_item_count = 0;
  void (*menu_command)(HWND window, UINT id) = nullptr;
  // Whether this start, made while the program's window is open, brings that window back rather
  // than opening a second one (null: it always does, as the phone's programs do).
  bool (*brings_back_running)() = nullptr;
};

// Shows the application's menu above the soft-key bar's right end and acts on the item chosen
// with the keys (nothing when the menu is dismissed).
void open_menu(HWND window, const Application& application);

// Registers the class, shows the window in front and runs its loop; the exit code. Started
// while a window of the class is open, it shows that window in front instead, as the user left
// it (the home screen's row starts a program by its file), and ends at once.
int run_application(HINSTANCE instance, const Application& application);

// The frame's own handling: controls made on WM_CREATE, the focus handed on, the frame
// painted, a tap released on the close button closing the window, the loop ended when the
// window goes.
LRESULT CALLBACK frame_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The title band and the soft-key bar of the running application.
void draw_frame(HDC dc, const RECT& client);

}  // namespace apps
