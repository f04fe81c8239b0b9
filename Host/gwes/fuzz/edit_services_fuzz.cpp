// libFuzzer target of the host's editing services: an edit control made from the input's first
// byte (its styles and the text it starts with, from the phone's own fields) is driven by the
// operations the rest of the input names, as a user and a program edit it: typed characters,
// cursor and delete keys, selections, replacements, whole new texts, undo, the line queries,
// positions, scrolling, painting, focus, a limit, and the clipboard's copy and paste with
// blocks of any content. After each operation the control must hold together: its text and
// selection agree, a line copied never runs past the buffer, undo twice gives the text back, a
// read-only or number field takes no text it must refuse, typing stays within the limit.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
//
// Input: the form byte (bits 0-5: multi-line, password, upper case, lower case, digits only,
// read-only; bits 6-7: the starting text), then operations, each an opening byte and its
// arguments (a missing byte reads as 0).
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <windows.h>

#include <host/clipboard_switches.h>
#include <host/graphics_process.h>
#include <host/registry_store.h>

#include <string>
#include <vector>

#include "../../../tools/fuzz/seed_files.h"
#include "gwes/internal/controls.h"
#include "testing/device_root_fixture.h"

namespace {

constexpr size_t most_operations = 256;
constexpr size_t most_text = 64;  // characters of one text argument

// The texts the phone's fields start with: empty, the message editor's draft, its recipient,
// and a form field of the browser.
const char16_t* const starting_texts[] = {u"", u"See you at eight.\r\nBring the map.", u"Anna Berger",
                                          u"http://three/"};

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  int16_t word() {
    uint16_t low = byte();
    return static_cast<int16_t>(low | (byte() << 8));
  }
  // A length byte and that many characters: a byte below 0xFF is the character, 0xFF opens a
  // UTF-16 unit of the next two bytes (any unit, lone surrogates and 0 among them).
  std::u16string text() {
    size_t length = byte() % (most_text + 1);
    std::u16string text;
    for (size_t i = 0; i < length && more(); ++i) {
      uint8_t c = byte();
      text.push_back(c == 0xFF ? static_cast<char16_t>(static_cast<uint16_t>(word())) : c);
    }
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

std::u16string window_text(HWND edit) {
  int length = GetWindowTextLengthW(edit);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  int copied = GetWindowTextW(edit, text.data(), length + 1);
  if (copied != length) __builtin_trap();
  text.resize(static_cast<size_t>(copied));
  return text;
}

// The control's text and selection agree, and its lines cover the text.
void check_whole(HWND edit, bool multiline) {
  std::u16string text = window_text(edit);
  LONG size = static_cast<LONG>(text.size());
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (start > end || static_cast<LONG>(end) > size) __builtin_trap();
  LRESULT lines = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
  if (lines < 1 || (!multiline && lines != 1)) __builtin_trap();
  LRESULT last = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(lines - 1), 0);
  if (last < 0 || last > size) __builtin_trap();
  if (SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(lines), 0) != -1) __builtin_trap();
}

// A line copied into a buffer of `room` characters, the first word of the buffer giving it.
void get_line(HWND edit, int line, WORD room) {
  std::vector<WCHAR> buffer(static_cast<size_t>(room) + 2, u'\xBEEF');
  buffer[0] = room;
  LRESULT copied = SendMessageW(edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer.data()));
  if (copied < 0 || copied > room) __builtin_trap();
  if (buffer[static_cast<size_t>(room) + 1] != u'\xBEEF' || (room > 0 && buffer[room] != u'\xBEEF')) __builtin_trap();
}

// The selection's text to the clipboard, as a program's Copy does.
void copy_selection(HWND edit) {
  std::u16string text = window_text(edit);
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  std::u16string part = text.substr(start, end - start);
  if (!OpenClipboard(edit)) return;
  EmptyClipboard();
  HLOCAL block = LocalAlloc(LMEM_FIXED, (part.size() + 1) * sizeof(WCHAR));
  if (block != nullptr) {
    memcpy(block, part.c_str(), (part.size() + 1) * sizeof(WCHAR));
    if (SetClipboardData(CF_UNICODETEXT, block) == nullptr) LocalFree(block);
  }
  CloseClipboard();
}

// Any bytes as a clipboard block of a format: a program may hand over text without its end.
void hand_over(HWND edit, UINT format, const std::u16string& content, bool empty_first) {
  if (!OpenClipboard(edit)) return;
  if (empty_first) EmptyClipboard();
  HLOCAL block = LocalAlloc(LMEM_FIXED, content.size() * sizeof(WCHAR) + 1);
  if (block != nullptr) {
    memcpy(block, content.data(), content.size() * sizeof(WCHAR));
    static_cast<char*>(block)[content.size() * sizeof(WCHAR)] = 0;
    if (SetClipboardData(format, block) == nullptr) LocalFree(block);
  }
  CloseClipboard();
}

