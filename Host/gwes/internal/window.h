// Window classes and windows as the window system keeps them, and the table that turns
// 32-bit window handles (valid in every simulated process) into windows.
// Everything here is guarded by the kernel lock.
#pragma once

#include "kernel/internal/thread.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace host::gwes {

struct WindowClass {
  std::u16string name;
  DWORD process_id = 0;  // 0: a class of the system, seen by every process
  ATOM atom = 0;
  WNDCLASSW info{};      // lpszClassName and lpszMenuName are not kept here
  std::u16string menu_name;
  std::vector<BYTE> class_extra;
  int window_count = 0;
  HICON small_icon = nullptr;  // made from info.hIcon when first asked for; the class's own
  ~WindowClass() {
    if (small_icon != nullptr) DestroyIcon(small_icon);
  }
};
using ClassRef = std::shared_ptr<WindowClass>;

// A standard scroll bar of a window, or the bar of a scroll-bar control.
struct ScrollBar {
  bool set = false;  // given values since the window was made
  int min = 0;
  int max = 0;
  UINT page = 0;
  int pos = 0;
  int track = 0;
};

// A window's input context: the composition in progress and the input mode.
struct InputContext {
  bool composing = false;
  std::u16string composition;
  int cursor = 0;
  int delta_start = 0;
  DWORD mode = 0;
};

struct Window {
  HWND handle = nullptr;
  ClassRef window_class;
  WNDPROC proc = nullptr;
  ThreadRef thread;        // null for the desktop
  DWORD thread_id = 0;
  DWORD process_id = 0;
  Window* parent = nullptr;  // the desktop for top-level windows
  Window* owner = nullptr;
  std::vector<Window*> children;  // z-order, topmost first
  DWORD style = 0;
  DWORD ex_style = 0;
  LONG id = 0;               // child id, or the menu handle of a top-level window
  HINSTANCE instance = nullptr;
  LONG user_data = 0;
  std::vector<BYTE> extra;   // the class's window extra bytes
  RECT rect{};               // window rectangle in the parent's client coordinates
  std::u16string text;
  HFONT font = nullptr;      // given with WM_SETFONT (controls, dialogs); null: the system font
  // The window region in window coordinates, kept as rectangles so that no graphics object
  // is touched under the kernel lock.
  bool has_region = false;
  std::vector<RECT> region;
  bool has_update = false;   // an update rectangle is pending (WM_PAINT due); set_update_pending
  RECT update{};             // client coordinates
  bool erase_pending = false;
  bool destroying = false;
  ScrollBar scroll_bars[3];  // SB_HORZ, SB_VERT, SB_CTL
  InputContext input_context;
};

// The handle table and the window tree. Lock held for all of them.
Window* desktop();
// The window behind a handle; null (and windows of ended threads swept away) when none.
Window* find_window(HWND handle);
Window* create_window_record(const ClassRef& window_class, Window* parent, Window* owner);
// Removes a window and its descendants from the tree and the table, without messages.
void discard_window(Window* window);
// Windows whose owning thread has ended are discarded, as the platform does.
void sweep_ended_threads();
// Every window in the table, in creation order.
std::vector<Window*> all_windows();

bool is_top_level(const Window* window);
// The top-level window that contains `window` (itself when it is top-level).
Window* top_level_of(Window* window);
bool is_visible(const Window* window);  // it and all its ancestors have WS_VISIBLE
// Screen position of the window's top left and of its client area's top left.
POINT window_origin(const Window* window);
RECT client_rect_in_window(const Window* window);  // client area in window coordinates
POINT client_origin(const Window* window);

// Classes.
ClassRef find_class(const std::u16string& name, DWORD process_id);  // own first, then system
ClassRef find_class_by_name_or_atom(LPCWSTR name, DWORD process_id);
void register_system_class(const WNDCLASSW& info);
// Registers the classes of the system (desktop, dialog, standard controls) once.
void register_builtin_classes();

// Painting owed when windows uncover each other. Lock held.
// `area` (screen coordinates) of `window` and its visible descendants is to be painted again.
void invalidate_screen_area(Window* window, const RECT& area);
// What `window` covers (its screen rectangle, or `area`) shows again in the visible windows
// below it among its siblings and in its parent: they are invalidated there.
void uncover_below(Window* window);
void uncover_below(Window* window, const RECT& area);

// Draws the window's standard scroll bars in its non-client area (nothing without one). Lock
// not held.
void paint_standard_bars(HWND hwnd);

std::u16string to_string(LPCWSTR text);  // null gives empty
bool same_text_ignoring_case(const std::u16string& a, const std::u16string& b);

}  // namespace host::gwes
