// Dictionary files: one entry a line, key and translation separated by a tab, 8-bit in the
// code page of the dictionary's language. Read tolerantly: a malformed line is skipped and an
// over-long key or translation is cut.
#include "dictionary.h"

#include <outside_speech_engine.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace eci {
namespace {

// The entry of one line, or false for a line to skip.
bool read_entry(std::string line, std::string& key, std::string& translation) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  size_t tab = line.find('\t');
  if (tab == std::string::npos) return false;
  key = line.substr(0, std::min(tab, Dictionary::text_limit));
  translation = line.substr(tab + 1);
  if (translation.size() > Dictionary::text_limit) translation.resize(Dictionary::text_limit);
  return is_usable_key(key) && is_usable_translation(translation);
}

}  // namespace

int Dictionary::load(const std::string& linux_path) {
  entries_.clear();
  searching_ = false;
  std::ifstream file(linux_path, std::ios::binary);
  if (!file.is_open()) return eci_dict_file_error;
  std::string line, key, translation;
  while (std::getline(file, line))
    if (read_entry(line, key, translation)) entries_[key] = translation;
  return eci_dict_ok;
}

int Dictionary::save(const std::string& linux_path) const {
  std::string temporary = linux_path + ".new";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    for (const auto& [key, translation] : entries_) file << key << '\t' << translation << "\r\n";
    file.flush();
    if (!file.good()) {
      std::remove(temporary.c_str());
      return eci_dict_file_error;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, linux_path, error);
  if (error) {
    std::remove(temporary.c_str());
    return eci_dict_file_error;
  }
  return eci_dict_ok;
}

}  // namespace eci
