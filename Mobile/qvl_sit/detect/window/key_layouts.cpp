// The key layouts: the name table of the keys, the reading of "keyadjust.ini" into the
// message monitor's adjustment tables, and the layout of the top window passed to the monitor.
#include "key_layouts.h"
#include "links_tables.h"

#include "ini_profile.h"
#include "ini_text.h"

const KEY_NAME key_names[KEY_NAME_COUNT] = {
    {u"SC_ESCAPE", 0x01}, {u"SC_1", 0x02}, {u"SC_2", 0x03}, {u"SC_3", 0x04}, {u"SC_4", 0x05},
    {u"SC_5", 0x06}, {u"SC_6", 0x07}, {u"SC_7", 0x08}, {u"SC_8", 0x09}, {u"SC_9", 0x0A},
    {u"SC_0", 0x0B}, {u"SC_OEM_MINUS", 0x0C}, {u"SC_OEM_PLUS", 0x0D}, {u"SC_BACK", 0x0E},
    {u"SC_TAB", 0x0F}, {u"SC_Q", 0x10}, {u"SC_W", 0x11}, {u"SC_E", 0x12}, {u"SC_R", 0x13},
    {u"SC_T", 0x14}, {u"SC_Y", 0x15}, {u"SC_U", 0x16}, {u"SC_I", 0x17}, {u"SC_O", 0x18},
    {u"SC_P", 0x19}, {u"SC_OEM_4", 0x1A}, {u"SC_OEM_6", 0x1B}, {u"SC_RETURN", 0x1C},
    {u"SC_A", 0x1E}, {u"SC_S", 0x1F}, {u"SC_D", 0x20}, {u"SC_F", 0x21}, {u"SC_G", 0x22},
    {u"SC_H", 0x23}, {u"SC_J", 0x24}, {u"SC_K", 0x25}, {u"SC_L", 0x26}, {u"SC_OEM_1", 0x27},
    {u"SC_OEM_3", 0x28}, {u"SC_OEM_8", 0x29}, {u"SC_OEM_7", 0x2B}, {u"SC_Z", 0x2C},
    {u"SC_X", 0x2D}, {u"SC_C", 0x2E}, {u"SC_V", 0x2F}, {u"SC_B", 0x30}, {u"SC_N", 0x31},
    {u"SC_M", 0x32}, {u"SC_OEM_COMMA", 0x33}, {u"SC_OEM_PERIOD", 0x34}, {u"SC_OEM_2", 0x35},
    {u"SC_MULTIPLY", 0x37}, {u"SC_SPACE", 0x39}, {u"SC_CAPITAL", 0x3A}, {u"SC_F1", 0x3B},
    {u"SC_F2", 0x3C}, {u"SC_F3", 0x3D}, {u"SC_F4", 0x3E}, {u"SC_F5", 0x3F}, {u"SC_F6", 0x40},
    {u"SC_F7", 0x41}, {u"SC_F8", 0x42}, {u"SC_SMART_ASTERISK", 0x42}, {u"SC_F9", 0x43},
    {u"SC_SMART_HASH", 0x43}, {u"SC_F10", 0x44}, {u"SC_PAUSE", 0x45}, {u"SC_SCROLL", 0x46},
    {u"SC_NUMPAD7", 0x47}, {u"SC_NUMPAD8", 0x48}, {u"SC_NUMPAD9", 0x49}, {u"SC_SUBTRACT", 0x4A},
    {u"SC_NUMPAD4", 0x4B}, {u"SC_NUMPAD5", 0x4C}, {u"SC_NUMPAD6", 0x4D}, {u"SC_ADD", 0x4E},
    {u"SC_NUMPAD1", 0x4F}, {u"SC_NUMPAD2", 0x50}, {u"SC_NUMPAD3", 0x51}, {u"SC_NUMPAD0", 0x52},
    {u"SC_DECIMAL", 0x53}, {u"SC_SNAPSHOT", 0x54}, {u"SC_OEM_5", 0x56}, {u"SC_F11", 0x57},
    {u"SC_F12", 0x58}, {u"SC_CLEAR", 0x59}, {u"SC_OEM_WSCTRL", 0x5A}, {u"SC_OEM_FINISH", 0x5B},
    {u"SC_OEM_JUMP", 0x5C}, {u"SC_EREOF", 0x5D}, {u"SC_OEM_BACKTAB", 0x5E},
    {u"SC_OEM_AUTO", 0x5F}, {u"SC_OEM_9", 0x60}, {u"SC_ZOOM", 0x62}, {u"SC_HELP", 0x63},
    {u"SC_F13", 0x64}, {u"SC_F14", 0x65}, {u"SC_F15", 0x66}, {u"SC_F16", 0x67}, {u"SC_F17", 0x68},
    {u"SC_F18", 0x69}, {u"SC_F19", 0x6A}, {u"SC_F20", 0x6B}, {u"SC_F21", 0x6C}, {u"SC_F22", 0x6D},
    {u"SC_F23", 0x6E}, {u"SC_OEM_PA3", 0x6F}, {u"SC_OEM_RESET", 0x71}, {u"SC_APP1", 0x73},
    {u"SC_F24", 0x76}, {u"SC_OEM_PA1", 0x7B}, {u"SC_APP2", 0x7E},
};

