#include "prompt_loader.h"

#include <stdio.h>
#include <wchar.h>

#include <new>

#include "lead_bytes.h"
#include "prompt_label_matching.h"
#include "prompt_labels.h"
#include "prompt_lines.h"
#include "prompt_markup.h"
#include "prompt_store.h"

namespace {

constexpr BYTE BYTE_ORDER_MARK[2] = {0xFF, 0xFE};

// A prompt file opened for mapping and mapped whole, read-only; closed on every path.
class MappedPromptFile {
 public:
  explicit MappedPromptFile(const WCHAR* path) {
    file_ = CreateFileForMappingW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) return;
    size_ = GetFileSize(file_, nullptr);
    mapping_ = CreateFileMappingW(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping_ == nullptr) return;
    view_ = static_cast<const BYTE*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
  }
  ~MappedPromptFile() {
    if (view_ != nullptr) UnmapViewOfFile(view_);
    if (mapping_ != nullptr) CloseHandle(mapping_);
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  MappedPromptFile(const MappedPromptFile&) = delete;
  MappedPromptFile& operator=(const MappedPromptFile&) = delete;

  bool is_mapped() const { return view_ != nullptr && size_ != INVALID_FILE_SIZE; }
  bool is_unicode() const {
    return size_ > 1 && view_[0] == BYTE_ORDER_MARK[0] && view_[1] == BYTE_ORDER_MARK[1];
  }
  const BYTE* view() const { return view_; }
  DWORD size() const { return size_; }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  HANDLE mapping_ = nullptr;
  const BYTE* view_ = nullptr;
  DWORD size_ = 0;
};

bool parse_value(char* value, DWORD* codes, int capacity, int* count) {
  return parse_prompt_markup(value, codes, capacity, CP_ACP, count) != 0;
}

bool parse_value(WCHAR* value, DWORD* codes, int capacity, int* count) {
  return parse_prompt_markup_w(value, codes, capacity, count) != 0;
}

// Parses the line's value and stores it as prompt `number`; 1 when the prompt counts as set.
// A valid empty value counts, yet leaves the defaults.
template <class Char>
int store_line(PromptSet& set, int number, const PromptLine<Char>& line) {
  Char value[PROMPT_VALUE_LIMIT + 1];
  DWORD codes[PROMPT_VALUE_LIMIT + 1];
  WCHAR wide[PROMPT_VALUE_LIMIT + 1];
  int count = 0;
  copy_prompt_value(line, value, PROMPT_VALUE_LIMIT + 1);
  if (!parse_value(value, codes, PROMPT_VALUE_LIMIT + 1, &count)) return 0;
  bool keeps_codes = number < PROMPTS_WITH_CODES;
  if (keeps_codes && count == 0) return 1;
  render_prompt_wide(wide, PROMPT_VALUE_LIMIT + 1, codes);
  return store_prompt(set, number, wide, keeps_codes ? codes : nullptr) ? 1 : 0;
}

// Stores the prompt of every label that takes a line, in number order.
template <class Char>
int match_labels(PromptSet& set, const PromptLine<Char>* lines, int line_count) {
  auto* line_of_label = new (std::nothrow) int[prompt_label_count];
  if (line_of_label == nullptr) return 0;
  int prompts_set = 0;
  if (match_prompt_labels(lines, line_count, line_of_label)) {
    for (int number = 0; number < prompt_label_count; ++number) {
      if (line_of_label[number] >= 0)
        prompts_set += store_line(set, number, lines[line_of_label[number]]);
    }
  }
  delete[] line_of_label;
  return prompts_set;
}

// The prompts set from the text; `line_count` tells how many prompt lines it has.
template <class Char>
int load_text(PromptSet& set, const Char* text, const Char* end, int* line_count_out) {
  PromptLine<Char>* lines = nullptr;
  int line_count = collect_prompt_lines(text, end, &lines);
  *line_count_out = line_count;
  if (lines == nullptr) return 0;
  int prompts_set = match_labels(set, lines, line_count);
  delete[] lines;
  return prompts_set;
}

}  // namespace

bool prompt_file_path(WCHAR* path, int language, const WCHAR* folder, int type) {
  if (folder == nullptr) return false;
  const WCHAR* prefix = type == 1 ? u"KOV" : type == 2 ? u"VUD" : u"PRO";
  WCHAR name[32];
  swprintf(name, u"\\%s%05d.INI", prefix, language);
  if (wcslen(folder) + wcslen(name) >= MAX_PATH) return false;
  wcscpy(path, folder);
  wcscat(path, name);
  return true;
}

int load_prompt_file(int language, const WCHAR* folder, int type) {
  fill_lead_byte_table();
  WCHAR path[MAX_PATH];
  if (!prompt_file_path(path, language, folder, type)) return 0;
  MappedPromptFile file(path);
  if (!file.is_mapped()) return 0;

  PromptSet& set = begin_prompt_load();
  int prompts_set;
  int line_count = 0;
  if (file.is_unicode()) {
    auto* text = reinterpret_cast<const WCHAR*>(file.view() + sizeof BYTE_ORDER_MARK);
    prompts_set = load_text(set, text, text + (file.size() / 2 - 1), &line_count);
  } else {
    auto* text = reinterpret_cast<const char*>(file.view());
    prompts_set = load_text(set, text, text + file.size(), &line_count);
  }
  // A file without prompt lines empties every prompt; one whose lines set nothing leaves the
  // loaded language in place.
  if (prompts_set > 0 || line_count == 0) {
    commit_prompt_load();
  } else {
    abandon_prompt_load();
  }
  return prompts_set;
}

int is_unicode_prompt_file(int language, const WCHAR* folder, int type) {
  WCHAR path[MAX_PATH];
  if (!prompt_file_path(path, language, folder, type)) return 0;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  BYTE start[2] = {0, 0};
  DWORD read = 0;
  BOOL done = ReadFile(file, start, sizeof start, &read, nullptr);
  CloseHandle(file);
  return done && read == sizeof start && start[0] == BYTE_ORDER_MARK[0] &&
                 start[1] == BYTE_ORDER_MARK[1]
             ? 1
             : 0;
}
