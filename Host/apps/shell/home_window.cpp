#include "home_window.h"

#include "home_plugins.h"
#include "screen_window.h"
#include "task_list.h"

namespace shell {
namespace {

constexpr int line_height = 20;
constexpr int title_bottom = 32;  // the plug-ins stack from here

// The home window's plug-ins (one home window a shell). They are let go while their libraries
// are loaded: when the home window is destroyed, or as the shell ends. A plain pointer, so that
// nothing of a shell ended without its close-down (a restart) runs later: its module's
// destructors would call plug-ins whose library has left memory.
HomePlugins* plugins = nullptr;

void draw_line(HDC dc, int y, int width, LPCWSTR text) {
  RECT line{10, y, width - 10, y + line_height};
  DrawTextW(dc, text, -1, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void paint_home(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  HBRUSH background = CreateSolidBrush(RGB(0, 48, 96));
  FillRect(dc, &client, background);
  DeleteObject(background);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  draw_line(dc, 8, client.right, u"Home");
  int list_top = 40;
  if (plugins && !plugins->empty()) {
    plugins->paint(dc, client.right);
    list_top = plugins->bottom() + 8;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
  }
  draw_line(dc, list_top, client.right, u"Running applications:");
  int y = list_top + line_height;
  std::vector<Task> tasks = running_tasks(GetCurrentProcessId());
  if (tasks.empty()) draw_line(dc, y, client.right, u"  none");
  for (const Task& task : tasks) {
    std::u16string line = u"  " + task.title;
    draw_line(dc, y, client.right, line.c_str());
    y += line_height;
  }
  EndPaint(window, &paint);
}

// The home key (the keypad's home is the Windows key) is the shell's hot key.
constexpr int home_hot_key_id = 1;

LRESULT CALLBACK home_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paint_home(window);
      return 0;
    case WM_HOTKEY:
      // The home key: the home screen comes to the front, above every application.
      if (wParam == home_hot_key_id) {
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(window);
      }
      return 0;
    case WM_KEYDOWN:
      if (plugins && plugins->on_key(static_cast<UINT>(wParam))) return 0;
      break;
    case WM_TIMER:
      if (plugins && plugins->on_timer(wParam)) return 0;
      break;
    case WM_SETTINGCHANGE:
      // The scheme may have changed: its plug-ins are made again and reset.
      if (plugins) plugins->load(title_bottom, true);
      return 0;
    case WM_SIZE:
      if (plugins) plugins->on_screen_change();
      break;
    case WM_ACTIVATE:
      // Coming back to the front: the running applications may have changed, and the keys
      // come to the home screen again (the default handling gives it the focus).
      if (LOWORD(wParam) != WA_INACTIVE) InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_DESTROY:
      release_home_plugins();
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND create_home_window(HINSTANCE instance) {
  HWND window = create_screen_window(instance, home_window_class, u"Home", home_procedure);
  if (window == nullptr) return nullptr;
  RegisterHotKey(window, home_hot_key_id, 0, VK_LWIN);
  release_home_plugins();
  plugins = new HomePlugins(window);
  plugins->load(title_bottom, false);
  SetForegroundWindow(window);
  UpdateWindow(window);
  return window;
}

void release_home_plugins() {
  delete plugins;  // each keeps its state for the next start
  plugins = nullptr;
}

}  // namespace shell
