// One language's character table: opening and verifying the mapped file, its separators,
// the binary search over its entries, filling speech items and decoding descriptions.
#include <wchar.h>
#include <algorithm>
#include <iterator>

#include "char_tables.h"
#include "heap_strings.h"
#include "ini_profile.h"

namespace {

constexpr WCHAR SEPARATORS_DEFAULT[] = u"!";

DWORD file_language(DWORD language) {
  return language > CHAR_TABLE_FILE_LANGUAGE_LIMIT ? CHAR_TABLE_FALLBACK_FILE_LANGUAGE : language;
}

// folder + "\Chr%05ld.udt"; null when memory is out.
WCHAR* table_path(DWORD language, const WCHAR* folder) {
  WCHAR name[32];
  swprintf(name, u"\\Chr%05ld.udt", static_cast<long>(file_language(language)));
  if (folder == nullptr) folder = u"";
  WCHAR* path = nullptr;
  NewString(&path, static_cast<int>(wcslen(folder) + wcslen(name)));
  if (path == nullptr) return nullptr;
  wcscpy(path, folder);
  wcscat(path, name);
  return path;
}

DWORD entry_code(const BYTE* entry) { return read_table_dword(entry + ENTRY_CODE); }

void underscores_to_spaces(WCHAR* text) {
  for (; text != nullptr && *text != 0; ++text) {
    if (*text == u'_') *text = u' ';
  }
}

}  // namespace

CharTable::CharTable(DWORD language_number, const WCHAR* folder, ReadingKindChooser chooser)
    : language(language_number), class_callback(chooser) {
  path = table_path(language, folder);
  if (path == nullptr) return;
  status = open_and_verify();
  if (status == CHAR_TABLE_READY) index_ascii_entries();
  read_separators();
}

DWORD CharTable::open_and_verify() {
  file = CreateFileForMappingW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return CHAR_TABLE_NOT_OPENED;
  DWORD size = GetFileSize(file, nullptr);
  mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) return CHAR_TABLE_NO_MAPPING;
  view = static_cast<const BYTE*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  if (view == nullptr) return CHAR_TABLE_NO_VIEW;
  if (size == INVALID_FILE_SIZE || !verify_char_table(view, size, &parts))
    return CHAR_TABLE_FAILED_VERIFICATION;
  return CHAR_TABLE_READY;
}

// The companion is the same path with "INI" for "udt"; a value other than "!" is kept, cut to
// its first three characters.
void CharTable::read_separators() {
  WCHAR* companion = nullptr;
  NewString(&companion, path);
  if (companion == nullptr) return;
  size_t length = wcslen(companion);
  if (length >= 3) wcscpy(companion + length - 3, u"INI");
  WCHAR value[SEPARATOR_COUNT + 1];
  ReadIniString(u"language", u"separators", SEPARATORS_DEFAULT, value, SEPARATOR_COUNT + 1,
                companion);
  if (wcscmp(value, SEPARATORS_DEFAULT) != 0) NewString(&separators, value);
  DeleteString(&companion);
}

void CharTable::close() {
  if (view != nullptr) UnmapViewOfFile(view);
  if (mapping != nullptr) CloseHandle(mapping);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  view = nullptr;
  mapping = nullptr;
  file = INVALID_HANDLE_VALUE;
  parts = CharTableParts{};
  std::fill(std::begin(ascii_entries), std::end(ascii_entries), nullptr);
  current_entry = nullptr;
  DeleteString(&path);
  DeleteString(&separators);
}

bool CharTable::holds_entry(const BYTE* entry) const {
  return entry != nullptr && entry >= parts.entries && entry < parts.entries_end &&
         (entry - parts.entries) % CHAR_TABLE_ENTRY_SIZE == 0;
}

