// The window table, the desktop, the tree's geometry and the sweep of ended threads.
#include "gwes/internal/queue.h"
#include "gwes/internal/system_settings.h"
#include "gwes/internal/window_events.h"

#include <algorithm>
#include <map>
#include <set>

namespace host::gwes {
namespace {

struct WindowTable {
  std::map<uintptr_t, std::unique_ptr<Window>> windows;  // by handle, in creation order
  std::vector<ThreadRef> window_threads;  // threads that own windows
  // Per owning thread, the handles of its windows with an update pending, in handle order:
  // a message retrieval looks for paint here rather than walking every window.
  std::map<const Thread*, std::set<uintptr_t>> pending_paint;
  uintptr_t next_handle = 0x00010040;
  Window* desktop = nullptr;
  // The kernel's count of finished threads at the last sweep: only a thread that finished
  // since can have left windows. Due at once when a finished thread's record gets a window.
  uint32_t finished_at_last_sweep = 0;
  bool sweep_due = false;
};

WindowTable& table() {
  static auto* t = new WindowTable;
  return *t;
}

HWND allocate_handle() {
  WindowTable& t = table();
  while (t.windows.count(t.next_handle) != 0) t.next_handle += 4;
  uintptr_t value = t.next_handle;
  t.next_handle += 4;
  if (t.next_handle >= 0x7FFF0000) t.next_handle = 0x00010040;
  return reinterpret_cast<HWND>(value);
}

void unlink(Window* window) {
  if (window->parent == nullptr) return;
  auto& siblings = window->parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  window->parent = nullptr;
}

}  // namespace

Window* desktop() {
  WindowTable& t = table();
  if (t.desktop != nullptr) return t.desktop;
  auto window = std::make_unique<Window>();
  window->handle = allocate_handle();
  window->window_class = find_class(u"#32769", 0);
  window->process_id = first_process()->id;
  window->style = WS_VISIBLE | WS_CLIPCHILDREN;
  window->rect = screen_rect();
  t.desktop = window.get();
  t.windows.emplace(reinterpret_cast<uintptr_t>(window->handle), std::move(window));
  return t.desktop;
}

void sweep_ended_threads() {
  WindowTable& t = table();
  uint32_t finished = finished_thread_count();
  if (finished == t.finished_at_last_sweep && !t.sweep_due) return;
  t.finished_at_last_sweep = finished;
  t.sweep_due = false;
  auto& threads = t.window_threads;
  std::vector<ThreadRef> ended;
  for (auto& thread : threads)
    if (thread->finished) ended.push_back(thread);
  if (ended.empty()) return;
  // Off the list first: discarding a window looks windows up, which sweeps again.
  for (auto& thread : ended) threads.erase(std::remove(threads.begin(), threads.end(), thread), threads.end());
  for (auto& thread : ended) {
    std::vector<HWND> handles;
    for (Window* window : all_windows())
      if (window->thread == thread) handles.push_back(window->handle);
    for (HWND handle : handles) {
      auto found = table().windows.find(reinterpret_cast<uintptr_t>(handle));
      if (found != table().windows.end()) discard_window(found->second.get());
    }
  }
}

Window* find_window(HWND handle) {
  sweep_ended_threads();
  if (handle == nullptr) return nullptr;
  auto& windows = table().windows;
  auto found = windows.find(reinterpret_cast<uintptr_t>(handle));
  if (found == windows.end()) return nullptr;
  return found->second.get();
}

std::vector<Window*> all_windows() {
  std::vector<Window*> result;
  for (auto& [value, window] : table().windows) result.push_back(window.get());
  return result;
}

Window* first_window_needing_paint(const Thread& owner, const MessageFilter& filter) {
  WindowTable& t = table();
  auto pending = t.pending_paint.find(&owner);
  if (pending == t.pending_paint.end()) return nullptr;
  for (uintptr_t value : pending->second) {
    Window* window = t.windows.at(value).get();
    if (is_visible(window) && filter.accepts(window->handle, WM_PAINT)) return window;
  }
  return nullptr;
}

void set_update_pending(Window* window, bool pending) {
  window->has_update = pending;
  WindowTable& t = table();
  uintptr_t value = reinterpret_cast<uintptr_t>(window->handle);
  if (pending) {
    t.pending_paint[window->thread.get()].insert(value);
    return;
  }
  auto found = t.pending_paint.find(window->thread.get());
  if (found == t.pending_paint.end()) return;
  found->second.erase(value);
  if (found->second.empty()) t.pending_paint.erase(found);
}

Window* create_window_record(const ClassRef& window_class, Window* parent, Window* owner) {
  Thread& thread = Thread::current();
  auto window = std::make_unique<Window>();
  window->handle = allocate_handle();
  window->window_class = window_class;
  window->proc = window_class->info.lpfnWndProc;
  window->thread = std::static_pointer_cast<Thread>(thread.shared_from_this());
  window->thread_id = thread.id;
  window->process_id = thread.process->id;
  window->parent = parent;
  window->owner = owner;
  window->extra.assign(std::max(0, window_class->info.cbWndExtra), 0);
  ++window_class->window_count;
  // A new top-level window goes on top; a new child below its siblings, so that children
  // follow in creation order (the order dialogs and their readers walk).
  if (parent == desktop())
    parent->children.insert(parent->children.begin(), window.get());
  else
    parent->children.push_back(window.get());
  auto& threads = table().window_threads;
  if (std::find(threads.begin(), threads.end(), window->thread) == threads.end())
    threads.push_back(window->thread);
  if (window->thread->finished) table().sweep_due = true;
  Window* raw = window.get();
  table().windows.emplace(reinterpret_cast<uintptr_t>(raw->handle), std::move(window));
  return raw;
}

void discard_window(Window* window) {
  while (!window->children.empty()) discard_window(window->children.front());
  for (auto& [value, other] : table().windows)
    if (other->owner == window) other->owner = nullptr;
  unlink(window);
  forget_window(window);
  set_update_pending(window, false);
  if (window->window_class) --window->window_class->window_count;
  table().windows.erase(reinterpret_cast<uintptr_t>(window->handle));
}

bool is_top_level(const Window* window) { return window->parent == desktop(); }

Window* top_level_of(Window* window) {
  while (window != nullptr && window->parent != nullptr && !is_top_level(window))
    window = window->parent;
  return window;
}

bool is_visible(const Window* window) {
  for (; window != nullptr; window = window->parent)
    if ((window->style & WS_VISIBLE) == 0) return false;
  return true;
}

POINT window_origin(const Window* window) {
  if (window->parent == nullptr) return {window->rect.left, window->rect.top};
  POINT base = client_origin(window->parent);
  return {base.x + window->rect.left, base.y + window->rect.top};
}

// The platform's standard non-client layout: border, caption, client edge, scroll bars.
RECT client_rect_in_window(const Window* window) {
  RECT r{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  DWORD style = window->style;
  DWORD ex = window->ex_style;
  int bx = 0, by = 0;
  if (style & WS_THICKFRAME) {
    bx = metric(SM_CXFRAME);
    by = metric(SM_CYFRAME);
  } else if ((style & WS_CAPTION) == WS_CAPTION || (ex & WS_EX_DLGMODALFRAME)) {
    bx = metric(SM_CXDLGFRAME);
    by = metric(SM_CYDLGFRAME);
  } else if ((style & WS_BORDER) || (ex & WS_EX_STATICEDGE)) {
    bx = metric(SM_CXBORDER);
    by = metric(SM_CYBORDER);
  }
  r.left += bx;
  r.right -= bx;
  r.top += by;
  r.bottom -= by;
  if ((style & WS_CAPTION) == WS_CAPTION) r.top += metric(SM_CYCAPTION);
  if (ex & WS_EX_CLIENTEDGE) {
    r.left += metric(SM_CXEDGE);
    r.right -= metric(SM_CXEDGE);
    r.top += metric(SM_CYEDGE);
    r.bottom -= metric(SM_CYEDGE);
  }
  if (style & WS_VSCROLL) {
    if (ex & WS_EX_LEFTSCROLLBAR)
      r.left += metric(SM_CXVSCROLL);
    else
      r.right -= metric(SM_CXVSCROLL);
  }
  if (style & WS_HSCROLL) r.bottom -= metric(SM_CYHSCROLL);
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

POINT client_origin(const Window* window) {
  POINT origin = window_origin(window);
  RECT client = client_rect_in_window(window);
  return {origin.x + client.left, origin.y + client.top};
}

std::u16string to_string(LPCWSTR text) {
  if (text == nullptr) return {};
  const char16_t* end = text;
  while (*end) ++end;
  return std::u16string(text, end);
}

bool same_text_ignoring_case(const std::u16string& a, const std::u16string& b) {
  auto fold = [](char16_t c) -> char16_t { return (c >= u'A' && c <= u'Z') ? c + 32 : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

}  // namespace host::gwes
