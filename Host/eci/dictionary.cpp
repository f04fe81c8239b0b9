#include "dictionary.h"

#include "engine_text.h"

#include <outside_speech_engine.h>

#include <algorithm>

namespace eci {
namespace {

bool is_control_or_blank(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }

// Letters and digits of any script; punctuation, symbols and blanks end a word.
bool is_word_character(char16_t c) {
  if (c < 0x80) return (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
  if (c < 0x100) return c >= 0xC0 && c != 0xD7 && c != 0xF7;
  bool punctuation =
      (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFF0F);
  return !punctuation;
}

}  // namespace

bool is_usable_key(std::string_view key) {
  return !key.empty() && key.size() <= Dictionary::text_limit &&
         std::none_of(key.begin(), key.end(), is_control_or_blank);
}

bool is_usable_translation(std::string_view translation) {
  return translation.size() <= Dictionary::text_limit &&
         translation.find_first_of("\t\r\n") == std::string_view::npos;
}

int Dictionary::update(const char* key, const char* translation) {
  if (key == nullptr || !is_usable_key(key)) return eci_dict_invalid;
  if (translation == nullptr) return entries_.erase(key) != 0 ? eci_dict_ok : eci_dict_no_entry;
  if (!is_usable_translation(translation)) return eci_dict_invalid;
  entries_[key] = translation;
  return eci_dict_ok;
}

int Dictionary::answer_entry(Entries::const_iterator entry, const char** key,
                             const char** translation) {
  if (entry == entries_.end()) {
    searching_ = false;
    return eci_dict_no_entry;
  }
  searching_ = true;
  found_key_ = entry->first;
  found_translation_ = entry->second;
  if (key != nullptr) *key = found_key_.c_str();
  if (translation != nullptr) *translation = found_translation_.c_str();
  return eci_dict_ok;
}

int Dictionary::find_first(const char** key, const char** translation) {
  return answer_entry(entries_.begin(), key, translation);
}

int Dictionary::find_next(const char** key, const char** translation) {
  if (!searching_) return eci_dict_no_entry;
  // By key rather than by position, so that entries changed meanwhile do not disturb it.
  return answer_entry(entries_.upper_bound(found_key_), key, translation);
}

const std::string* Dictionary::translation_of(const std::string& word) const {
  auto it = entries_.find(word);
  return it == entries_.end() ? nullptr : &it->second;
}

std::u16string replace_words(std::u16string_view text, const Dictionary& dictionary,
                             UINT code_page) {
  if (dictionary.empty()) return std::u16string(text);
  std::u16string replaced;
  size_t at = 0;
  while (at < text.size()) {
    if (!is_word_character(text[at])) {
      replaced += text[at++];
      continue;
    }
    size_t end = at;
    while (end < text.size() && is_word_character(text[end])) ++end;
    std::u16string_view word = text.substr(at, end - at);
    const std::string* translation = dictionary.translation_of(narrow(word, code_page));
    replaced += translation != nullptr ? widen(*translation, code_page) : std::u16string(word);
    at = end;
  }
  return replaced;
}

}  // namespace eci
