#include "start_mru_list.h"

#include <cstring>
#include <vector>

namespace homescreen {
namespace {

constexpr WORD entry_mark = 0xFFFF;
constexpr size_t skipped_words = 3;

size_t next_mark(const std::vector<WORD>& words, size_t from) {
  while (from < words.size() && words[from] != entry_mark) ++from;
  return from;
}

// Copies the path starting at word `at` (cut at the data's end or at 260 characters) and
// returns where its copy stopped.
size_t copy_path(const std::vector<WORD>& words, size_t at, MruEntry& entry) {
  size_t length = 0;
  while (at + length < words.size() && words[at + length] != 0 && length < path_capacity) {
    entry.path[length] = static_cast<WCHAR>(words[at + length]);
    ++length;
  }
  entry.path[length] = 0;
  entry.path_length = static_cast<WORD>(length);
  return at + length;
}

}  // namespace

void parse_start_mru(const BYTE* bytes, size_t size, PluginState& state) {
  std::vector<WORD> words(size / sizeof(WORD));
  if (!words.empty()) std::memcpy(words.data(), bytes, words.size() * sizeof(WORD));
  state.entry_count = 0;
  state.list_loaded = false;
  if (words.empty() || words[0] == 0) return;
  size_t count = words[0];
  size_t mark = next_mark(words, 0);
  for (size_t i = 0; i < count && i < mru_capacity && mark < words.size(); ++i) {
    size_t path_start = mark + 1 + skipped_words;
    if (path_start >= words.size()) break;
    MruEntry& entry = state.entries[state.entry_count];
    size_t path_end = copy_path(words, path_start, entry);
    if (entry.path_length != 0) {
      entry.image_list = nullptr;
      entry.icon_index = 0;
      entry.display_name[0] = 0;
      std::memcpy(entry.path_copy, entry.path, sizeof(entry.path));
      ++state.entry_count;
      state.list_loaded = true;
    }
    mark = next_mark(words, path_end);
  }
}

namespace {

// The value's first 2048 bytes into `bytes`; 0 when it is missing or empty.
DWORD read_value(BYTE* bytes) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"System\\State\\Shell", 0, 0, &key) != ERROR_SUCCESS) return 0;
  DWORD size = start_mru_read_limit, type = 0;
  LONG read = RegQueryValueExW(key, u"Start MRU", nullptr, &type, bytes, &size);
  RegCloseKey(key);
  return read == ERROR_SUCCESS ? size : 0;
}

}  // namespace

void read_start_mru(PluginState& state) {
  BYTE bytes[start_mru_read_limit];
  DWORD size = read_value(bytes);
  if (size == 0) return;
  parse_start_mru(bytes, size, state);
  std::memcpy(state.read_value, bytes, size);
  state.read_size = size;
}

bool start_mru_changed(const PluginState& state) {
  BYTE bytes[start_mru_read_limit];
  DWORD size = read_value(bytes);
  if (size == 0) return false;
  return size != state.read_size || std::memcmp(bytes, state.read_value, size) != 0;
}

}  // namespace homescreen
