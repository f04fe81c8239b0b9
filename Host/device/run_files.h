// What the run command reads and prints around the scenario: the scenario file, checked before
// anything boots, and the model's text as log lines.
#pragma once

#include <string>
#include <vector>

namespace phone {

// Reads a scenario file (a Linux path) into `text`; "" or what is wrong, naming the file.
std::string read_scenario_file(const std::string& path, std::string& text);

// The log lines that show the model's rows; one line saying so when the model holds no text.
std::vector<std::string> model_log_lines(const std::vector<std::string>& rows);

}  // namespace phone
