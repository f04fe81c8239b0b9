// The system speech schemes' readable source (verbosity_schemes.txt): which kinds of area are
// named and which of their states are said, in which group, per scheme. Each scheme starts as
// the built-in defaults and the source's lines change it in order.
#include "install_data.h"

#include <cstdlib>

#include "area_types.h"
#include "heap_strings.h"
#include "verbosity.h"

namespace {

struct NamedEntry {
  const char* name;
  int entry;
};
// The context entries, by the kind of area and where it is.
constexpr NamedEntry context_entries[] = {
    {"ITEM_IN_MENU", 0},        {"SYMBOL_IN_MENU", 53},        {"ITEM_IN_TREE", 54},
    {"ITEM_IN_LISTBOX", 55},    {"ITEM_IN_LISTVIEW", 56},      {"CELL_IN_HYPERTEXT", 57},
    {"ITEM_IN_POPUP_COMBO", 58}, {"TAB_IN_VERTICAL_TABS", 59}, {"ITEM_IN_HYPERTEXT", 60},
    {"CHECKCONTROL_IN_TREE", 63}, {"RADIOCONTROL_IN_TREE", 64}};

struct NamedState {
  const char* name;
  DWORD code;
};
// The states the reader works out itself; the area states go by their own names.
constexpr NamedState derived_states[] = {
    {"frame_info", 239},      {"formula", 240},     {"progress", 241},      {"url", 242},
    {"table_size", 243},      {"error", 244},       {"description", 245},   {"comment", 246},
    {"help", 247},            {"shortcut", 248},    {"number", 249},        {"column_label", 250},
    {"row_label", 251},       {"colour", 252},      {"scroll_position", 253},
    {"trackbar_position", 254}};
constexpr const char* area_state_names[AREA_STATES] = {
    "checked", "greyed", "readonly", "default_control", "orientation", "scroll", "focus", "edit",
    "heading", "button", "selected", "busy", "order", "expanded", "sort", "open", "symbol",
    "border", "visited", "item", "comment_mark", "error_mark", "pivot", "password", "formula_mark",
    "print_area", "last_cell", "merged", "ime_mode", "ime_on_top", "key_layout"};

bool entry_named(const std::string& name, int& entry) {
  if (name == "*") {
    entry = SchemeSourceLine::EVERY_ENTRY;
    return true;
  }
  for (const NamedEntry& context : context_entries)
    if (name == context.name) {
      entry = context.entry;
      return true;
    }
  DWORD type = 0;
  if (!area_type_named(name, type)) return false;
  entry = verbosity_entry_index_of_type(static_cast<int>(type));
  return entry >= 0;
}

bool state_named(const std::string& name, DWORD& code) {
  for (DWORD bit = 0; bit < AREA_STATES; ++bit)
    if (name == area_state_names[bit]) {
      code = bit;
      return true;
    }
  for (const NamedState& state : derived_states)
    if (name == state.name) {
      code = state.code;
      return true;
    }
  return false;
}

// "N" or "N-M" with 1 <= N <= M <= 4.
bool parse_schemes(const std::string& text, int& first, int& last) {
  char* end = nullptr;
  first = static_cast<int>(std::strtol(text.c_str(), &end, 10));
  last = first;
  if (end == text.c_str()) return false;
  if (*end == '-') {
    const char* from = end + 1;
    last = static_cast<int>(std::strtol(from, &end, 10));
    if (end == from) return false;
  }
  return *end == 0 && first >= 1 && first <= last && last <= static_cast<int>(SYSTEM_SCHEMES);
}

// "", "-", "before", "after", or "before"/"after" followed by a quoted text.
bool parse_type_name(const std::string& text, SchemeSourceLine& line) {
  std::string word = text.substr(0, text.find(' '));
  std::string rest = trimmed(text.substr(word.size()));
  if (word.empty()) line.type_name = SchemeTypeName::unchanged;
  else if (word == "-") line.type_name = SchemeTypeName::silent;
  else if (word == "before") line.type_name = SchemeTypeName::before;
  else if (word == "after") line.type_name = SchemeTypeName::after;
  else return false;
  if (rest.empty()) return true;
  bool spoken = line.type_name == SchemeTypeName::before || line.type_name == SchemeTypeName::after;
  if (!spoken || rest.size() < 3 || rest.front() != '"' || rest.back() != '"') return false;
  line.type_text = rest.substr(1, rest.size() - 2);
  return line.type_text.find('"') == std::string::npos;
}

// One "state", "state=group" or "state=group!" ("*" for every state of the entry).
bool parse_state(const std::string& text, SchemeStateSetting& setting) {
  size_t equals = text.find('=');
  std::string name = text.substr(0, equals);
  setting.every = name == "*";
  if (!setting.every && !state_named(name, setting.code)) return false;
  setting.group = SchemeStateSetting::DEFAULT_GROUP;
  setting.only_changed = false;
  if (equals == std::string::npos) return true;
  std::string group = text.substr(equals + 1);
  if (!group.empty() && group.back() == '!') {
    setting.only_changed = true;
    group.pop_back();
  }
  if (group.size() != 1 || group[0] < '0' || group[0] > '3') return false;
  setting.group = group[0] - '0';
  return true;
}

std::string at_line(int number) { return "line " + std::to_string(number) + ": "; }

void apply_state(AreaVerbosity& entry, int output, const SchemeStateSetting& setting) {
  const AreaVerbosity& defaults = verbosity_defaults[output][entry.index].states;
  for (StateVerb* state = entry.first_state(); state != nullptr; state = state->next_state()) {
    if (!setting.every && state->state != setting.code) continue;
    if (setting.group == SchemeStateSetting::DEFAULT_GROUP) {
      const StateVerb* fallback = find_state_verb(&defaults, state->state);
      state->order = fallback != nullptr ? fallback->order : 0;
      state->flags = fallback != nullptr ? fallback->flags : 0;
    } else {
      state->order = static_cast<BYTE>(setting.group);
      state->flags = setting.only_changed ? 1 : 0;
    }
  }
}

void apply_to_entry(const SchemeSourceLine& line, AreaVerbosity& entry) {
  for (const SchemeStateSetting& setting : line.states) apply_state(entry, 0, setting);
  if (line.type_name == SchemeTypeName::unchanged) return;
  DeleteString(&entry.user);
  entry.control = 0;
  if (line.type_name == SchemeTypeName::silent) {
    entry.enable = 0;
    return;
  }
  entry.enable = 1;
  entry.order = line.type_name == SchemeTypeName::before ? 0 : 1;
  if (line.type_text.empty()) return;
  std::u16string text = utf8_to_utf16(line.type_text);
  NewString(&entry.user, text.c_str());
  entry.control = 1;
}

}  // namespace

