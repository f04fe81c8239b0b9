// The character-table set: a cache of one table per language, the current table and the
// separators of its language.
#include <new>

#include "char_tables.h"
#include "heap_strings.h"

CharTableSet::CharTableSet(const WCHAR* language_folder, ReadingKindChooser chooser)
    : class_callback(chooser) {
  NewString_CopyNULL(&folder, language_folder);
}

CharTableSet::~CharTableSet() {
  for (DWORD index = 0; index < table_count; ++index) delete tables[index];
  delete[] tables;
  DeleteString(&folder);
}

CharTable* CharTableSet::cached(DWORD language) const {
  for (DWORD index = 0; index < table_count; ++index) {
    if (tables[index]->language == language) return tables[index];
  }
  return nullptr;
}

// Grows the array by one; false (nothing changed) when memory is out.
bool CharTableSet::append(CharTable* table) {
  auto* grown = new (std::nothrow) CharTable*[table_count + 1];
  if (grown == nullptr) return false;
  for (DWORD index = 0; index < table_count; ++index) grown[index] = tables[index];
  grown[table_count] = table;
  delete[] tables;
  tables = grown;
  ++table_count;
  return true;
}

void CharTableSet::load_separators(DWORD language) {
  if (separator_language == language) return;
  decimal_separator = group_separator = negative_sign = NO_SEPARATOR;
  separator_language = language;
  CharTable* table = cached(language);
  if (table == nullptr || table->separators == nullptr) return;
  WCHAR* targets[SEPARATOR_COUNT] = {&decimal_separator, &group_separator, &negative_sign};
  for (int index = 0; index < SEPARATOR_COUNT && table->separators[index] != 0; ++index) {
    if (table->separators[index] > u' ') *targets[index] = table->separators[index];
  }
}

// A failed table stays cached with its status and is never opened again.
DWORD CharTableSet::select(DWORD language) {
  requested_language = language;
  CharTable* table = cached(language);
  if (table == nullptr) {
    table = new (std::nothrow) CharTable(language, folder, class_callback);
    if (table != nullptr && !append(table)) {
      delete table;
      table = nullptr;
    }
  }
  current_table = table;
  current_language = table != nullptr ? language : 0;
  load_separators(language);
  status = current_table != nullptr ? current_table->status : CHAR_TABLE_NONE;
  return status;
}

DWORD CharTableSet::select_with_separators_of(DWORD language, DWORD separators_of) {
  DWORD result = select(language);
  load_separators(separators_of);
  return result;
}

int CharTableSet::fill_item(DWORD code, DWORD given_kind, SpeechItem* item) {
  return current_table != nullptr ? current_table->fill_item(code, given_kind, item) : 1;
}

DWORD select_char_table(CharTableSet* set, DWORD language) {
  return set != nullptr ? set->select(language) : CHAR_TABLE_NOT_OPENED;
}
