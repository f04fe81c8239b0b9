// Hot-key and keyboard files: their names, the reader with its text dump, the writer and the
// in-use test of the settings import. The files come from outside (imported): a damaged file
// is read as far as it goes and never written past its fields.
#include "hotkey_files.h"

#include <string.h>
#include <wchar.h>

#include "atlas_files.h"
#include "heap_strings.h"
#include "reader_settings.h"
#include "tagged_files.h"

namespace {

constexpr int SECTION_DEPTH = 10;
constexpr int DUMP_LINE_SIZE = 1500;
constexpr int DUMP_TABS = 14;
constexpr int KEY_NAME_BLOCK = KEY_NAME_ENTRIES * 2;
constexpr BYTE OLD_FILE_MODIFIER_DEFAULT = 0x3A;
// A key press without a scan code counts only with these modifier bits.
constexpr DWORD LONE_MODIFIER_BITS = KEY_SHIFT_BITS | KEY_ALT_BITS | KEY_CUSTOM_MODIFIER_BIT;

void* dump_file = nullptr;

HOTKEY_COMMAND* row_of_command(DWORD command_id) {
  if (command_id == 0) return nullptr;
  for (int index = 0; index < hotkey_command_table.count; ++index)
    if (hotkey_command_table.rows[index].command_id == command_id)
      return &hotkey_command_table.rows[index];
  return nullptr;
}

void set_row_state(HOTKEY_COMMAND* row, DWORD state) {
  row->state = (row->state & ~(ROW_GETS_DEFAULTS | ROW_STAYS_WITHOUT_KEYS)) | state;
}

void append_text(WCHAR* line, int size, const WCHAR* text) {
  if (text == nullptr) return;
  size_t used = wcslen(line);
  size_t length = wcslen(text);
  if (length > static_cast<size_t>(size) - 1 - used) length = size - 1 - used;
  memcpy(line + used, text, length * sizeof(WCHAR));
  line[used + length] = 0;
}

void append_narrow(WCHAR* line, int size, const char* text) {
  if (text == nullptr) return;
  size_t used = wcslen(line);
  for (; *text != 0 && used + 1 < static_cast<size_t>(size); ++text)
    line[used++] = static_cast<BYTE>(*text);
  line[used] = 0;
}

// "description(NAME)=combination", after the dump's indentation.
void dump_binding(const HOTKEY_COMMAND* row, DWORD key_press) {
  WCHAR line[DUMP_LINE_SIZE] = {};
  append_text(line, DUMP_LINE_SIZE, describe_command(row, 0));
  append_text(line, DUMP_LINE_SIZE, u"(");
  append_narrow(line, DUMP_LINE_SIZE, row->name);
  append_text(line, DUMP_LINE_SIZE, u")=");
  append_text(line, DUMP_LINE_SIZE, describe_key_combination(&key_press));
  int tabs = dumpindent < 0 ? 0 : (dumpindent > DUMP_TABS ? DUMP_TABS : dumpindent);
  for (int tab = 0; tab < tabs; ++tab) WriteToFile(dump_file, u"\t", sizeof(WCHAR));
  WriteToFile(dump_file, line, static_cast<DWORD>(wcslen(line) * sizeof(WCHAR)));
  WriteToFile(dump_file, u"\r\n", 2 * sizeof(WCHAR));
}

// Beside the file: its file-name part with the first "." made "_", and ".txt".
void open_dump(const WCHAR* path) {
  WCHAR name[MAX_PATH + 8];
  size_t length = wcslen(path);
  if (length >= MAX_PATH) return;
  memcpy(name, path, (length + 1) * sizeof(WCHAR));
  WCHAR* file_part = wcsrchr(name, u'\\');
  file_part = file_part != nullptr ? file_part + 1 : name;
  WCHAR* dot = wcschr(file_part, u'.');
  if (dot != nullptr) *dot = u'_';
  append_text(name, MAX_PATH + 8, u".txt");
  void* file = FastOpenFileWrite(name, 1);
  dump_file = file != FAST_FILE_INVALID ? file : nullptr;
}

void close_dump() {
  if (dump_file == nullptr) return;
  FastCloseFileWrite(dump_file);
  dump_file = nullptr;
}

void add_file_binding(DWORD command_id, DWORD excluded, DWORD key_press) {
  DWORD scan_code = key_scan_code(key_press);
  DWORD modifiers = key_press & KEY_MODIFIER_BITS;
  if (scan_code == 0 && (modifiers & ~LONE_MODIFIER_BITS) != 0) return;
  HOTKEY_COMMAND* row = row_of_command(command_id);
  if (row != nullptr) add_binding_to_row(row, excluded, make_key_press(scan_code, modifiers));
}

struct FileRead {
  void* file;
  int accept_old;
  int result;
  DWORD old_set;
};

void read_hotkey_field(FileRead& read, WORD id) {
  void* file = read.file;
  BYTE record[8] = {};
  if (id == FIELD_OLD_HOTKEY_SET) {
    DWORD value = 0;
    if (!ReadData(file, &value, 4, 0)) return;
    read.old_set = value;
    for (int index = 0; index < hotkey_command_table.count; ++index)
      set_row_state(&hotkey_command_table.rows[index], ROW_GETS_DEFAULTS);
  } else if (id == FIELD_HOTKEY_ID) {
    WORD command_id = 0;
    if (!ReadData(file, &command_id, 2, 0)) return;
    HOTKEY_COMMAND* row = row_of_command(command_id);
    if (row != nullptr) set_row_state(row, ROW_STAYS_WITHOUT_KEYS);
  } else if (id == FIELD_HOTKEY) {
    if (!ReadData(file, record, 8, 0)) return;
    WORD command_id, excluded;
    DWORD key_press;
    memcpy(&command_id, record, 2);
    memcpy(&excluded, record + 2, 2);
    memcpy(&key_press, record + 4, 4);
    add_file_binding(command_id, excluded, key_press);
  } else if (id == FIELD_OLD_HOTKEY && read.accept_old) {
    if (!ReadData(file, record, 8, 0)) return;
    DWORD word, old_press;
    memcpy(&word, record, 4);
    memcpy(&old_press, record + 4, 4);
    add_file_binding(word & 0xFFFF, 0, make_key_press((old_press >> 6) & 0xFF, old_press & 0x3F));
  } else if (id == FIELD_MODIFIER || id == FIELD_OLD_MODIFIER) {
    BYTE modifier = 0;
    if (!ReadData(file, &modifier, 1, 0)) return;
    if (id == FIELD_OLD_MODIFIER && modifier == 0) modifier = OLD_FILE_MODIFIER_DEFAULT;
    hotkey_custom_modifier = modifier;
  } else {
    ReadSkipData(file);
  }
}

void read_keyboard_field(void* file, WORD id) {
  if (id != FIELD_KEY_NAMES) {
    ReadSkipData(file);
    return;
  }
  char* block = nullptr;
  if (ReadData(file, &block, stored_data_block, 0) && block != nullptr &&
      DataBlock_len == KEY_NAME_BLOCK)
    memcpy(key_name_table, block, KEY_NAME_BLOCK);
  DeleteString(&block);
}

// Opens a section: only the hot-key and keyboard sections are entered.
void open_section(FileRead& read, WORD id, WORD* open, int* depth) {
  if (id == SECTION_HOTKEYS_OLD) read.result = 0;
  if (*depth >= SECTION_DEPTH || (id != SECTION_HOTKEYS && id != SECTION_KEYBOARD)) {
    ReadSkipSection(read.file);
    return;
  }
  open[(*depth)++] = id;
}

void read_sections(FileRead& read) {
  WORD open[SECTION_DEPTH] = {};
  int depth = 0;
  while (!fileerror(read.file)) {
    WORD id = ReadSection(read.file);
    if (fileerror(read.file)) return;
    if (id == 0) {
      if (depth <= 1) return;  // the outermost section closed (or the file ended)
      --depth;
    } else if (id < first_field_id) {
      open_section(read, id, open, &depth);
    } else if (depth == 0) {
      ReadSkipData(read.file);
    } else if (open[depth - 1] == SECTION_HOTKEYS) {
      read_hotkey_field(read, id);
    } else {
      read_keyboard_field(read.file, id);
    }
  }
}

bool has_magic(void* file) {
  char magic[4] = {};
  return ReadFromFile(file, magic, 4) && memcmp(magic, "UCP!", 4) == 0;
}

const WCHAR* file_part(const WCHAR* path) {
  const WCHAR* last = wcsrchr(path, u'\\');
  return last != nullptr ? last + 1 : path;
}

DWORD resolved_language(int language) {
  if (language != 0) return static_cast<DWORD>(language);
  return reader_settings != nullptr ? reader_settings->global.system_language : 0;
}

}  // namespace

