#include "char_table_writer.h"

#include <stdio.h>

#include <algorithm>
#include <map>

#include "char_table_layout.h"

namespace {

using Units = std::vector<WORD>;

void put_word(std::vector<BYTE>& bytes, size_t at, WORD value) {
  bytes[at] = static_cast<BYTE>(value);
  bytes[at + 1] = static_cast<BYTE>(value >> 8);
}

void put_dword(std::vector<BYTE>& bytes, size_t at, DWORD value) {
  put_word(bytes, at, static_cast<WORD>(value));
  put_word(bytes, at + 2, static_cast<WORD>(value >> 16));
}

void append_units(std::vector<BYTE>& bytes, const Units& units) {
  for (WORD unit : units) {
    bytes.push_back(static_cast<BYTE>(unit));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
}

// Words joined by single blanks, none empty; false for any other text (kept literal).
bool split_words(const std::u16string& text, std::vector<std::u16string>* words) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t blank = text.find(u' ', start);
    size_t end = blank == std::u16string::npos ? text.size() : blank;
    if (end == start) return text.empty();
    words->push_back(text.substr(start, end - start));
    if (blank == std::u16string::npos) break;
    start = blank + 1;
  }
  return true;
}

// The word table (its 8-byte head included) and the description table, built as units.
class TableText {
 public:
  // The description's offset in 16-bit units from the description table's start.
  DWORD add_description(const std::u16string& text) {
    auto known = descriptions_.find(text);
    if (known != descriptions_.end()) return known->second;
    DWORD offset = static_cast<DWORD>(description_units_.size());
    std::vector<std::u16string> words;
    if (split_words(text, &words) && words_fit(words)) {
      description_units_.push_back(static_cast<WORD>(words.size() + 1));
      for (const std::u16string& word : words) description_units_.push_back(add_word(word));
    } else {
      description_units_.push_back(static_cast<WORD>(LITERAL_DESCRIPTION | (text.size() + 1)));
      description_units_.insert(description_units_.end(), text.begin(), text.end());
    }
    descriptions_.emplace(text, offset);
    return offset;
  }

  const Units& word_units() const { return word_units_; }
  const Units& description_units() const { return description_units_; }

 private:
  // Word references are 16-bit: the words must fit below 65536 units of the word table.
  bool words_fit(const std::vector<std::u16string>& words) const {
    size_t units = word_units_.size();
    for (const std::u16string& word : words) units += word.size() + 2;
    return words.size() + 1 < LITERAL_DESCRIPTION && units <= 0xFFFF;
  }

  WORD add_word(const std::u16string& word) {
    auto known = words_.find(word);
    if (known != words_.end()) return known->second;
    WORD offset = static_cast<WORD>(word_units_.size());
    word_units_.push_back(static_cast<WORD>(word.size() + 1));
    word_units_.insert(word_units_.end(), word.begin(), word.end());
    word_units_.push_back(0);
    words_.emplace(word, offset);
    return offset;
  }

  Units word_units_ = Units(CHAR_TABLE_WORD_TABLE_HEADER / 2, 0);
  Units description_units_;
  std::map<std::u16string, WORD> words_;
  std::map<std::u16string, DWORD> descriptions_;
};

}  // namespace

std::vector<BYTE> make_char_table(std::vector<CharTableSourceEntry> entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.code < b.code; });
  TableText text;
  std::vector<BYTE> table(CHAR_TABLE_HEADER_SIZE + entries.size() * CHAR_TABLE_ENTRY_SIZE, 0);
  size_t at = CHAR_TABLE_HEADER_SIZE;
  for (const CharTableSourceEntry& entry : entries) {
    put_dword(table, at + ENTRY_CODE, entry.code);
    table[at + ENTRY_ATTRIBUTE] = entry.attribute;
    table[at + ENTRY_CLASS] = entry.char_class;
    put_dword(table, at + ENTRY_FIRST_DESCRIPTION, text.add_description(entry.first_description));
    put_dword(table, at + ENTRY_SECOND_DESCRIPTION, text.add_description(entry.second_description));
    at += CHAR_TABLE_ENTRY_SIZE;
  }
  size_t word_table = table.size();
  append_units(table, text.word_units());
  put_dword(table, word_table + 4, static_cast<DWORD>(table.size() - word_table));
  append_units(table, text.description_units());

  DWORD size = static_cast<DWORD>(table.size());
  table.resize(size + CHAR_TABLE_TRAILER_SIZE, 0);
  put_word(table, 0, CHAR_TABLE_TYPE_B);
  put_dword(table, CHAR_TABLE_SIZE_OFFSET, size);
  put_dword(table, CHAR_TABLE_ENTRY_AREA_OFFSET, static_cast<DWORD>(word_table - 16));
  reseal_char_table(table);
  return table;
}

void reseal_char_table(std::vector<BYTE>& table) {
  if (table.size() < CHAR_TABLE_SIZE_OFFSET + 4) return;
  DWORD size = read_table_dword(table.data() + CHAR_TABLE_SIZE_OFFSET);
  if (size + 4ull > table.size()) return;
  put_word(table, size + 2, char_table_checksum(table.data(), size));
}

int write_char_table_file(const char* path, const std::vector<CharTableSourceEntry>& entries) {
  std::vector<BYTE> table = make_char_table(entries);
  FILE* file = fopen(path, "wb");
  if (file == nullptr) return 1;
  size_t written = fwrite(table.data(), 1, table.size(), file);
  return fclose(file) == 0 && written == table.size() ? 0 : 1;
}
