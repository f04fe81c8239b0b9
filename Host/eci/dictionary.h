// A pronunciation dictionary: whole words of a text are replaced by their translation before
// synthesis. Keys and translations are 8-bit texts in the code page of the dictionary's
// language; entries are kept in key order (byte order).
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>

namespace eci {

class Dictionary {
 public:
  // The longest key or translation, in bytes.
  static constexpr size_t text_limit = 255;

  // Adds or replaces an entry; a null translation removes it. Answers an eci_dict_* result.
  int update(const char* key, const char* translation);
  // Answer eci_dict_ok with the entry, or eci_dict_no_entry. The texts stay valid until the
  // next call on this dictionary.
  int find_first(const char** key, const char** translation);
  int find_next(const char** key, const char** translation);
  // The translation of a word, or null.
  const std::string* translation_of(const std::string& word) const;
  bool empty() const { return entries_.empty(); }

  // Replace the entries by those of the file (missing file: none, and eci_dict_file_error).
  int load(const std::string& linux_path);
  // Writes the entries through a temporary file, so a failed write keeps the old file.
  int save(const std::string& linux_path) const;

 private:
  using Entries = std::map<std::string, std::string>;
  int answer_entry(Entries::const_iterator entry, const char** key, const char** translation);

  Entries entries_;
  bool searching_ = false;
  std::string found_key_;
  std::string found_translation_;
};

// A key is one word: not empty, at most text_limit bytes, no blank or control character.
bool is_usable_key(std::string_view key);
// A translation fits on its line of a dictionary file: no tab or line break, not too long.
bool is_usable_translation(std::string_view translation);

// The text with every whole word that the dictionary holds replaced by its translation.
std::u16string replace_words(std::u16string_view text, const Dictionary& dictionary,
                             UINT code_page);

}  // namespace eci