namespace {

constexpr DWORD VALUE_ROOM = 32;
constexpr DWORD PATH_ROOM = MAX_PATH;
const WCHAR key_adjust_file_name[] = u"keyadjust.ini";

// The library's start-up installs the defaults folder (the reader's `defaultspath`); without
// one no file is read and the tables stay the identity.
KEY_LAYOUT_LINKS installed_links = {nullptr, load_key_layouts, set_key_layout};
bool tables_loaded = false;
DWORD last_layout = 0;

// The scan code that a value names; -1 when it names no key of the table.
int scan_code_named(const WCHAR* value) {
  for (const KEY_NAME& key : key_names)
    if (wcscmp(key.name, value) == 0) return key.scan_code;
  return -1;
}

void read_layout(const IniText& file, int layout, BYTE* table) {
  WCHAR section[24];
  swprintf(section, u"key layout %d", layout);
  for (const KEY_NAME& key : key_names) {
    WCHAR value[VALUE_ROOM] = {};
    ReadIniStringFrom(file, section, key.name, u"", value, VALUE_ROOM);
    int target = scan_code_named(value);
    if (target >= 0) table[key.scan_code] = static_cast<BYTE>(target);
  }
}

// "<defaults folder>\keyadjust.ini"; false without a folder or when the path is too long.
bool key_adjust_path(WCHAR* path) {
  const WCHAR* folder =
      installed_links.defaults_folder != nullptr ? installed_links.defaults_folder() : nullptr;
  if (folder == nullptr || folder[0] == 0) return false;
  size_t length = wcslen(folder);
  if (length + 1 + wcslen(key_adjust_file_name) >= PATH_ROOM) return false;
  wcscpy(path, folder);
  if (path[length - 1] != u'\\') wcscat(path, u"\\");
  wcscat(path, key_adjust_file_name);
  return true;
}

void load_tables() {
  WCHAR path[PATH_ROOM];
  if (key_adjust_path(path)) {
    read_key_adjust(path, &key_adjust);
  } else {
    for (BYTE* table : key_adjust.layouts)
      for (int code = 0; code < 256; ++code) table[code] = static_cast<BYTE>(code);
  }
  if (installed_links.load_key_layouts != nullptr) installed_links.load_key_layouts();
  tables_loaded = true;
}

}  // namespace

void set_key_layout_links(const KEY_LAYOUT_LINKS* links) {
  installed_links = links != nullptr ? *links
                                     : KEY_LAYOUT_LINKS{nullptr, load_key_layouts, set_key_layout};
}

// The file is read once, whole (or found missing once), and every key of every layout looked
// up in what was read.
void read_key_adjust(const WCHAR* file, KEY_ADJUST* tables) {
  IniText text = ReadIniText(file);
  for (int layout = 0; layout < KEY_LAYOUTS; ++layout) {
    BYTE* table = tables->layouts[layout];
    for (int code = 0; code < 256; ++code) table[code] = static_cast<BYTE>(code);
    if (text.opened) read_layout(text, layout, table);
  }
}

void set_window_key_layout(DWORD layout) {
  if (!tables_loaded) load_tables();
  if (layout >= KEY_LAYOUTS || layout == last_layout) return;
  if (installed_links.set_key_layout != nullptr) installed_links.set_key_layout(layout);
  last_layout = layout;
}

void forget_key_layouts() {
  tables_loaded = false;
  last_layout = 0;
}

LINKS_TABLE key_layout_links_table() {
  // The monitor's own calls are real from the start; no folder is a stand-in.
  static constexpr KEY_LAYOUT_LINKS stand_ins = {};
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(KEY_LAYOUT_LINKS, defaults_folder),
      LINK_ENTRY_OF(KEY_LAYOUT_LINKS, load_key_layouts),
      LINK_ENTRY_OF(KEY_LAYOUT_LINKS, set_key_layout)};
  return links_table("KEY_LAYOUT_LINKS", installed_links, stand_ins, entries);
}