const BYTE* CharTable::search(DWORD code) const {
  DWORD low = 0;
  DWORD high = static_cast<DWORD>(parts.entries_end - parts.entries) / CHAR_TABLE_ENTRY_SIZE;
  while (low < high) {
    DWORD middle = low + (high - low) / 2;
    const BYTE* entry = parts.entries + middle * CHAR_TABLE_ENTRY_SIZE;
    DWORD found = entry_code(entry);
    if (found == code) return entry;
    if (found < code) low = middle + 1;
    else high = middle;
  }
  return nullptr;
}

void CharTable::index_ascii_entries() {
  for (DWORD code = 0; code < ASCII_CODES; ++code) ascii_entries[code] = search(code);
}

const BYTE* CharTable::entry_of(DWORD code) const {
  return code < ASCII_CODES ? ascii_entries[code] : search(code);
}

int CharTable::find(DWORD code, SpeechItem* item) {
  if (status != CHAR_TABLE_READY) return 0;
  if (holds_entry(item->table_entry) && entry_code(item->table_entry) == code) return 1;
  const BYTE* entry = entry_of(code);
  if (entry == nullptr) return 0;
  item->table_entry = entry;
  current_entry = entry;
  return 1;
}

int CharTable::fill_item(DWORD code, DWORD given_kind, SpeechItem* item) {
  if (status != CHAR_TABLE_READY) return 1;
  DeleteString(&item->own_text);
  item->code = code;
  int found_by_range = 0;
  if (!find(code, item)) {
    DWORD representative = fallback_code(code);
    if (representative == 0 || !find(representative, item)) {
      item->table_entry = nullptr;
      item->attribute = 0;
      item->char_class = builtin_char_class(code);
      item->reading_kind = given_kind;
      return 1;
    }
    found_by_range = 1;
  }
  const BYTE* entry = item->table_entry;
  item->attribute = entry[ENTRY_ATTRIBUTE];
  item->char_class = entry[ENTRY_CLASS];
  DWORD chosen = class_callback != nullptr ? class_callback(item, found_by_range) : READ_AS_IS;
  // A forced kind wins over the choice, for this item only.
  item->reading_kind = given_kind != 0 ? given_kind : chosen;
  DWORD field = item->reading_kind == READ_FIRST_DESCRIPTION    ? ENTRY_FIRST_DESCRIPTION
                : item->reading_kind == READ_SECOND_DESCRIPTION ? ENTRY_SECOND_DESCRIPTION
                                                                : 0;
  if (field != 0) {
    const BYTE* record = parts.description_table + 2ull * read_table_dword(entry + field);
    item->own_text = decode_description(this, record);
    if (found_by_range) underscores_to_spaces(item->own_text);
  }
  return 0;
}

// Offsets were checked when the table was verified, so the record and its words lie inside
// the view.
WCHAR* decode_description(const CharTable* table, const BYTE* record) {
  WORD header = read_table_word(record);
  WCHAR* text = nullptr;
  if (header & LITERAL_DESCRIPTION) {
    int count = header & 0x7FFF;
    NewString(&text, count);
    if (text == nullptr) return nullptr;
    for (int index = 0; index + 1 < count; ++index)
      text[index] = read_table_word(record + 2 + 2 * index);
    text[count > 0 ? count - 1 : 0] = 0;
    return text;
  }
  int words = header > 0 ? header - 1 : 0;
  DWORD room = 2;
  for (int index = 0; index < words; ++index) {
    const BYTE* word = table->parts.word_table + 2 * read_table_word(record + 2 + 2 * index);
    WORD units = read_table_word(word);
    room += units > 0 ? units : 1;  // its characters and a space
  }
  NewString(&text, static_cast<int>(room));
  if (text == nullptr) return nullptr;
  DWORD length = 0;
  for (int index = 0; index < words; ++index) {
    const BYTE* word = table->parts.word_table + 2 * read_table_word(record + 2 + 2 * index);
    WORD units = read_table_word(word);
    for (WORD unit = 1; unit < units; ++unit) text[length++] = read_table_word(word + 2 * unit);
    text[length++] = u' ';
  }
  text[length > 0 ? length - 1 : 0] = 0;
  return text;
}
