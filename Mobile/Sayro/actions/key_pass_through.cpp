// The key pass-through: waits until the keys that started the command are released, then a
// thread of its own sends the modifiers, the key and the modifiers' releases with keybd_event.
// Every key the reader sends carries a marker in its scan field unless it is sent raw, so that
// the message monitor never takes it for a hot key. Also the operation log and the hot-key
// mode help.
#include <stdlib.h>
#include <string.h>

#include "action_executor.h"
#include "qvl_pro_s.h"
#include "qvlwinhk.h"
#include "reader_dispatch.h"
#include "reader_links.h"
#include "thread_wrapper.h"
#include "utterance.h"
#include "virtual_key_map.h"

namespace {

struct MODIFIER_ROW {
  BYTE virtual_key;
  BYTE scan_code;
  bool extended;
};
// One row per modifier bit: left and right Ctrl, left and right Shift, left and right Alt.
constexpr MODIFIER_ROW modifier_table[] = {
    {0xA2, 0x1D, false}, {0xA3, 0x1D, true}, {0xA0, 0x2A, false},
    {0xA1, 0x36, false}, {0x12, 0x38, false}, {0x12, 0x38, true},
};
constexpr DWORD MODIFIER_BITS = sizeof modifier_table / sizeof modifier_table[0];
constexpr DWORD SCAN_PRINT_SCREEN = 183;
constexpr DWORD SCAN_LEFT_WINDOWS = 219;
constexpr DWORD EXTENDED_SCAN_BASE = 0x80;

// The 12-byte record the thread owns and frees.
struct PASS_KEY_RECORD {
  DWORD scan_code;
  DWORD modifiers;
  DWORD raw;
};
static_assert(sizeof(PASS_KEY_RECORD) == 12);

void release_pump(DWORD) { pump_messages(); }

void send_modifiers(DWORD modifiers, DWORD up_flag) {
  for (DWORD bit = 0; bit < MODIFIER_BITS; ++bit) {
    if ((modifiers & (1u << bit)) == 0) continue;
    const MODIFIER_ROW& row = modifier_table[bit];
    DWORD flags = up_flag | (row.extended ? KEYEVENTF_EXTENDEDKEY : 0);
    keybd_event(row.virtual_key, row.scan_code, flags, 0);
    Sleep(0);
  }
}

BYTE virtual_key_of_scan(DWORD scan_code) {
  if (scan_code == SCAN_PRINT_SCREEN) return VK_SNAPSHOT;
  if (scan_code == SCAN_LEFT_WINDOWS) return VK_LWIN;
  UINT code = scan_code >= EXTENDED_SCAN_BASE ? 0xE000 + (scan_code - EXTENDED_SCAN_BASE) : scan_code;
  return static_cast<BYTE>(MapVirtualKeyFallback(code, 1));
}

// The marker the monitor knows the key by: poked keys have their own, keypad keys theirs.
BYTE injected_marker(BYTE virtual_key) {
  if (poked_scan_from_vkey(virtual_key) != 0) return INJECTED_POKED_KEY_MARKER;
  bool keypad = (virtual_key >= VK_NUMPAD0 && virtual_key <= VK_NUMPAD9) || virtual_key == VK_ADD;
  if (keypad) return INJECTED_KEYPAD_MARKER;
  return INJECTED_KEY_MARKER;
}

DWORD WINAPI pass_key_thread(void* parameter) {
  PASS_KEY_RECORD record = *static_cast<PASS_KEY_RECORD*>(parameter);
  free(parameter);
  send_modifiers(record.modifiers, 0);
  BYTE virtual_key = virtual_key_of_scan(record.scan_code);
  BYTE scan_field = record.raw ? static_cast<BYTE>(record.scan_code) : injected_marker(virtual_key);
  keybd_event(virtual_key, scan_field, 0, 0);
  keybd_event(virtual_key, scan_field, KEYEVENTF_KEYUP, 0);
  send_modifiers(record.modifiers, KEYEVENTF_KEYUP);
  return 0;
}

bool write_line(HANDLE file, const WCHAR* text) {
  int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return false;
  char* bytes = static_cast<char*>(malloc(static_cast<size_t>(length) + 2));
  if (bytes == nullptr) return false;
  WideCharToMultiByte(CP_ACP, 0, text, -1, bytes, length, nullptr, nullptr);
  // The terminator's place takes CR, then LF.
  bytes[length - 1] = '\r';
  bytes[length] = '\n';
  DWORD written = 0;
  BOOL done = WriteFile(file, bytes, static_cast<DWORD>(length) + 1, &written, nullptr);
  free(bytes);
  return done != FALSE;
}

}  // namespace

void pass_key_through(DWORD scan_code, DWORD modifiers, int raw) {
  if (scan_code >= SCAN_CODES_SENT) return;
  BOOL with_modifiers = !(raw && modifiers == 0);
  if (!keypress_release(release_pump, KEY_RELEASE_HOLD_MS, with_modifiers)) return;
  auto* record = static_cast<PASS_KEY_RECORD*>(malloc(sizeof(PASS_KEY_RECORD)));
  if (record == nullptr) return;
  *record = {scan_code, modifiers, raw ? 1u : 0u};
  DWORD thread_id = 0;
  HANDLE thread = create_thread(pass_key_thread, &thread_id, record);
  if (thread == nullptr) {
    free(record);
    return;
  }
  CloseHandle(thread);
}

void append_operation_log(const WCHAR* text) {
  HANDLE file = CreateFileW(u"\\operation.log", GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    file = CreateFileW(u"\\operation.log", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  SetFilePointer(file, 0, nullptr, FILE_END);
  write_line(file, text);
  CloseHandle(file);
}

int say_hotkey_mode_help(UString* utterance) {
  DWORD mode = reader_command_links.hotkey_mode();
  if (mode >= HOTKEY_MODES_WITH_HELP) return 0;
  const WCHAR* help = qvlpro_GetPromptW(PROMPT_HOTKEY_MODE_HELP + static_cast<int>(mode));
  if (help == nullptr || *help == 0) return 0;
  utterance->add_text(help, 0);
  return 1;
}