// The clipboard's text replaces the selection, as a program's Paste does: the block is read
// no further than its size, up to its first end.
void paste(HWND edit) {
  if (!OpenClipboard(edit)) return;
  HANDLE block = GetClipboardData(CF_UNICODETEXT);
  std::u16string text;
  if (block != nullptr) {
    size_t units = LocalSize(block) / sizeof(WCHAR);
    const auto* chars = static_cast<const char16_t*>(block);
    for (size_t i = 0; i < units && chars[i] != 0; ++i) text.push_back(chars[i]);
  }
  CloseClipboard();
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

const WPARAM keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_DELETE, VK_ESCAPE, VK_RETURN, VK_TAB};

LRESULT CALLBACK parent_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The same edit procedure as the phone's "edit" class, compiled here with the fuzzer's
// instrumentation, under a class of its own.
bool register_classes() {
  WNDCLASSW parent{};
  parent.lpfnWndProc = parent_proc;
  parent.lpszClassName = u"EditFuzzParent";
  WNDCLASSW edit{};
  edit.lpfnWndProc = host::gwes::edit_control_proc;
  edit.cbWndExtra = host::gwes::control_extra_bytes;
  edit.style = CS_PARENTDC;
  edit.lpszClassName = u"EditFuzzEdit";
  return RegisterClassW(&parent) != 0 && RegisterClassW(&edit) != 0;
}

// Seeds from the phone's own use of its fields: the message editor's draft moved through and
// typed into, its PIN field, the browser's address field copied and pasted with undo, a long
// note scrolled and asked for its lines and positions, a field at its limit, and a block
// without its end on the clipboard.
std::vector<uint8_t> bytes(std::initializer_list<int> values) { return {values.begin(), values.end()}; }

