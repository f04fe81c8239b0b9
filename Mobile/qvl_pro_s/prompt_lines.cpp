#include "prompt_lines.h"

#include <new>
#include <type_traits>

#include "lead_bytes.h"

namespace {

template <class Char>
const Char* next_char(const Char* p, const Char* end) {
  if constexpr (std::is_same_v<Char, char>) {
    if (is_lead_byte(static_cast<BYTE>(*p)) && p + 1 < end) return p + 2;
  }
  return p + 1;
}

// "=X=" with an upper-case letter X.
template <class Char>
bool is_variant_marker(const Char* p, const Char* end) {
  return end - p >= 3 && p[0] == '=' && p[1] >= 'A' && p[1] <= 'Z' && p[2] == '=';
}

template <class Char>
const Char* find_variant_marker(const Char* p, const Char* end) {
  for (; p < end; p = next_char(p, end)) {
    if (is_variant_marker(p, end)) return p;
  }
  return nullptr;
}

template <class Char>
const Char* skip_blanks(const Char* p, const Char* end) {
  while (p < end && *p == ' ') ++p;
  return p;
}

// Reads one line without its line break; false unless it is a prompt line.
template <class Char>
bool read_prompt_line(const Char* line, const Char* end, PromptLine<Char>* out) {
  const Char* equals = line;
  for (; equals < end && *equals != '='; equals = next_char(equals, end)) {
    if (*equals == ';') return false;
  }
  if (equals == end) return false;
  if (!is_variant_marker(equals, end)) {
    *out = {line, skip_blanks(equals + 1, end), end};
    return true;
  }
  const Char* marker = equals;
  while (marker != nullptr && marker[1] != 'S') marker = find_variant_marker(marker + 3, end);
  if (marker == nullptr) return false;
  const Char* value = skip_blanks(marker + 3, end);
  const Char* next_marker = find_variant_marker(value, end);
  *out = {line, value, next_marker != nullptr ? next_marker : end};
  return true;
}

}  // namespace

namespace {

// Hands each prompt line of [text, end) to `take`, in file order, until it returns false.
template <class Char, class Take>
void walk_prompt_lines(const Char* text, const Char* end, Take take) {
  const Char* line = text;
  while (line < end) {
    const Char* line_end = line;
    while (line_end < end && *line_end != '\r' && *line_end != '\n')
      line_end = next_char(line_end, end);
    if (line_end == end) break;
    PromptLine<Char> prompt_line;
    if (read_prompt_line(line, line_end, &prompt_line) && !take(prompt_line)) return;
    line = line_end + 1;
  }
}

}  // namespace

template <class Char>
int find_prompt_lines(const Char* text, const Char* end, PromptLine<Char>* lines) {
  int count = 0;
  walk_prompt_lines(text, end, [&](const PromptLine<Char>& line) {
    if (lines != nullptr) lines[count] = line;
    ++count;
    return true;
  });
  return count;
}

template <class Char>
int collect_prompt_lines(const Char* text, const Char* end, PromptLine<Char>** lines) {
  *lines = nullptr;
  int count = 0;
  int capacity = 0;
  bool out_of_memory = false;
  walk_prompt_lines(text, end, [&](const PromptLine<Char>& line) {
    if (count == capacity) {
      // Room for about a line a 32 characters of what is left, doubled when that runs out.
      int wanted = capacity == 0 ? static_cast<int>((end - line.label) / 32) + 16 : capacity * 2;
      auto* grown = new (std::nothrow) PromptLine<Char>[wanted];
      if (grown == nullptr) {
        out_of_memory = true;
        ++count;  // the line is counted, not kept
        return false;
      }
      for (int i = 0; i < count; ++i) grown[i] = (*lines)[i];
      delete[] *lines;
      *lines = grown;
      capacity = wanted;
    }
    (*lines)[count++] = line;
    return true;
  });
  if (out_of_memory) {
    delete[] *lines;
    *lines = nullptr;
  }
  return count;
}

template <class Char>
bool line_has_label(const PromptLine<Char>& line, const WCHAR* label) {
  const Char* p = line.label;
  for (; *label != 0; ++label, ++p) {
    if (p >= line.value || static_cast<std::make_unsigned_t<Char>>(*p) != *label) return false;
  }
  if (p >= line.value || *p != ' ') return false;
  ++p;
  return p < line.value && *p == '=';
}

template <class Char>
void copy_prompt_value(const PromptLine<Char>& line, Char* buffer, int capacity) {
  const Char* begin = line.value;
  const Char* end = line.value_end;
  while (end - begin > 1 && end[-1] == ' ') --end;
  if (end - begin >= 2 && *begin == '"' && end[-1] == '"') {
    ++begin;
    --end;
  }
  const Char* cut = begin;
  while (cut < end && next_char(cut, end) - begin <= capacity - 1) cut = next_char(cut, end);
  Char* out = buffer;
  for (const Char* p = begin; p < cut; ++p) *out++ = *p;
  *out = 0;
}

template int find_prompt_lines(const char*, const char*, PromptLine<char>*);
template int find_prompt_lines(const WCHAR*, const WCHAR*, PromptLine<WCHAR>*);
template int collect_prompt_lines(const char*, const char*, PromptLine<char>**);
template int collect_prompt_lines(const WCHAR*, const WCHAR*, PromptLine<WCHAR>**);
template bool line_has_label(const PromptLine<char>&, const WCHAR*);
template bool line_has_label(const PromptLine<WCHAR>&, const WCHAR*);
template void copy_prompt_value(const PromptLine<char>&, char*, int);
template void copy_prompt_value(const PromptLine<WCHAR>&, WCHAR*, int);
