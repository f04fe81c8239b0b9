// The low-level keyboard hook: turns the platform's key record into the key code and key state
// of the hook's state machine, and swallows what it says to swallow.
#include <string.h>

#include "hook_state.h"
#include "key_classes.h"

namespace {

constexpr UINT keypad_enter = 0x10D;
constexpr UINT presence_key = 0x86;
constexpr UINT key_after_arrow = 0x84;

// A locked device of one maker reports its side key as 0xED; it means 0xEC.
bool is_locked_quirk_device() {
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\State", 0, 0, &key) != ERROR_SUCCESS)
    return false;
  DWORD lock = 0, size = sizeof lock, type = 0;
  LONG read = RegQueryValueExW(key, u"Lock", nullptr, &type, reinterpret_cast<BYTE*>(&lock), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_DWORD || (lock & 2) == 0) return false;
  const WCHAR* oem = winhook_qvl_systeminfo.oem_info;
  static const WCHAR quirk_oem[] = u"CEDA100";
  return memcmp(oem, quirk_oem, sizeof quirk_oem) == 0;
}

// Left and right modifiers, and the keypad's Enter, told apart by their scan codes.
UINT sided_virtual_key(UINT virtual_key, DWORD scan) {
  switch (virtual_key) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
      if (scan == 0x2A || scan == 0x12) return VK_LSHIFT;
      if (scan == 0x36 || scan == 0x59) return VK_RSHIFT;
      break;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
      if (scan == 0x1D || scan == 0x14) return VK_LCONTROL;
      if (scan == 0xE01D || scan == 0xE014) return VK_RCONTROL;
      break;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
      if (scan == 0x38 || scan == 0x11) return VK_LMENU;
      if (scan == 0xE038 || scan == 0xE011) return VK_RMENU;
      break;
    case VK_RETURN:
      if (scan == 0xE01C || scan == 0xE05A) return keypad_enter;
      break;
  }
  return virtual_key;
}

bool is_reader_marker(DWORD scan) {
  return scan == INJECTED_KEY_MARKER || scan == INJECTED_POKED_KEY_MARKER;
}

// Keys the hook swallows before the state machine sees them.
bool swallowed_before_state(UINT virtual_key, bool up) {
  ProcessState& local = process_state();
  if (virtual_key == presence_key) {
    local.presence_key_down = !up;
    return false;
  }
  if (local.presence_key_down) return true;
  if ((virtual_key == VK_UP || virtual_key == VK_DOWN) && !up) local.swallow_key_84 = true;
  if (virtual_key == key_after_arrow && local.swallow_key_84) {
    if (up) local.swallow_key_84 = false;
    return true;
  }
  return false;
}

LRESULT pass_on(int code, WPARAM message, LPARAM record) {
  const HookState& state = hook_state();
  if (state.call_next != nullptr) return state.call_next(state.hooks[0], code, message, record);
  return CallNextHookEx(state.hooks[0], code, message, record);
}

}  // namespace

extern "C" LRESULT hook_proc(int code, WPARAM message, LPARAM record_address) {
  HookState& state = hook_state();
  auto* record = reinterpret_cast<KBDLLHOOKSTRUCT*>(record_address);
  if (code != HC_ACTION || state.detect_window == nullptr || record == nullptr)
    return pass_on(code, message, record_address);

  UINT virtual_key = record->vkCode & 0xFF;
  if (virtual_key == 0xED && is_locked_quirk_device()) virtual_key = 0xEC;
  bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
  if (!up) state.sit.last_key_down = virtual_key;

  DWORD scan = record->scanCode & 0xFF;
  if (scan != 0 && (record->flags & LLKHF_EXTENDED)) scan |= 0xE000;
  if (scan != 0) {
    virtual_key = sided_virtual_key(virtual_key, scan);
    bool keypad_digit =
        (virtual_key >= VK_NUMPAD0 && virtual_key <= VK_NUMPAD9) || virtual_key == VK_ADD;
    if (scan == INJECTED_KEYPAD_MARKER && keypad_digit) up = false;
  }
  if (!is_reader_marker(scan)) {
    if (virtual_key == keypad_enter) {
      virtual_key = VK_RETURN;
      scan = 0xE000 | (MapVirtualKeyW(VK_RETURN, 0) & 0xFF);
    } else {
      scan = MapVirtualKeyW(virtual_key, 0);
    }
  }

  DWORD key_byte = scan & 0xFF;
  bool extended = (scan & 0xFF00) == 0xE000;
  if (virtual_key >= 0xC1 && virtual_key <= 0xD8) {
    DWORD bit = 1u << (virtual_key - 0xC1);
    DWORD& mask = process_state().application_key_mask;
    mask = up ? (mask & ~bit) : (mask | bit);
    key_byte = virtual_key - 0x60;
    extended = true;
  }
  if (virtual_key == presence_key) {
    key_byte = 0xEF;
    extended = true;
  }
  if (swallowed_before_state(virtual_key, up)) return 1;

  if (virtual_key < 0xC6 || virtual_key > 0xD8) {
    LPARAM lParam = 1 | (key_byte << 16) | (extended ? 1 << 24 : 0) |
                    ((record->flags & LLKHF_ALTDOWN) ? 1 << 29 : 0) | (up ? 1u << 31 : 0);
    if (key_state_machine(virtual_key, lParam) != 0) return 1;
  }
  DWORD key_code = key_byte >= 0xF0 ? key_byte : ((key_byte & 0x7F) | (extended ? 0x80 : 0));
  if (key_code >= 0xE1 && key_code <= 0xEF)
    key_code = winhook_qvl_systeminfo.application_keys[key_code - 0xE0] & 0xFF;
  // Keys the reader typed reach the application without the marker.
  if (key_code == INJECTED_KEY_MARKER) record->scanCode = 0;
  return pass_on(code, message, record_address);
}
