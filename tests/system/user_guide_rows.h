// The rows of the user's guide's key tables (docs/user-guide.md), read from the guide itself:
// each table under a "## " heading whose first column is "Key", a row per line, with its keys,
// the default action's name (where the table has that column), what the key does, what the user
// hears and the states where it applies (the "Applies in:" line under the heading). From "what you hear" come the words a test expects: the quoted words the guide
// requires, and whether it promises silence; from "what it does" where the key leaves the user.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace phone_test {

struct GuideRow {
  std::string table;  // the heading the row stands under
  int line = 0;       // its line in the guide
  std::vector<std::string> keys;
  std::string action;  // empty where the table has no action column
  std::string does;
  std::string hears;
  // The places the table's "Applies in:" line names, where the row's keys act as it says.
  std::vector<std::string> applies;
};


inline std::string guide_trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The places an "Applies in: the home screen, the contacts list, a dial." line names; none for
// another line.
inline std::vector<std::string> guide_applies(const std::string& line) {
  constexpr std::string_view opening = "Applies in: ";
  std::vector<std::string> states;
  if (!line.starts_with(opening)) return states;
  std::string names = guide_trimmed(line.substr(opening.size()));
  if (names.ends_with('.')) names.pop_back();
  std::istringstream parts(names);
  for (std::string name; std::getline(parts, name, ',');)
    if (!guide_trimmed(name).empty()) states.push_back(guide_trimmed(name));
  return states;
}

inline std::vector<std::string> guide_cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string body = guide_trimmed(line);
  if (body.size() < 2 || body.front() != '|' || body.back() != '|') return cells;
  std::istringstream parts(body.substr(1, body.size() - 2));
  for (std::string cell; std::getline(parts, cell, '|');) cells.push_back(guide_trimmed(cell));
  return cells;
}

// The spans between a pair of `opening` and `closing` marks, in order.
inline std::vector<std::string> guide_spans(const std::string& text, const std::string& opening,
                                            const std::string& closing) {
  std::vector<std::string> spans;
  for (size_t at = text.find(opening); at != std::string::npos;) {
    size_t end = text.find(closing, at + opening.size());
    if (end == std::string::npos) break;
    spans.push_back(text.substr(at + opening.size(), end - at - opening.size()));
    at = text.find(opening, end + closing.size());
  }
  return spans;
}

// The keys a row's first cell names: "`1` or `q`", "`down`, `up`", and "`1` to `9`" for the
// digits of that range.
inline std::vector<std::string> guide_row_keys(const std::string& cell) {
  std::vector<std::string> keys = guide_spans(cell, "`", "`");
  if (keys.size() == 2 && cell.find(" to ") != std::string::npos && keys[0].size() == 1 && keys[1].size() == 1 &&
      keys[0][0] >= '0' && keys[1][0] <= '9') {
    std::vector<std::string> range;
    for (char digit = keys[0][0]; digit <= keys[1][0]; ++digit) range.push_back(std::string(1, digit));
    return range;
  }
  return keys;
}

// Every row of every key table of the guide, in the guide's order.
inline std::vector<GuideRow> guide_rows(const std::string& guide) {
  std::vector<GuideRow> rows;
  std::string heading;
  std::vector<std::string> applies;
  bool in_key_table = false;
  bool has_action = false;
  std::istringstream lines(guide);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (line.starts_with("## ")) {
      heading = guide_trimmed(line.substr(3));
      applies.clear();
      in_key_table = false;
      continue;
    }
    if (line.starts_with("Applies in: ")) {
      applies = guide_applies(line);
      continue;
    }
    std::vector<std::string> cells = guide_cells(line);
    if (cells.empty()) {
      in_key_table = false;
      continue;
    }
    if (cells[0] == "Key") {
      in_key_table = true;
      has_action = cells.size() == 4 && cells[1] == "Action";
      continue;
    }
    if (!in_key_table || cells[0].starts_with("---") || cells.size() < (has_action ? 4u : 3u)) continue;
    GuideRow row;
    row.table = heading;
    row.line = number;
    row.keys = guide_row_keys(cells[0]);
    size_t at = has_action ? 2 : 1;
    if (has_action) row.action = cells[1];
    row.does = cells[at];
    row.hears = cells[at + 1];
    row.applies = applies;
    rows.push_back(row);
  }
  return rows;
}

// What the guide says a user hears, as a test can check it.
struct GuideWords {
  bool silence = false;   // "Nothing" (by itself, or "Nothing as it opens")
  bool anything = false;  // something is said, the guide quoting nothing that must be
  // Groups of which each must be heard: a group's alternatives are split by " / ", and one
  // alternative is heard when all its words are ("magnifier", "on" / "magnifier", "off").
  std::vector<std::vector<std::vector<std::string>>> required;
  std::vector<std::string> examples;  // quoted after "e.g." or in brackets: shown, not required
};

// The clauses of a cell: its sentences and the parts between semicolons.
inline std::vector<std::string> guide_clauses(const std::string& cell) {
  std::vector<std::string> clauses;
  std::string clause;
  bool quoted = false;
  for (char c : cell) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == ';' || c == ':')) {
      clauses.push_back(clause);
      clause.clear();
      continue;
    }
    clause += c;
  }
  clauses.push_back(clause);
  return clauses;
}

// Reads "what you hear": quotes joined by " / " are one group of alternatives; quotes after
// "e.g." in a clause, or inside brackets, are examples of the screen the guide had in mind, and
// quotes after "then" are what a later key brings.
// "Nothing." alone promises silence; "Nothing as it opens" promises it for the opening key.
inline GuideWords guide_words(const std::string& hears) {
  GuideWords words;
  if (hears.starts_with("Nothing")) {
    words.silence = true;
    return words;
  }
  // A clause that names its case ("past the last", "with none before it", "at the oldest",
  // "closed", "on the first page") says what another screen brings: its words are examples.
  static const char* const conditions[] = {"past ", "with ", "at ", "closed", "on ", "when ", "before "};
  for (const std::string& clause : guide_clauses(hears)) {
    std::string opening = guide_trimmed(clause);
    bool conditional = std::any_of(std::begin(conditions), std::end(conditions),
                                   [&opening](const char* word) { return opening.starts_with(word); });
    size_t example_from = conditional ? 0 : std::min(clause.find("e.g."), clause.find("then "));
    std::vector<std::vector<std::string>> alternatives(1);
    int depth = 0;
    for (size_t at = 0; at < clause.size(); ++at) {
      char c = clause[at];
      if (c == '(') ++depth;
      if (c == ')') --depth;
      if (c == '/' && depth == 0 && at < example_from) alternatives.emplace_back();
      if (c != '"') continue;
      size_t end = clause.find('"', at + 1);
      if (end == std::string::npos) break;
      std::string quoted = clause.substr(at + 1, end - at - 1);
      if (depth > 0 || at > example_from) words.examples.push_back(quoted);
      else alternatives.back().push_back(quoted);
      at = end;
    }
    std::erase_if(alternatives, [](const std::vector<std::string>& words_of) { return words_of.empty(); });
    if (!alternatives.empty()) words.required.push_back(alternatives);
  }
  words.anything = words.required.empty() && !guide_trimmed(hears).empty();
  return words;
}

}  // namespace phone_test
