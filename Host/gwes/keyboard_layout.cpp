// The keypad's layout: a US layout of scan codes (0xE0 prefix for extended keys), virtual
// keys and characters, behind MapVirtualKeyW and VkKeyScanW. Num Lock is an extended key, as
// the phone's keyboard driver reports it.
#include "gwes/internal/keyboard.h"

namespace host::gwes {
namespace {

struct KeyRow {
  BYTE virtual_key;
  UINT scan_code;
  WCHAR plain;
  WCHAR shifted;
};

constexpr KeyRow layout[] = {
    {VK_ESCAPE, 0x01, 0x1B, 0x1B}, {'1', 0x02, u'1', u'!'}, {'2', 0x03, u'2', u'@'},
    {'3', 0x04, u'3', u'#'}, {'4', 0x05, u'4', u'$'}, {'5', 0x06, u'5', u'%'},
    {'6', 0x07, u'6', u'^'}, {'7', 0x08, u'7', u'&'}, {'8', 0x09, u'8', u'*'},
    {'9', 0x0A, u'9', u'('}, {'0', 0x0B, u'0', u')'}, {VK_OEM_MINUS, 0x0C, u'-', u'_'},
    {VK_OEM_PLUS, 0x0D, u'=', u'+'}, {VK_BACK, 0x0E, 0x08, 0x08}, {VK_TAB, 0x0F, 0x09, 0x09},
    {'Q', 0x10, u'q', u'Q'}, {'W', 0x11, u'w', u'W'}, {'E', 0x12, u'e', u'E'},
    {'R', 0x13, u'r', u'R'}, {'T', 0x14, u't', u'T'}, {'Y', 0x15, u'y', u'Y'},
    {'U', 0x16, u'u', u'U'}, {'I', 0x17, u'i', u'I'}, {'O', 0x18, u'o', u'O'},
    {'P', 0x19, u'p', u'P'}, {VK_OEM_4, 0x1A, u'[', u'{'}, {VK_OEM_6, 0x1B, u']', u'}'},
    {VK_RETURN, 0x1C, 0x0D, 0x0D}, {VK_CONTROL, 0x1D, 0, 0}, {'A', 0x1E, u'a', u'A'},
    {'S', 0x1F, u's', u'S'}, {'D', 0x20, u'd', u'D'}, {'F', 0x21, u'f', u'F'},
    {'G', 0x22, u'g', u'G'}, {'H', 0x23, u'h', u'H'}, {'J', 0x24, u'j', u'J'},
    {'K', 0x25, u'k', u'K'}, {'L', 0x26, u'l', u'L'}, {VK_OEM_1, 0x27, u';', u':'},
    {VK_OEM_7, 0x28, u'\'', u'"'}, {VK_OEM_3, 0x29, u'`', u'~'}, {VK_SHIFT, 0x2A, 0, 0},
    {VK_OEM_5, 0x2B, u'\\', u'|'}, {'Z', 0x2C, u'z', u'Z'}, {'X', 0x2D, u'x', u'X'},
    {'C', 0x2E, u'c', u'C'}, {'V', 0x2F, u'v', u'V'}, {'B', 0x30, u'b', u'B'},
    {'N', 0x31, u'n', u'N'}, {'M', 0x32, u'm', u'M'}, {VK_OEM_COMMA, 0x33, u',', u'<'},
    {VK_OEM_PERIOD, 0x34, u'.', u'>'}, {VK_OEM_2, 0x35, u'/', u'?'}, {VK_RSHIFT, 0x36, 0, 0},
    {VK_MULTIPLY, 0x37, u'*', u'*'}, {VK_MENU, 0x38, 0, 0}, {VK_SPACE, 0x39, u' ', u' '},
    {VK_CAPITAL, 0x3A, 0, 0}, {VK_F1, 0x3B, 0, 0}, {VK_F2, 0x3C, 0, 0}, {VK_F3, 0x3D, 0, 0},
    {VK_F4, 0x3E, 0, 0}, {VK_F5, 0x3F, 0, 0}, {VK_F6, 0x40, 0, 0}, {VK_F7, 0x41, 0, 0},
    {VK_F8, 0x42, 0, 0}, {VK_F9, 0x43, 0, 0}, {VK_F10, 0x44, 0, 0}, {VK_NUMLOCK, 0xE045, 0, 0},
    {VK_SCROLL, 0x46, 0, 0}, {VK_NUMPAD7, 0x47, u'7', u'7'}, {VK_NUMPAD8, 0x48, u'8', u'8'},
    {VK_NUMPAD9, 0x49, u'9', u'9'}, {VK_SUBTRACT, 0x4A, u'-', u'-'},
    {VK_NUMPAD4, 0x4B, u'4', u'4'}, {VK_NUMPAD5, 0x4C, u'5', u'5'},
    {VK_NUMPAD6, 0x4D, u'6', u'6'}, {VK_ADD, 0x4E, u'+', u'+'}, {VK_NUMPAD1, 0x4F, u'1', u'1'},
    {VK_NUMPAD2, 0x50, u'2', u'2'}, {VK_NUMPAD3, 0x51, u'3', u'3'},
    {VK_NUMPAD0, 0x52, u'0', u'0'}, {VK_DECIMAL, 0x53, u'.', u'.'}, {VK_F11, 0x57, 0, 0},
    {VK_F12, 0x58, 0, 0}, {VK_DIVIDE, 0xE035, u'/', u'/'}, {VK_RMENU, 0xE038, 0, 0},
    {VK_RCONTROL, 0xE01D, 0, 0}, {VK_HOME, 0xE047, 0, 0}, {VK_UP, 0xE048, 0, 0},
    {VK_PRIOR, 0xE049, 0, 0}, {VK_LEFT, 0xE04B, 0, 0}, {VK_RIGHT, 0xE04D, 0, 0},
    {VK_END, 0xE04F, 0, 0}, {VK_DOWN, 0xE050, 0, 0}, {VK_NEXT, 0xE051, 0, 0},
    {VK_INSERT, 0xE052, 0, 0}, {VK_DELETE, 0xE053, 0, 0}, {VK_LWIN, 0xE05B, 0, 0},
    {VK_RWIN, 0xE05C, 0, 0}, {VK_APPS, 0xE05D, 0, 0},
};

// Left-side keys share the generic key's scan code.
UINT generic_key(UINT virtual_key) {
  switch (virtual_key) {
    case VK_LSHIFT: return VK_SHIFT;
    case VK_LCONTROL: return VK_CONTROL;
    case VK_LMENU: return VK_MENU;
  }
  return virtual_key;
}

const KeyRow* row_of_key(UINT virtual_key) {
  UINT key = generic_key(virtual_key);
  for (const KeyRow& row : layout)
    if (row.virtual_key == key) return &row;
  return nullptr;
}

}  // namespace

UINT scan_code_of(UINT virtual_key) {
  const KeyRow* row = row_of_key(virtual_key);
  return row ? row->scan_code : 0;
}

UINT virtual_key_of(UINT scan_code, bool distinguish_sides) {
  for (const KeyRow& row : layout) {
    if (row.scan_code != scan_code) continue;
    if (!distinguish_sides) {
      if (row.virtual_key == VK_RSHIFT) return VK_SHIFT;
      if (row.virtual_key == VK_RCONTROL) return VK_CONTROL;
      if (row.virtual_key == VK_RMENU) return VK_MENU;
      return row.virtual_key;
    }
    switch (row.virtual_key) {
      case VK_SHIFT: return VK_LSHIFT;
      case VK_CONTROL: return VK_LCONTROL;
      case VK_MENU: return VK_LMENU;
    }
    return row.virtual_key;
  }
  return 0;
}

WCHAR character_of(UINT virtual_key, bool shift, bool caps) {
  const KeyRow* row = row_of_key(virtual_key);
  if (row == nullptr) return 0;
  bool letter = row->plain >= u'a' && row->plain <= u'z';
  bool upper = letter ? (shift != caps) : shift;
  return upper ? row->shifted : row->plain;
}

}  // namespace host::gwes

using namespace host::gwes;

extern "C" {

// Types: 0 key to scan code, 1 scan code to key, 2 key to its unshifted character (letters
// as capitals), 3 scan code to key telling left and right apart.
UINT WINAPI MapVirtualKeyW(UINT uCode, UINT uMapType) {
  switch (uMapType) {
    case 0: return scan_code_of(uCode);
    case 1: return virtual_key_of(uCode, false);
    case 2: {
      WCHAR c = character_of(uCode, false, false);
      return (c >= u'a' && c <= u'z') ? c - 32 : c;
    }
    case 3: return virtual_key_of(uCode, true);
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

// Low byte: the key; high byte: 1 when Shift is needed. -1 when no key gives the character.
SHORT WINAPI VkKeyScanW(WCHAR ch) {
  for (const KeyRow& row : layout) {
    if (row.plain == 0) continue;
    if (row.virtual_key >= VK_NUMPAD0 && row.virtual_key <= VK_DIVIDE) continue;
    if (row.plain == ch) return row.virtual_key;
    if (row.shifted == ch) return static_cast<SHORT>(0x100 | row.virtual_key);
  }
  return -1;
}

}  // extern "C"
