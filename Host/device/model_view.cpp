#include "model_view.h"

#include <host/graphics_process.h>
#include <pkfuncs.h>

#include "characters.h"
#include "colour_conversion.h"
#include "container.h"
#include "content_operations.h"
#include "model_buffers.h"
#include "model_link.h"
#include "model_object.h"
#include "model_root.h"
#include "osm_handler.h"
#include "solid.h"

namespace phone {
namespace {

constexpr DWORD program_limit_ms = 20000;
constexpr int most_fetches = 64;
constexpr WCHAR detect_class[] = u"PhoneModelView";

struct ViewState {
  HANDLE graphics = nullptr;
  HMODULE interceptor = nullptr;
  HWND window = nullptr;
  bool open = false;
};

ViewState& view() {
  static ViewState state;
  return state;
}

DWORD run_in_graphics_process(void* function, void* argument) {
  CALLBACKINFO info{view().graphics, reinterpret_cast<FARPROC>(function), argument};
  return PerformCallBack4(&info, nullptr, nullptr, nullptr);
}

// The installer records the display driver's table and the engine's callbacks.
bool run_installer() {
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(u"\\Windows\\Qvlwminst.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      nullptr, &info))
    return false;
  bool ended = WaitForSingleObject(info.hProcess, program_limit_ms) == WAIT_OBJECT_0;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return ended;
}

HWND make_detect_window() {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.lpszClassName = detect_class;
  RegisterClassW(&window_class);
  return CreateWindowExW(0, detect_class, u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

// Fetches and applies until the interceptor has nothing more, then arms the poll again.
void catch_up() {
  for (int fetches = 0; fetches < most_fetches; ++fetches) {
    WaitForSingleObject(nt_osm_thread_lock, INFINITE);
    get_osm_messages(0, GetCurrentThread());
    bool any = osm_struct->records_pending != 0;
    handle_osm_messages(0, nullptr, nullptr);
    bool more = osm_fetch_buffer->more != 0;
    ReleaseSemaphore(nt_osm_thread_lock, 1, nullptr);
    if (!any && !more) break;
  }
  MSG message;
  while (PeekMessageW(&message, view().window, WM_OSM_RECORDS, WM_OSM_RECORDS, PM_REMOVE)) {
  }
  osm_struct->poll_armed = 1;
}

// The colour of the filled area under a point of the display, or -1.
long colour_under(int x, int y) {
  ObjectList& objects = display->objects;
  for (Object* object = objects.Locate_object_inside(x, y); object != nullptr;
       object = objects.Locate_object_inside(x, y, object))
    if (object->kind() == OBJECT_KIND_SOLID) return static_cast<long>(static_cast<Solid*>(object)->colour);
  return -1;
}

bool is_highlight_colour(long colour) {
  COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  return colour >= 0 && (static_cast<DWORD>(colour) & 0xF8F8F8) == (convert_colour(highlight) & 0xF8F8F8);
}

// One row's characters as text; a gap wider than a character becomes a space.
std::string row_text(const Character* first) {
  std::string text;
  int last_end = first->left;
  for (const Character* c = first; c != nullptr; c = c->next) {
    if (!text.empty() && c->left > last_end + c->advance) text += ' ';
    text += c->code < 0x80 ? static_cast<char>(c->code) : '?';
    last_end = c->left + c->advance;
  }
  return text;
}

}  // namespace

std::string start_model_view() {
  ViewState& state = view();
  if (!run_installer()) return "the interceptor's installer did not run";
  state.graphics = OpenProcess(PROCESS_ALL_ACCESS, FALSE, host::graphics_process_id());
  if (state.graphics == nullptr) return "no graphics process";
  static const char16_t path[] = u"\\Windows\\QvlwmvidV2.dll";
  state.interceptor = reinterpret_cast<HMODULE>(
      run_in_graphics_process(reinterpret_cast<void*>(&LoadLibraryW), const_cast<char16_t*>(path)));
  if (state.interceptor == nullptr) return "the display interceptor did not load";
  if (osm_init_buffers(nullptr, nullptr, nullptr, 0) != 0) return "the model's buffers were not made";
  osm_init(0, 0, 0);
  state.window = make_detect_window();
  osm_version version{};
  int opened = osm_nt_initilise(0, state.window, &version);
  if (opened != OSM_LINK_OPEN) return "the model's link did not open (code " + std::to_string(opened) + ")";
  state.open = true;
  return {};
}

void stop_model_view() {
  ViewState& state = view();
  if (state.open) {
    osm_close();
    osm_close_buffers();
  }
  if (state.window != nullptr) DestroyWindow(state.window);
  if (state.interceptor != nullptr) run_in_graphics_process(reinterpret_cast<void*>(&FreeLibrary), state.interceptor);
  if (state.graphics != nullptr) CloseHandle(state.graphics);
  state = ViewState{};
}

std::vector<std::string> model_lines() {
  std::vector<std::string> lines;
  if (!view().open) return lines;
  catch_up();
  if (display == nullptr) return lines;
  flush_pending_fills(display);
  const CharacterList& list = display->characters;
  for (int row = 0; row <= list.height; ++row) {
    const Character* first = list.rows[row];
    if (first == nullptr) continue;
    bool lit = is_highlight_colour(colour_under(first->left + 1, row - 2));
    lines.push_back((lit ? "> " : "  ") + row_text(first));
  }
  return lines;
}

}  // namespace phone
