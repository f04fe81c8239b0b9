// Writes a hive as the registry file's text: sections in tree order (a key before its
// subkeys, siblings in creation order), values in creation order.
#include "registry/internal/text_format.h"
#include "registry/internal/utf8.h"

#include <cstdio>
#include <cstring>

namespace host::registry {
namespace {

std::u16string_view as_units(const std::vector<BYTE>& data) {
  return {reinterpret_cast<const char16_t*>(data.data()), data.size() / 2};
}

// A string value as the text can show it: whole UTF-16 units ending in the one terminator.
bool is_plain_string(const std::vector<BYTE>& data) {
  if (data.size() < 2 || data.size() % 2) return false;
  auto units = as_units(data);
  return units.find(u'\0') == units.size() - 1;
}

// A multi-string value split into its strings: non-empty strings each with its terminator,
// then the empty one that ends the list.
bool split_multi_string(const std::vector<BYTE>& data, std::vector<std::u16string_view>& strings) {
  if (data.size() < 2 || data.size() % 2) return false;
  auto units = as_units(data);
  size_t start = 0;
  while (start < units.size()) {
    size_t end = units.find(u'\0', start);
    if (end == std::u16string_view::npos) return false;
    if (end == start) return end == units.size() - 1;
    strings.push_back(units.substr(start, end - start));
    start = end + 1;
  }
  return false;
}

void append_unit_escape(char16_t unit, std::string& out) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(unit));
  out += escape;
}

bool needs_escape(char16_t c) { return c < 0x20 || c == 0x7F; }

void append_quoted(std::u16string_view text, std::string& out) {
  out += '"';
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    switch (c) {
      case u'\\': out += "\\\\"; continue;
      case u'"': out += "\\\""; continue;
      case u'\n': out += "\\n"; continue;
      case u'\r': out += "\\r"; continue;
      case u'\t': out += "\\t"; continue;
    }
    if (is_high_surrogate(c) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
      append_utf8(code_point_of_pair(c, text[i + 1]), out);
      ++i;
    } else if (needs_escape(c) || is_high_surrogate(c) || is_low_surrogate(c)) {
      append_unit_escape(c, out);
    } else {
      append_utf8(c, out);
    }
  }
  out += '"';
}

// A key name in a section header: as it is, or quoted when it holds a character that would
// need an escape or starts with a quote.
void append_key_name(std::u16string_view name, std::string& out) {
  bool plain = !name.empty() && name[0] != u'"';
  for (size_t i = 0; plain && i < name.size(); ++i) {
    char16_t c = name[i];
    if (needs_escape(c) || is_low_surrogate(c)) plain = false;
    if (is_high_surrogate(c)) plain = (i + 1 < name.size() && is_low_surrogate(name[++i]));
  }
  if (!plain) return append_quoted(name, out);
  out += utf8_from_utf16(name);  // every surrogate in a plain name is in a pair
}

void append_hex_bytes(const std::vector<BYTE>& data, std::string& out) {
  char byte[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", unsigned(data[i]));
    out += byte;
  }
}

void append_data(const Value& value, std::string& out) {
  std::vector<std::u16string_view> strings;
  if (value.type == REG_SZ && is_plain_string(value.data)) {
    return append_quoted(as_units(value.data).substr(0, value.data.size() / 2 - 1), out);
  }
  if (value.type == REG_EXPAND_SZ && is_plain_string(value.data)) {
    out += "expand_sz:";
    return append_quoted(as_units(value.data).substr(0, value.data.size() / 2 - 1), out);
  }
  if (value.type == REG_MULTI_SZ && split_multi_string(value.data, strings)) {
    out += "multi_sz:";
    for (size_t i = 0; i < strings.size(); ++i) {
      if (i) out += ',';
      append_quoted(strings[i], out);
    }
    return;
  }
  if (value.type == REG_DWORD && value.data.size() == sizeof(DWORD)) {
    DWORD number;
    std::memcpy(&number, value.data.data(), sizeof number);
    char text[16];
    std::snprintf(text, sizeof text, "dword:%08lx", number);
    out += text;
    return;
  }
  if (value.type == REG_BINARY) {
    out += "hex:";
  } else {
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%lx):", value.type);
    out += prefix;
  }
  append_hex_bytes(value.data, out);
}

void append_value(const Value& value, std::string& out) {
  if (value.name.empty()) {
    out += '@';
  } else {
    append_quoted(value.name, out);
  }
  out += '=';
  append_data(value, out);
  out += '\n';
}

// Every key but a root gets its section, so that empty keys are kept too.
void append_key(const std::string& path, const Key& key, bool is_root, std::string& out) {
  if (!is_root || !key.values.empty()) {
    out += "\n[" + path + "]\n";
    for (const auto& value : key.values) append_value(value, out);
  }
  for (const auto& subkey : key.subkeys) {
    std::string subkey_path = path + '\\';
    append_key_name(subkey->name, subkey_path);
    append_key(subkey_path, *subkey, false, out);
  }
}

}  // namespace

std::string write_hive_text(const Hive& hive) {
  std::string out = "; The phone's registry: one key a section, its values below it.\n";
  for (size_t i = 0; i < root_count; ++i) {
    append_key(std::string(root_name(Root(i))), *hive.roots[i], true, out);
  }
  return out;
}

}  // namespace host::registry
