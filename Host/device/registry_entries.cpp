#include "registry_entries.h"

#include <algorithm>

#include "kernel/internal/unicode_text.h"

namespace phone {
namespace {

struct Root {
  std::string_view name;
  HKEY key;
};

const Root roots[] = {
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
};

std::u16string widened(std::string_view text) { return host::text::utf16_from_utf8(text); }

// "[HKEY_...\path]" -> root and path.
bool read_key(std::string_view header, RegistryEntry& current) {
  std::string_view path = header.substr(1, header.size() - 2);
  size_t slash = path.find('\\');
  std::string_view root = path.substr(0, slash);
  auto found = std::find_if(std::begin(roots), std::end(roots), [&](const Root& r) { return r.name == root; });
  if (found == std::end(roots) || slash == std::string_view::npos) return false;
  current.root = found->key;
  current.key = widened(path.substr(slash + 1));
  return true;
}

// The quoted name at the start of a value line, its escapes undone.
bool read_value_name(std::string_view line, std::u16string& name) {
  std::string text;
  for (size_t at = 1; at < line.size(); ++at) {
    if (line[at] == '"') {
      name = widened(text);
      return true;
    }
    if (line[at] == '\\' && at + 1 < line.size()) ++at;
    text += line[at];
  }
  return false;
}

bool is_empty_key(HKEY root, const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, 0, &key) != ERROR_SUCCESS) return false;
  DWORD subkeys = 0;
  DWORD values = 0;
  LONG result = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                 nullptr, nullptr, nullptr);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && subkeys == 0 && values == 0;
}

}  // namespace

bool read_registry_entries(std::string_view text, std::vector<RegistryEntry>& entries) {
  RegistryEntry current{nullptr, {}, {}};
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      if (line.back() != ']' || !read_key(line, current)) return false;
    } else if (current.root == nullptr) {
      return false;
    } else if (line.starts_with("@=")) {
      entries.push_back({current.root, current.key, {}});
    } else if (line[0] == '"') {
      if (!read_value_name(line, current.value)) return false;
      entries.push_back(current);
    }
  }
  return true;
}

void remove_registry_entries(const std::vector<RegistryEntry>& entries) {
  for (const RegistryEntry& entry : entries) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(entry.root, entry.key.c_str(), 0, 0, &key) != ERROR_SUCCESS) continue;
    RegDeleteValueW(key, entry.value.empty() ? nullptr : entry.value.c_str());
    RegCloseKey(key);
  }
  for (const RegistryEntry& entry : entries)
    if (is_empty_key(entry.root, entry.key)) RegDeleteKeyW(entry.root, entry.key.c_str());
}

}  // namespace phone
