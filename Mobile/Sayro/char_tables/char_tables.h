// Character tables: per language, a memory-mapped read-only file that gives each character
// it knows an attribute, a class and two spoken descriptions, with a companion INI file of
// number separators. The set caches one table per language; one table is current and fills
// every speech item. Codes in a few large Unicode ranges that the table does not list are
// described through one representative entry per range.
#pragma once

#include <windows.h>

#include "char_table_layout.h"
#include "speech_item.h"

// Statuses of a table and of the set.
enum CharTableStatus : DWORD {
  CHAR_TABLE_READY = 0,
  CHAR_TABLE_NOT_OPENED = 1,
  CHAR_TABLE_NO_MAPPING = 2,
  CHAR_TABLE_NO_VIEW = 3,
  CHAR_TABLE_FAILED_VERIFICATION = 4,
  CHAR_TABLE_NONE = 5,
};

constexpr DWORD DEFAULT_LANGUAGE = 0x40000000;
constexpr DWORD CHAR_TABLE_FILE_LANGUAGE_LIMIT = 99999;  // above it, the file of 44
constexpr DWORD CHAR_TABLE_FALLBACK_FILE_LANGUAGE = 44;
constexpr WCHAR NO_SEPARATOR = 65535;
constexpr int SEPARATOR_COUNT = 3;

// Representative codes of the fallback ranges.
constexpr DWORD CJK_IDEOGRAPH = 0x1001B;
constexpr DWORD HANGUL_SYLLABLE = 0x1001C;
constexpr DWORD SURROGATE = 0x1001D;
constexpr DWORD PRIVATE_USE = 0x1001E;

// Chooses an item's reading kind; told whether the code was found through its range.
typedef DWORD (*ReadingKindChooser)(SpeechItem* item, int found_by_range);

// The representative code of the fallback range holding `code`, 0 when none does.
DWORD fallback_code(DWORD code);
// The class of a code that no table lists.
DWORD builtin_char_class(DWORD code);

class CharTable {
 public:
  // Builds the path, opens, maps and verifies the file, then reads the companion file.
  CharTable(DWORD language, const WCHAR* folder, ReadingKindChooser chooser);
  ~CharTable() { close(); }
  CharTable(const CharTable&) = delete;
  CharTable& operator=(const CharTable&) = delete;

  // Unmaps the view, closes the mapping and the file, frees the path and the separators.
  void close();
  // Fills the item for `code` with the forced kind `given_kind` (0 none); 0 filled, 1 not.
  int fill_item(DWORD code, DWORD given_kind, SpeechItem* item);
  // 1 when the code has an entry; the entry is remembered in the item and as current entry.
  int find(DWORD code, SpeechItem* item);

  DWORD status = CHAR_TABLE_NOT_OPENED;
  DWORD flags = 0;
  DWORD language;
  HANDLE file = INVALID_HANDLE_VALUE;
  HANDLE mapping = nullptr;
  const BYTE* view = nullptr;
  WCHAR* path = nullptr;
  CharTableParts parts{};
  const BYTE* current_entry = nullptr;
  ReadingKindChooser class_callback;
  WCHAR* separators = nullptr;  // up to three characters from the companion file, or null

 private:
  static constexpr DWORD ASCII_CODES = 128;

  DWORD open_and_verify();
  void read_separators();
  void index_ascii_entries();
  const BYTE* search(DWORD code) const;
  const BYTE* entry_of(DWORD code) const;

  // The entry of each ASCII code as the search finds it, so that most letters skip the search.
  const BYTE* ascii_entries[ASCII_CODES] = {};
  bool holds_entry(const BYTE* entry) const;
};

// A new heap string of the description record (at the description table plus twice its
// offset); empty for a header of 0, 0x8000 or 1.
WCHAR* decode_description(const CharTable* table, const BYTE* record);

class CharTableSet {
 public:
  CharTableSet(const WCHAR* folder, ReadingKindChooser chooser);
  ~CharTableSet();
  CharTableSet(const CharTableSet&) = delete;
  CharTableSet& operator=(const CharTableSet&) = delete;

  // Makes the language's table current, opening it on first use, and loads its
  // separators; the current table's status, 5 when there is none.
  DWORD select(DWORD language);
  // As select, then loads the separators of another language's companion file instead.
  DWORD select_with_separators_of(DWORD language, DWORD separators_of);
  // Fills the item from the current table; 1 when there is none or it is not ready.
  int fill_item(DWORD code, DWORD given_kind, SpeechItem* item);

  bool describes_all() const { return (flag_word & 1) != 0; }
  void set_describe_all(bool on) { flag_word = on ? (flag_word | 1) : (flag_word & ~1u); }

  WCHAR* folder = nullptr;
  CharTable** tables = nullptr;
  DWORD table_count = 0;
  DWORD current_language = 0;
  CharTable* current_table = nullptr;
  DWORD separator_language = 0;
  DWORD status = CHAR_TABLE_NONE;
  DWORD requested_language = 0;
  ReadingKindChooser class_callback;
  WCHAR decimal_separator = NO_SEPARATOR;
  WCHAR group_separator = NO_SEPARATOR;
  WCHAR negative_sign = NO_SEPARATOR;
  DWORD flag_word = 0;  // bit 0: describe every character (the setting verbose_alphabet)

 private:
  CharTable* cached(DWORD language) const;
  bool append(CharTable* table);
  void load_separators(DWORD language);
};

// CharTableSet::select for a set that may be null (then 1).
DWORD select_char_table(CharTableSet* set, DWORD language);
