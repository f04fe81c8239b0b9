// The steps of the web corpus known to be judged wrong (web_corpus_known_wrong.txt): one line a
// step, "<page> | <move> <n> | <faults> | <said> | <why>", where <n> counts that move on the
// page from 1, <faults> are the judge's fault names joined by ", ", <said> is each line the
// reader said in double quotes (a quote or backslash in it after a backslash), and <why> is a
// short note for the reader of the list that no comparison uses. A played step is compared by
// all fields but the note: one that is wrong and not listed, or listed and no longer wrong as
// listed, is a difference for the test to fail on.
#pragma once

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace web_corpus {

struct WrongStep {
  std::string page;
  std::string step;    // "<move> <n>"
  std::string faults;  // "passed over, kind"
  std::vector<std::string> said;
  std::string why;

  std::string key() const;
};

inline std::string quoted_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += ' ';
    out += '"';
    for (char c : line) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out;
}

inline std::string WrongStep::key() const { return page + " | " + step + " | " + faults + " | " + quoted_lines(said); }

inline std::string list_line(const WrongStep& step) { return step.key() + " | " + step.why; }

// The steps of the list's text; `problem` names the first line that is not understood.
inline std::vector<WrongStep> read_wrong_steps(const std::string& file, std::string& problem) {
  std::vector<WrongStep> steps;
  std::istringstream in(file);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    auto fail = [&](const char* what) {
      problem = "line " + std::to_string(number) + ": " + what + ": " + line;
      return std::vector<WrongStep>{};
    };
    WrongStep step;
    size_t at = 0;
    // The three fields before the lines said.
    for (std::string* field : {&step.page, &step.step, &step.faults}) {
      size_t bar = line.find(" | ", at);
      if (bar == std::string::npos) return fail("fewer fields than five");
      *field = line.substr(at, bar - at);
      at = bar + 3;
    }
    // The lines said, each quoted, up to the bar before the note.
    while (at < line.size() && line[at] == '"') {
      std::string said;
      for (++at; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] == '\\' && at + 1 < line.size()) ++at;
        said += line[at];
      }
      if (at >= line.size()) return fail("a said line without its closing quote");
      step.said.push_back(said);
      ++at;
      if (at < line.size() && line[at] == ' ' && at + 1 < line.size() && line[at + 1] == '"') ++at;
    }
    if (line.compare(at, 2, "| ") == 0 && step.said.empty()) {
      at += 2;  // nothing said: the bar follows the faults' bar directly
    } else if (line.compare(at, 3, " | ") == 0) {
      at += 3;
    } else {
      return fail("the lines said are not quoted or no note follows them");
    }
    step.why = line.substr(at);
    if (step.page.empty() || step.step.empty() || step.faults.empty() || step.why.empty())
      return fail("an empty field");
    steps.push_back(step);
  }
  return steps;
}

// What differs between the steps found wrong on the played pages and the list: a line each for a
// wrong step not listed and for a listed step of a played page that no longer happens as
// listed. Empty when they agree.
inline std::string differences(const std::vector<WrongStep>& listed, const std::vector<WrongStep>& found,
                               const std::set<std::string>& played_pages) {
  std::multiset<std::string> listed_keys, found_keys;
  for (const WrongStep& step : listed)
    if (played_pages.count(step.page)) listed_keys.insert(step.key());
  for (const WrongStep& step : found) found_keys.insert(step.key());
  std::string out;
  for (const WrongStep& step : found) {
    auto at = listed_keys.find(step.key());
    if (at != listed_keys.end()) {
      listed_keys.erase(at);
      continue;
    }
    out += "wrong and not listed: " + list_line(step) + "\n";
  }
  for (const WrongStep& step : listed) {
    if (!played_pages.count(step.page)) continue;
    auto at = found_keys.find(step.key());
    if (at != found_keys.end()) {
      found_keys.erase(at);
      continue;
    }
    out += "listed but no longer wrong as listed (remove its line): " + list_line(step) + "\n";
  }
  return out;
}

// The found steps as lines of the list, each with the listed step's note where the step is
// listed, or with the note it carries (the judge's) otherwise.
inline std::string list_text(const std::vector<WrongStep>& found, const std::vector<WrongStep>& listed) {
  std::map<std::string, std::string> notes;
  for (const WrongStep& step : listed) notes.emplace(step.key(), step.why);
  std::string out;
  for (WrongStep step : found) {
    if (auto note = notes.find(step.key()); note != notes.end()) step.why = note->second;
    out += list_line(step) + "\n";
  }
  return out;
}

}  // namespace web_corpus