void add_binding_to_row(HOTKEY_COMMAND* row, DWORD excluded, DWORD key_press) {
  if (key_press == 0) return;
  if (!add_command_binding(row, excluded, 0, key_press)) return;
  set_row_state(row, 0);
  hotkeys_changed = 1;
  if (dump_file != nullptr) dump_binding(row, key_press);
}

int default_key_variant(const KEYBOARD_LAYOUT* layout, int set) {
  if (set == -1) set = 1;
  WCHAR letter = layout->letter[0];
  if (letter == u'A' && set == 1) return 0;
  if (letter == u'B' && set == 1) return 1;
  if (letter == u'A' && set == 2) return 2;
  return -1;
}

void hotkey_file_name(WCHAR* name, int size, int in_defaults, const KEYBOARD_LAYOUT* layout,
                      int set, int language, WCHAR* keyboard_name) {
  const WCHAR* folder = in_defaults ? defaultspath : settingspath;
  WCHAR letter = layout->letter[0];
  DWORD number = resolved_language(language);
  bool any_language = language < 0;
  if (any_language && set == -1)
    _snwprintf(name, size, u"%s\\syv?????.hk%c*", folder, letter);
  else if (any_language)
    _snwprintf(name, size, u"%s\\syv?????.hk%c%1d", folder, letter, set);
  else if (set == -1)
    _snwprintf(name, size, u"%s\\syv%05d.hk%c*", folder, number, letter);
  else
    _snwprintf(name, size, u"%s\\syv%05d.hk%c%1d", folder, number, letter, set);
  name[size - 1] = 0;
  if (keyboard_name == nullptr) return;
  if (any_language)
    _snwprintf(keyboard_name, size, u"%s\\kbd?????.hk%c", folder, letter);
  else
    _snwprintf(keyboard_name, size, u"%s\\kbd%05d.hk%c", folder, number, letter);
  keyboard_name[size - 1] = 0;
}

