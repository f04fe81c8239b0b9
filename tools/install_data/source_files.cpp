// Readers of the readable sources of the installation data.
#include "install_data.h"

#include <fstream>
#include <map>

#include "qvl_pro_s.h"

namespace {

constexpr int PROMPT_COUNT = 6127;

// Classes 0 to 13 index the level rows.
constexpr unsigned long LAST_LEVEL_CLASS = 13;

bool number_of(const std::string& text, int base, unsigned long& value) {
  char* end = nullptr;
  value = strtoul(text.c_str(), &end, base);
  return !text.empty() && *end == 0;
}
bool hexadecimal(const std::string& text, unsigned long& value) { return number_of(text, 16, value); }
bool decimal(const std::string& text, unsigned long& value) { return number_of(text, 10, value); }

std::string problem_at(const std::string& path, int number, const char* what) {
  return path + ":" + std::to_string(number) + ": " + what;
}

// Code page 1252's characters 0x80 to 0x9F (0 where the code page has none).
constexpr char16_t high_controls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string narrow(const WCHAR* text) {
  std::string result;
  for (; text != nullptr && *text != 0; ++text) result += static_cast<char>(*text);
  return result;
}

std::map<std::string, int> label_numbers() {
  std::map<std::string, int> numbers;
  for (int number = 0; number < PROMPT_COUNT; ++number)
    numbers[narrow(qvlpro_GetPromptLabelW(number))] = number;
  return numbers;
}

bool is_family_member(const std::string& label, const std::string& first) {
  if (label.size() <= first.size() || label.compare(0, first.size(), first) != 0) return false;
  return label.find_first_not_of("0123456789abcdef", first.size()) == std::string::npos;
}

}  // namespace

std::vector<NumberedLine> content_lines(const std::string& path, std::vector<std::string>& problems) {
  std::vector<NumberedLine> lines;
  std::ifstream file(path);
  if (!file) problems.push_back("cannot read " + path);
  int number = 0;
  for (std::string line; std::getline(file, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') lines.push_back({number, line});
  }
  return lines;
}

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> fields_of(const std::string& line, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t at; (at = line.find(separator, start)) != std::string::npos; start = at + 1)
    fields.push_back(trimmed(line.substr(start, at - start)));
  fields.push_back(trimmed(line.substr(start)));
  return fields;
}

int prompt_number_of_label(const std::string& label) {
  static const std::map<std::string, int> numbers = label_numbers();
  auto found = numbers.find(label);
  return found != numbers.end() ? found->second : -1;
}

std::u16string utf8_to_utf16(const std::string& utf8) {
  std::u16string out;
  for (size_t at = 0; at < utf8.size();) {
    unsigned char lead = utf8[at];
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && at + k < utf8.size(); ++k) code = (code << 6) | (utf8[at + k] & 0x3F);
    at += extra + 1;
    out += static_cast<char16_t>(code);
  }
  return out;
}

bool to_code_page_1252(const std::string& utf8, std::string& out) {
  out.clear();
  for (char16_t c : utf8_to_utf16(utf8)) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    int found = -1;
    for (int k = 0; k < 32; ++k)
      if (high_controls[k] == c && c != 0) found = k;
    if (found < 0) return false;
    out += static_cast<char>(0x80 + found);
  }
  return true;
}

std::vector<PromptSourceLine> read_prompt_source(const std::string& path,
                                                 std::vector<std::string>& problems) {
  std::vector<PromptSourceLine> result;
  for (const auto& [number, line] : content_lines(path, problems)) {
    size_t equals = line.find(" = ");
    if (equals == std::string::npos || equals == 0 || line.find(' ') != equals)
      problems.push_back(problem_at(path, number, "not a line LABEL = text"));
    else
      result.push_back({number, line.substr(0, equals), line.substr(equals + 3)});
  }
  return result;
}

std::vector<CharTableSourceEntry> read_char_source(const std::string& path,
                                                   std::vector<std::string>& problems) {
  std::vector<CharTableSourceEntry> entries;
  for (const auto& [number, line] : content_lines(path, problems)) {
    std::vector<std::string> fields = fields_of(line, '|');
    unsigned long code = 0, attribute = 0, char_class = 0;
    bool whole = fields.size() == 5 && !fields[3].empty() && hexadecimal(fields[0], code) &&
                 decimal(fields[1], attribute) && attribute <= 7 && decimal(fields[2], char_class) &&
                 char_class <= LAST_LEVEL_CLASS;
    if (!whole) {
      problems.push_back(problem_at(path, number, "not a line code | attribute | class | first | second"));
      continue;
    }
    entries.push_back({static_cast<DWORD>(code), static_cast<BYTE>(attribute),
                       static_cast<BYTE>(char_class), utf8_to_utf16(fields[3]),
                       utf8_to_utf16(fields[4])});
  }
  return entries;
}

std::vector<int> read_reader_prompt_list(const std::string& path,
                                         std::vector<std::string>& problems) {
  std::vector<int> result;
  for (const auto& [line_number, line] : content_lines(path, problems)) {
    bool family = line.rfind("family ", 0) == 0;
    std::string label = trimmed(family ? line.substr(7) : line);
    int first = prompt_number_of_label(label);
    if (first < 0) {
      problems.push_back(problem_at(path, line_number, "unknown label"));
      continue;
    }
    result.push_back(first);
    for (int member = first + 1;
         family && member < PROMPT_COUNT &&
         is_family_member(narrow(qvlpro_GetPromptLabelW(member)), label);
         ++member)
      result.push_back(member);
  }
  return result;
}
