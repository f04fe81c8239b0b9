#include "prompt_label_matching.h"

#include <new>
#include <type_traits>

#include "prompt_labels.h"

namespace {

constexpr int NO_LINE = -1;

// The label a line carries: its text before " =" at its first equals sign, all before the
// value. The table's labels hold no equals sign, so this is the only label the line can carry.
// False when the line carries none.
template <class Char>
bool carried_label(const PromptLine<Char>& line, const Char** end) {
  const Char* equals = line.label;
  while (equals < line.value && *equals != '=') ++equals;
  if (equals == line.value || equals == line.label || equals[-1] != ' ') return false;
  *end = equals - 1;
  return true;
}

// One hash for a line's label and a table label: characters compare as unsigned values.
class LabelHash {
 public:
  void add(unsigned c) { value_ = (value_ ^ c) * 16777619u; }
  unsigned value() const { return value_; }

 private:
  unsigned value_ = 2166136261u;
};

template <class Char>
unsigned hash_of(const Char* begin, const Char* end) {
  LabelHash hash;
  for (const Char* p = begin; p < end; ++p) hash.add(static_cast<std::make_unsigned_t<Char>>(*p));
  return hash.value();
}

unsigned hash_of(const WCHAR* label) {
  LabelHash hash;
  for (; *label != 0; ++label) hash.add(*label);
  return hash.value();
}

// The lines by the label they carry: a chain of lines per bucket, in file order.
template <class Char>
class LineIndex {
 public:
  LineIndex(const PromptLine<Char>* lines, int line_count) : lines_(lines) {
    while (bucket_count_ < 2u * static_cast<unsigned>(line_count)) bucket_count_ *= 2;
    heads_ = new (std::nothrow) int[bucket_count_];
    next_ = new (std::nothrow) int[line_count];
    taken_ = new (std::nothrow) bool[line_count];
    if (!is_ready()) return;
    for (unsigned b = 0; b < bucket_count_; ++b) heads_[b] = NO_LINE;
    for (int i = line_count - 1; i >= 0; --i) {
      taken_[i] = false;
      next_[i] = NO_LINE;
      const Char* end;
      if (!carried_label(lines[i], &end)) continue;
      unsigned bucket = hash_of(lines[i].label, end) & (bucket_count_ - 1);
      next_[i] = heads_[bucket];
      heads_[bucket] = i;
    }
  }
  ~LineIndex() {
    delete[] heads_;
    delete[] next_;
    delete[] taken_;
  }
  LineIndex(const LineIndex&) = delete;
  LineIndex& operator=(const LineIndex&) = delete;

  bool is_ready() const { return heads_ != nullptr && next_ != nullptr && taken_ != nullptr; }

  // Takes the first untaken line with `label` at or after `start`, else the first before it.
  int take(const WCHAR* label, int start) {
    int first = NO_LINE;
    for (int i = heads_[hash_of(label) & (bucket_count_ - 1)]; i != NO_LINE; i = next_[i]) {
      if (taken_[i] || !line_has_label(lines_[i], label)) continue;
      if (i >= start) {
        first = i;
        break;
      }
      if (first == NO_LINE) first = i;
    }
    if (first != NO_LINE) taken_[first] = true;
    return first;
  }

 private:
  const PromptLine<Char>* lines_;
  unsigned bucket_count_ = 1;
  int* heads_ = nullptr;
  int* next_ = nullptr;
  bool* taken_ = nullptr;
};

}  // namespace

template <class Char>
bool match_prompt_labels(const PromptLine<Char>* lines, int line_count, int* line_of_label) {
  LineIndex<Char> index(lines, line_count);
  if (!index.is_ready()) return false;
  int start = 0;
  for (int number = 0; number < prompt_label_count; ++number) {
    int line = index.take(prompt_labels[number], start);
    line_of_label[number] = line;
    if (line != NO_LINE) start = (line + 1) % line_count;
  }
  return true;
}

template bool match_prompt_labels(const PromptLine<char>*, int, int*);
template bool match_prompt_labels(const PromptLine<WCHAR>*, int, int*);