std::vector<SchemeSourceLine> read_scheme_source(const std::string& path,
                                                 std::vector<std::string>& problems) {
  std::vector<SchemeSourceLine> lines;
  for (const NumberedLine& numbered : content_lines(path, problems)) {
    std::vector<std::string> fields = fields_of(numbered.text, '|');
    std::string where = at_line(numbered.number);
    if (fields.size() != 4) {
      problems.push_back(where + "four fields separated by | are wanted");
      continue;
    }
    SchemeSourceLine line{};
    line.line_number = numbered.number;
    if (!parse_schemes(fields[0], line.first_scheme, line.last_scheme)) {
      problems.push_back(where + "no scheme number 1 to 4 or range of them: " + fields[0]);
      continue;
    }
    if (!entry_named(fields[1], line.entry)) {
      problems.push_back(where + "no kind of area with a verbosity entry: " + fields[1]);
      continue;
    }
    if (!parse_type_name(fields[2], line)) {
      problems.push_back(where + "the kind's name is -, before or after (with a quoted text): " + fields[2]);
      continue;
    }
    bool states_read = true;
    for (size_t at = 0; at < fields[3].size();) {
      size_t blank = fields[3].find(' ', at);
      if (blank == std::string::npos) blank = fields[3].size();
      std::string word = fields[3].substr(at, blank - at);
      at = blank + 1;
      if (word.empty()) continue;
      SchemeStateSetting setting{};
      if (!parse_state(word, setting)) {
        problems.push_back(where + "no state, or no group 0 to 3: " + word);
        states_read = false;
        break;
      }
      line.states.push_back(setting);
    }
    if (states_read) lines.push_back(line);
  }
  return lines;
}

void apply_scheme_source(const std::vector<SchemeSourceLine>& lines, VerbosityScheme& scheme,
                         int number, std::vector<std::string>& problems) {
  for (const SchemeSourceLine& line : lines) {
    if (number < line.first_scheme || number > line.last_scheme) continue;
    if (line.entry != SchemeSourceLine::EVERY_ENTRY) {
      AreaVerbosity& entry = scheme.entries[line.entry];
      for (const SchemeStateSetting& setting : line.states)
        if (!setting.every && find_state_verb(&entry, setting.code) == nullptr)
          problems.push_back(at_line(line.line_number) + "its kind of area has no state " +
                             std::to_string(setting.code));
      apply_to_entry(line, entry);
      continue;
    }
    for (AreaVerbosity& entry : scheme.entries) apply_to_entry(line, entry);
  }
}