int read_hotkey_file(const WCHAR* path, int accept_old, DWORD* old_set) {
  if (old_set != nullptr) *old_set = OLD_HOTKEY_SET_NONE;
  if (path == nullptr || path[0] == 0) return 0;
  void* file = FastOpenFileRead(path);
  if (file == FAST_FILE_INVALID || file == nullptr) return 0;
  if (special_access != nullptr) open_dump(path);
  FileRead read = {file, accept_old, 0, OLD_HOTKEY_SET_NONE};
  if (has_magic(file)) {
    read.result = 1;
    read_sections(read);
  }
  close_dump();
  FastCloseFile(file);
  if (old_set != nullptr) *old_set = read.old_set;
  return read.result;
}

void write_hotkey_file(const KEYBOARD_LAYOUT* layout, int set, int language) {
  if (settingspath[0] == 0) return;
  WCHAR hotkeys[MAX_PATH], keyboard[MAX_PATH];
  hotkey_file_name(hotkeys, MAX_PATH, 0, layout, set, language, keyboard);
  void* file = FastOpenFileWrite(hotkeys, 0);
  if (file != FAST_FILE_INVALID && file != nullptr) {
    WriteToFile(file, "UCP!", 4);
    WriteSection(file, SECTION_HOTKEYS);
    DWORD none = OLD_HOTKEY_SET_NONE;
    WriteData(file, FIELD_OLD_HOTKEY_SET, 4, &none);
    for (int index = 0; index < hotkey_command_table.count; ++index) {
      const HOTKEY_COMMAND& row = hotkey_command_table.rows[index];
      if (row.command_id == 0) continue;
      bool written = false;
      for (LONG binding = 0; binding < row.binding_count; ++binding) {
        const DWORD* words = row.bindings + binding * BINDING_WORDS;
        if (words[1] & BINDING_BRAILLE_ONLY) continue;
        BYTE record[8];
        WORD command_id = static_cast<WORD>(row.command_id);
        WORD excluded = static_cast<WORD>(words[0]);
        memcpy(record, &command_id, 2);
        memcpy(record + 2, &excluded, 2);
        memcpy(record + 4, &words[2], 4);
        WriteData(file, FIELD_HOTKEY, 8, record);
        written = true;
      }
      if (!written) {
        WORD command_id = static_cast<WORD>(row.command_id);
        WriteData(file, FIELD_HOTKEY_ID, 2, &command_id);
      }
    }
    WriteData(file, FIELD_MODIFIER, 1, &hotkey_custom_modifier);
    WriteSectionEnd(file);
    FastCloseFileWrite(file);
  }
  file = FastOpenFileWrite(keyboard, 0);
  if (file == FAST_FILE_INVALID || file == nullptr) return;
  WriteToFile(file, "UCP!", 4);
  WriteSection(file, SECTION_KEYBOARD);
  WriteDataBlock(file, FIELD_KEY_NAMES, KEY_NAME_BLOCK, key_name_table);
  WriteSectionEnd(file);
  FastCloseFileWrite(file);
}

int is_hotkey_file_in_use(const WCHAR* file_name) {
  if (file_name == nullptr || reader_settings == nullptr) return 0;
  const GlobalSettings& global = reader_settings->global;
  WCHAR hotkeys[MAX_PATH], keyboard[MAX_PATH];
  hotkey_file_name(hotkeys, MAX_PATH, 0, keyboard_layout(global.keyboard), current_hotkey_set(),
                   static_cast<int>(global.keyboard_lang), keyboard);
  const WCHAR* name = file_part(file_name);
  return _wcsicmp(name, file_part(hotkeys)) == 0 || _wcsicmp(name, file_part(keyboard)) == 0;
}

int current_hotkey_set() {
  if (reader_settings == nullptr) return 1;
  BYTE set = reader_settings->global.hotkey_set;
  return set == 0xFF ? -1 : set;
}
