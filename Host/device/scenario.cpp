#include "scenario.h"

#include "keypad.h"

#include <cctype>
#include <sstream>

namespace phone {
namespace {

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The line without its comment: a '#' that starts the line or follows a space or tab.
std::string without_comment(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

// Text to type: printable characters of the keypad's character set (ASCII).
bool is_typeable(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
  return true;
}

// A screenshot's name becomes a file name: letters, digits, '-' and '_' only.
bool is_file_stem(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

// A caller's number: digits, with a leading '+' allowed.
bool is_phone_number(const std::string& number) {
  if (number.empty() || number.size() > 32) return false;
  for (size_t i = 0; i < number.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(number[i])) && !(i == 0 && number[i] == '+')) return false;
  return number != "+";
}

bool parse_step(const std::string& line, Step& step) {
  std::istringstream words(line);
  std::string verb;
  words >> verb;
  if (verb == "end") {
    step.kind = StepKind::end;
  } else if (verb == "wait") {
    long long ms = -1;
    if (!(words >> ms) || ms < 0 || ms > 3600000) return false;
    step.kind = StepKind::wait;
    step.milliseconds = static_cast<unsigned>(ms);
  } else if (verb == "page" || verb == "boot" || verb == "said") {
    long long ms = -1;
    if (!(words >> ms) || ms <= 0 || ms > 3600000) return false;
    step.kind = verb == "page" ? StepKind::page : verb == "boot" ? StepKind::boot : StepKind::said;
    step.milliseconds = static_cast<unsigned>(ms);
  } else if (verb == "install" || verb == "uninstall") {
    step.kind = verb == "install" ? StepKind::install : StepKind::uninstall;
  } else if (verb == "start") {
    // A device path may hold spaces ("\Program Files\..."): the rest of the line.
    std::getline(words >> std::ws, step.argument);
    step.kind = StepKind::start;
    return !step.argument.empty() && step.argument[0] == '\\';
  } else if (verb == "scheme") {
    std::getline(words >> std::ws, step.argument);
    step.kind = StepKind::scheme;
    return !step.argument.empty() && step.argument[0] == '\\';
  } else if (verb == "key" || verb == "hold" || verb == "release") {
    std::string name;
    if (!(words >> name) || (step.virtual_key = virtual_key_of(name)) == 0) return false;
    step.kind = verb == "key" ? StepKind::key : verb == "hold" ? StepKind::hold : StepKind::release;
    step.argument = name;
  } else if (verb == "type") {
    // The text after the one space that ends the verb, its own leading spaces kept.
    step.argument = line.size() > verb.size() + 1 ? line.substr(verb.size() + 1) : "";
    step.kind = StepKind::type;
    return is_typeable(step.argument);
  } else if (verb == "call") {
    if (!(words >> step.argument) || !is_phone_number(step.argument)) return false;
    std::getline(words >> std::ws, step.name);
    step.kind = StepKind::call;
  } else if (verb == "answer" || verb == "hangup") {
    step.kind = verb == "answer" ? StepKind::answer : StepKind::hangup;
  } else if (verb == "signal") {
    long long percent = -1;
    if (!(words >> percent) || percent < 0 || percent > 100) return false;
    step.kind = StepKind::signal;
    step.percent = static_cast<unsigned>(percent);
  } else if (verb == "screenshot") {
    if (!(words >> step.argument) || !is_file_stem(step.argument)) return false;
    step.kind = StepKind::screenshot;
  } else {
    return false;
  }
  std::string rest;
  return !(words >> rest);
}

}  // namespace

Scenario parse_scenario(const std::string& text) {
  Scenario scenario;
  std::istringstream lines(text);
  std::string raw;
  for (int number = 1; std::getline(lines, raw); ++number) {
    std::string line = trimmed(without_comment(raw));
    if (line.empty()) continue;
    Step step{};
    step.kind = StepKind::end;
    step.line = number;
    if (!parse_step(line, step)) {
      scenario.error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
      scenario.steps.clear();
      return scenario;
    }
    scenario.steps.push_back(step);
  }
  return scenario;
}

}  // namespace phone
