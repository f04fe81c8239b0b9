// Reads the registry file's text into a hive, line by line.
#include "registry/internal/line_reader.h"
#include "registry/internal/text_format.h"
#include "registry/internal/utf8.h"

#include <cstring>
#include <string>

namespace host::registry {
namespace {

std::vector<BYTE> string_bytes(std::u16string_view text) {
  std::vector<BYTE> data((text.size() + 1) * sizeof(char16_t));
  std::memcpy(data.data(), text.data(), text.size() * sizeof(char16_t));
  return data;  // the terminator is already zero
}

bool read_string_data(LineReader& reader, Value& value) {
  std::u16string text;
  if (!reader.read_quoted(text)) return false;
  value.data = string_bytes(text);
  return true;
}

bool read_sz(LineReader& reader, Value& value) {
  value.type = REG_SZ;
  return read_string_data(reader, value);
}

bool read_expand_sz(LineReader& reader, Value& value) {
  value.type = REG_EXPAND_SZ;
  return read_string_data(reader, value);
}

bool read_multi_sz(LineReader& reader, Value& value) {
  value.type = REG_MULTI_SZ;
  std::u16string all;
  bool first = true;
  while (!reader.at_end() && (first || reader.take(','))) {
    std::u16string text;
    if (!reader.read_quoted(text)) return false;
    if (text.empty() || text.find(u'\0') != std::u16string::npos) {
      return reader.fail("a multi-string cannot hold an empty string");
    }
    all += text;
    all += u'\0';
    first = false;
  }
  value.data = string_bytes(all);
  return true;
}

bool read_dword(LineReader& reader, Value& value) {
  value.type = REG_DWORD;
  DWORD number;
  if (!reader.read_hex_number(reader.read_until(' '), number)) return false;
  value.data.resize(sizeof number);
  std::memcpy(value.data.data(), &number, sizeof number);
  return true;
}

bool read_binary(LineReader& reader, Value& value) {
  value.type = REG_BINARY;
  return reader.read_hex_bytes(value.data);
}

struct DataForm {
  std::string_view word;
  bool (*read)(LineReader& reader, Value& value);
};

constexpr DataForm data_forms[] = {
    {"dword", read_dword},
    {"hex", read_binary},
    {"expand_sz", read_expand_sz},
    {"multi_sz", read_multi_sz},
};

// After the '=': a quoted string, "word:" followed by that form's data, or "hex(N):" with
// raw bytes of type N.
bool read_data(LineReader& reader, Value& value) {
  if (reader.peek() == '"') return read_sz(reader, value);
  std::string_view word = reader.read_word();
  if (!reader.take(':')) return reader.fail("unrecognised value data");
  if (word.size() > 5 && word.starts_with("hex(") && word.ends_with(")")) {
    if (!reader.read_hex_number(word.substr(4, word.size() - 5), value.type)) return false;
    return reader.read_hex_bytes(value.data);
  }
  for (const auto& form : data_forms) {
    if (form.word == word) return form.read(reader, value);
  }
  return reader.fail("unknown value type '" + std::string(word) + "'");
}

bool read_value_line(LineReader& reader, Key* key) {
  if (!key) return reader.fail("a value before any [key] section");
  std::u16string name;
  if (!reader.take('@') && !reader.read_quoted(name)) return false;
  if (!reader.take('=')) return reader.fail("expected '=' after the value name");
  Value value;
  if (!read_data(reader, value)) return false;
  if (!reader.at_end()) return reader.fail("unexpected text after the value");
  set_value(*key, name, value.type, std::move(value.data));
  return true;
}

bool find_root(std::string_view name, KeyRef& root, const Hive& hive) {
  for (size_t i = 0; i < root_count; ++i) {
    if (root_name(Root(i)) == name) {
      root = hive.roots[i];
      return true;
    }
  }
  return false;
}

// One name of a section header: plain UTF-8 up to the next backslash, or a quoted string.
bool read_key_name(LineReader& reader, std::u16string& name) {
  if (reader.peek() == '"') {
    if (!reader.read_quoted(name)) return false;
    if (name.find(u'\\') != std::u16string::npos) return reader.fail("a key name with a backslash");
  } else if (!decode_utf8(reader.read_until('\\'), name)) {
    return reader.fail("a key name that is not UTF-8");
  }
  if (name.empty()) return reader.fail("an empty key name");
  if (!reader.at_end() && !reader.take('\\')) return reader.fail("unexpected text after a key name");
  return true;
}

// "[ROOT\Name\Name]": creates the keys as needed and makes the last one current.
bool read_section_line(std::string_view line, Hive& hive, KeyRef& current, LineReader& reader) {
  if (line.size() < 2 || line.back() != ']') return reader.fail("a [key] section without its ']'");
  LineReader path(line.substr(1, line.size() - 2));
  std::string_view root = path.read_until('\\');
  if (!find_root(root, current, hive)) return reader.fail("unknown root key '" + std::string(root) + "'");
  path.take('\\');
  while (!path.at_end()) {
    std::u16string name;
    if (!read_key_name(path, name)) return reader.fail(path.error());
    current = subkey_or_create(*current, name);
    if (!current) {
      return reader.fail("a key nested deeper than " + std::to_string(max_key_depth) + " levels");
    }
  }
  return true;
}

std::string_view trimmed(std::string_view line) {
  constexpr std::string_view blanks = " \t\r";
  size_t first = line.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

bool read_line(std::string_view line, Hive& hive, KeyRef& current, std::string& error) {
  LineReader reader(line);
  bool read = true;
  if (line.empty() || line[0] == ';') {
    read = true;
  } else if (line[0] == '[') {
    read = read_section_line(line, hive, current, reader);
  } else if (line[0] == '"' || line[0] == '@') {
    read = read_value_line(reader, current.get());
  } else {
    read = reader.fail("a line that is neither a [key] section nor a value");
  }
  if (!read) error = reader.error();
  return read;
}

}  // namespace

bool read_hive_text(std::string_view text, Hive& hive, TextError& error) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  KeyRef current;
  size_t line_number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++line_number;
    if (!read_line(trimmed(text.substr(start, end - start)), hive, current, error.message)) {
      error.line = line_number;
      return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace host::registry
