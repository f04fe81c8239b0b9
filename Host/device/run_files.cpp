#include "run_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace phone {

std::string read_scenario_file(const std::string& path, std::string& text) {
  std::error_code error;
  if (path.empty()) return "no scenario file given";
  if (std::filesystem::is_directory(path, error)) return path + ": is a folder, not a scenario file";
  if (!std::filesystem::exists(path, error)) return path + ": no such scenario file";
  std::ifstream file(path, std::ios::binary);
  if (!file) return path + ": cannot read the scenario file";
  std::ostringstream contents;
  contents << file.rdbuf();
  text = contents.str();
  return {};
}

std::vector<std::string> model_log_lines(const std::vector<std::string>& rows) {
  if (rows.empty()) return {"model | (the off-screen model holds no text)"};
  std::vector<std::string> lines;
  for (const std::string& row : rows) lines.push_back("model | " + row);
  return lines;
}

}  // namespace phone