void write_seeds() {
  fuzz_seeds::write_when_asked({
      {"messages_draft", bytes({0x41, 17, 1, 1, 0, 1, 0, 1, 1, 1, 1, 0, 2, '2', '7', 1, 2, 1, 3, 1, 3,
                                6, 1, 0, 40, 7, 0xFF, 0xFF, 11})},
      {"pin_field", bytes({0x12, 17, 0, 3, '4', '2', '7', 0, 1, 'x', 1, 7, 11, 6, 0, 0, 8})},
      {"browser_address", bytes({0xC0, 17, 2, 0, 0, 0xFF, 0xFF, 13, 2, 7, 0, 7, 0, 14, 5, 5, 3, 4, 'p', 'a',
                                 'g', 'e', 5, 14, 11})},
      {"long_note", bytes({0x01, 4, 40, 'o', 'n', 'e', 13, 10, 't', 'w', 'o', 13, 10, 't', 'h', 'r', 'e', 'e',
                           13, 10, 'f', 'o', 'u', 'r', 13, 10, 'f', 'i', 'v', 'e', 13, 10, 's', 'i', 'x', 13, 10,
                           's', 'e', 'v', 'e', 'n', 13, 10, 'x', 17, 10, 3, 0, 9, 2, 0, 20, 0, 30, 0, 6, 4,
                           0, 12, 7, 5, 0, 1, 1, 11, 10, 0xFD, 0xFF})},
      {"limit", bytes({0x01, 4, 9, 'a', 'b', 13, 10, 'c', 'd', 'e', 13, 10, 2, 4, 0, 0xFF, 0xFF, 8, 6, 0, 3, 3,
                       'x', 'y', 'z', 0, 4, 'a', 'b', 'c', 'd'})},
      {"clipboard_block", bytes({0x40, 15, 13, 3, 'e', 0xFF, 0xE9, 0x00, 0xFF, 0x00, 0xD8, 14, 16, 14, 15, 1, 0,
                                 'a', 14, 5, 5})},
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  write_seeds();
  // The phone's display draws the control, as on the phone.
  static auto* root = new host::testing::TemporaryDeviceRoot("edit_services_fuzz");
  root->install("host_display.dll");
  host::registry_reset();
  host::registry_seed("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n\"Display\"=\"host_display.dll\"\n");
  if (!host::start_graphics_process() || !register_classes()) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Input input(data, size);
  uint8_t form = input.byte();
  bool multiline = (form & 0x01) != 0;
  DWORD style = WS_CHILD | WS_VISIBLE | (multiline ? ES_MULTILINE : ES_AUTOHSCROLL) | ((form & 0x02) ? ES_PASSWORD : 0) |
                ((form & 0x04) ? ES_UPPERCASE : 0) | ((form & 0x08) ? ES_LOWERCASE : 0) |
                ((form & 0x10) ? ES_NUMBER : 0) | ((form & 0x20) ? ES_READONLY : 0);
  HWND parent = CreateWindowExW(0, u"EditFuzzParent", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
  HWND edit = CreateWindowExW(0, u"EditFuzzEdit", starting_texts[form >> 6], style, 4, 30, 200, 60, parent,
                              reinterpret_cast<HMENU>(201), nullptr, nullptr);
  if (parent == nullptr || edit == nullptr) __builtin_trap();
  bool read_only = (form & 0x20) != 0;
  LONG limit = 30000;
  for (size_t done = 0; done < most_operations && input.more(); ++done) {
    std::u16string before = window_text(edit);
    switch (input.byte() % 19) {
      case 0: {  // typed characters
        std::u16string typed = input.text();
        for (char16_t c : typed) SendMessageW(edit, WM_CHAR, c, 1);
        std::u16string after = window_text(edit);
        if (read_only && after != before) __builtin_trap();
        if (static_cast<LONG>(before.size()) <= limit && static_cast<LONG>(after.size()) > limit) __builtin_trap();
        if (form & 0x10)
          for (char16_t c : after)
            if (before.find(c) == std::u16string::npos && (c < u'0' || c > u'9') && c != u'\r' && c != u'\n')
              __builtin_trap();
        break;
      }
      case 1: SendMessageW(edit, WM_KEYDOWN, keys[input.byte() % (sizeof(keys) / sizeof(keys[0]))], 1); break;
      case 2: {
        int16_t from = input.word();
        int16_t to = input.word();
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(static_cast<int>(from)), to);
        break;
      }
      case 3: {
        std::u16string text = input.text();
        SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        if (static_cast<LONG>(before.size()) <= limit && static_cast<LONG>(window_text(edit).size()) > limit)
          __builtin_trap();
        break;
      }
      case 4: {
        std::u16string text = input.text();
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (SendMessageW(edit, EM_CANUNDO, 0, 0) || SendMessageW(edit, EM_GETMODIFY, 0, 0)) __builtin_trap();
        break;
      }
      case 5:
        if (SendMessageW(edit, EM_UNDO, 0, 0) && SendMessageW(edit, EM_UNDO, 0, 0) && window_text(edit) != before)
          __builtin_trap();
        break;
      case 6: {
        int line = input.word();
        get_line(edit, line, input.byte());
        break;
      }
      case 7: {
        WPARAM index = static_cast<WPARAM>(static_cast<int>(input.word()));
        LRESULT start = SendMessageW(edit, EM_LINEINDEX, index, 0);
        if (start < -1 || start > static_cast<LONG>(before.size())) __builtin_trap();
        SendMessageW(edit, EM_LINELENGTH, index, 0);
        SendMessageW(edit, EM_LINEFROMCHAR, index, 0);
        break;
      }
      case 8: {
        limit = static_cast<uint16_t>(input.word());
        SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
        if (limit == 0) limit = 0x7FFFFFFE;
        break;
      }
      case 9: {
        SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(static_cast<int>(input.word())), 0);
        int16_t x = input.word();
        int16_t y = input.word();
        LRESULT at = SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(x, y));
        if (LOWORD(at) > before.size()) __builtin_trap();
        break;
      }
      case 10:
        SendMessageW(edit, EM_LINESCROLL, 0, input.word());
        SendMessageW(edit, EM_SCROLLCARET, 0, 0);
        break;
      case 11:
        InvalidateRect(edit, nullptr, TRUE);
        UpdateWindow(edit);
        break;
      case 12:
        read_only = (input.byte() & 1) != 0;
        SendMessageW(edit, EM_SETREADONLY, read_only, 0);
        break;
      case 13: copy_selection(edit); break;
      case 14: paste(edit); break;
      case 15: {
        UINT format = input.byte() % 3 == 0 ? CF_TEXT : CF_UNICODETEXT;
        hand_over(edit, format, input.text(), (input.byte() & 1) != 0);
        break;
      }
      case 16:
        if (OpenClipboard(edit)) {
          EmptyClipboard();
          CloseClipboard();
        }
        break;
      case 17: SetFocus(input.byte() & 1 ? parent : edit); break;
      case 18: SendMessageW(edit, EM_SETPASSWORDCHAR, input.byte() & 1 ? u'*' : 0, 0); break;
    }
    check_whole(edit, multiline);
  }
  DestroyWindow(parent);
  host::reset_clipboard();
  return 0;
}
