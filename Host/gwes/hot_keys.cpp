// Hot keys: a key with its modifiers that a window registered is posted to that window as
// WM_HOTKEY when pressed, instead of reaching the focus window. The shell takes the home key
// this way.
#include "gwes/internal/hot_keys.h"
#include "gwes/internal/keyboard.h"
#include "gwes/internal/messaging.h"

#include <algorithm>
#include <vector>

namespace host::gwes {
namespace {

struct HotKey {
  HWND window;
  int id;
  UINT modifiers;  // MOD_* without MOD_KEYUP
  UINT key;
};

std::vector<HotKey>& hot_keys() {  // lock held
  static auto* keys = new std::vector<HotKey>;
  return *keys;
}

bool is_down(UINT key) { return (async_key_states()[key] & 0x80) != 0; }

// The modifiers held now, leaving out the key itself.
UINT held_modifiers(UINT key) {
  UINT held = 0;
  if (key != VK_MENU && is_down(VK_MENU)) held |= MOD_ALT;
  if (key != VK_CONTROL && is_down(VK_CONTROL)) held |= MOD_CONTROL;
  if (key != VK_SHIFT && is_down(VK_SHIFT)) held |= MOD_SHIFT;
  if (key != VK_LWIN && key != VK_RWIN && (is_down(VK_LWIN) || is_down(VK_RWIN))) held |= MOD_WIN;
  return held;
}

}  // namespace

bool take_hot_key(UINT key, bool up) {
  if (up) return false;
  UINT held = held_modifiers(key);
  auto& keys = hot_keys();
  auto found = std::find_if(keys.begin(), keys.end(),
                            [&](const HotKey& h) { return h.key == key && h.modifiers == held; });
  if (found == keys.end()) return false;
  Window* window = find_window(found->window);
  if (window == nullptr || window->thread == nullptr) return false;
  post_to_thread(*window->thread, make_message(found->window, WM_HOTKEY, static_cast<WPARAM>(found->id),
                                               MAKELPARAM(held, key)));
  return true;
}

void forget_hot_keys_of(HWND window) {
  auto& keys = hot_keys();
  keys.erase(std::remove_if(keys.begin(), keys.end(), [&](const HotKey& h) { return h.window == window; }),
             keys.end());
}

}  // namespace host::gwes

using namespace host;
using namespace host::gwes;

extern "C" {

BOOL WINAPI RegisterHotKey(HWND hWnd, int id, UINT fsModifiers, UINT vk) {
  Thread& self = Thread::current();
  KernelGuard guard(kernel_lock());
  Window* window = find_window(hWnd);
  if (window == nullptr || window->thread.get() != &self) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  UINT modifiers = fsModifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
  auto& keys = hot_keys();
  for (const HotKey& h : keys)
    if (h.key == vk && h.modifiers == modifiers) {
      SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
      return FALSE;
    }
  keys.push_back(HotKey{hWnd, id, modifiers, vk});
  return TRUE;
}

BOOL WINAPI UnregisterHotKey(HWND hWnd, int id) {
  KernelGuard guard(kernel_lock());
  auto& keys = hot_keys();
  auto found = std::find_if(keys.begin(), keys.end(), [&](const HotKey& h) { return h.window == hWnd && h.id == id; });
  if (found == keys.end()) {
    SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
    return FALSE;
  }
  keys.erase(found);
  return TRUE;
}

}  // extern "C"
