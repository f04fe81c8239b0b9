// The generator of the installation data: make_install_data <source folder> <out folder>
// writes <out>/Language (prompt file, character table and its companion) and <out>/Defaults
// (the system verbosity schemes from verbosity_schemes.txt, "system.ucp" with the default
// actions, "voices.ini", the default detection map, the hot-key and keyboard files of layout A
// and "menu.ucp" with the settings menu), and fails the build when a source line is rejected.
#include <host/device_root.h>

#include <cstdio>
#include <filesystem>

#include "install_data.h"

namespace {

int fail(const std::string& problem) {
  std::fprintf(stderr, "make_install_data: %s\n", problem.c_str());
  return 1;
}

int fail_on(const std::vector<std::string>& problems) {
  std::string all;
  for (const std::string& problem : problems) all += problem + "\n";
  return fail(all);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: make_install_data <source folder> <out folder>");
  std::string sources = argv[1];
  std::filesystem::path out = std::filesystem::absolute(argv[2]);
  std::error_code error;
  std::filesystem::create_directories(out / "Language", error);
  std::filesystem::create_directories(out / "Defaults", error);
  if (error) return fail("cannot make " + out.string());
  host::set_device_root(out.string());

  std::vector<std::string> problems;
  std::vector<PromptSourceLine> prompts = read_prompt_source(sources + "/english_prompts.txt", problems);
  std::vector<CharTableSourceEntry> characters =
      read_char_source(sources + "/english_characters.txt", problems);
  std::vector<DefaultActionStep> actions =
      read_default_actions(sources + "/default_actions.txt", problems);
  std::vector<DefaultMapRule> map_rules = read_default_map(sources + "/default_map.txt", problems);
  std::vector<MenuSourceItem> menu = read_menu_source(sources + "/settings_menu.txt", problems);
  std::vector<SchemeSourceLine> schemes = read_scheme_source(sources + "/verbosity_schemes.txt", problems);
  if (!problems.empty()) return fail_on(problems);

  std::string problem = write_prompt_file(prompts, (out / "Language").string());
  if (problem.empty()) problem = check_prompt_file(prompts, u"\\Language");
  if (problem.empty()) problem = write_char_table(characters, (out / "Language").string());
  if (problem.empty()) problem = write_system_schemes(schemes, u"\\Defaults", u"\\Language");
  if (problem.empty()) problem = write_system_file(actions, u"\\Defaults");
  if (problem.empty()) problem = write_voices_ini((out / "Defaults").string());
  if (problem.empty()) problem = write_default_map(map_rules, u"\\Defaults");
  if (problem.empty()) problem = write_default_hotkey_files(u"\\Defaults");
  if (problem.empty()) problem = write_menu_file(menu, u"\\Defaults");
  return problem.empty() ? 0 : fail(problem);
}
