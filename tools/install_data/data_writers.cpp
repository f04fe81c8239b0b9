// Writers of the installation data: the prompt file, the character table with its companion
// file, and the system verbosity schemes through the reader's own scheme writer.
#include "install_data.h"

#include <fstream>

#include "area.h"
#include "qvl_pro_s.h"
#include "reader_pools.h"
#include "reader_settings.h"
#include "settings_files.h"
#include "settings_schema.h"
#include "verbosity_files.h"

namespace {

std::string file_name(const char* pattern) {
  char name[32];
  snprintf(name, sizeof name, pattern, static_cast<unsigned>(INSTALLED_LANGUAGE));
  return name;
}

}  // namespace

std::string write_prompt_file(const std::vector<PromptSourceLine>& lines,
                              const std::string& linux_folder) {
  std::string bytes;
  for (const PromptSourceLine& line : lines) {
    std::string text;
    if (!to_code_page_1252(line.text, text))
      return "line " + std::to_string(line.line_number) + ": a character outside code page 1252";
    bytes += line.label + " = " + text + "\r\n";
  }
  std::ofstream file(linux_folder + "/" + file_name("PRO%05u.INI"), std::ios::binary);
  file << bytes;
  return file.good() ? std::string() : "cannot write the prompt file into " + linux_folder;
}

std::string check_prompt_file(const std::vector<PromptSourceLine>& lines, const WCHAR* folder) {
  int loaded = qvlpro_LoadPrompts(INSTALLED_LANGUAGE, folder, 0, 0);
  std::string problems;
  for (const PromptSourceLine& line : lines) {
    int number = prompt_number_of_label(line.label);
    const WCHAR* text = number >= 0 ? qvlpro_GetPromptW(number) : nullptr;
    if (number < 0 || (!line.text.empty() && *text == 0))
      problems += "line " + std::to_string(line.line_number) + " (" + line.label + ") not loaded\n";
  }
  if (problems.empty() && loaded != static_cast<int>(lines.size()))
    problems = "the prompts library set " + std::to_string(loaded) + " of " +
               std::to_string(lines.size()) + " prompts\n";
  qvlpro_DeletePrompts();
  return problems;
}

std::string write_char_table(const std::vector<CharTableSourceEntry>& entries,
                             const std::string& linux_folder) {
  std::string table = linux_folder + "/" + file_name("Chr%05u.udt");
  if (write_char_table_file(table.c_str(), entries) != 0) return "cannot write " + table;
  std::ofstream companion(linux_folder + "/" + file_name("Chr%05u.INI"), std::ios::binary);
  companion << "[language]\r\nseparators=" << INSTALLED_SEPARATORS << "\r\n";
  return companion.good() ? std::string() : "cannot write the companion of " + table;
}

std::string write_system_schemes(const std::vector<SchemeSourceLine>& speech, const WCHAR* folder,
                                 const WCHAR* language_folder) {
  // A default state speaks those of its values whose prompt has a text, so the defaults are
  // built while the prompt file is loaded; the files then carry which values are spoken.
  if (qvlpro_LoadPrompts(INSTALLED_LANGUAGE, language_folder, 0, 0) <= 0)
    return "the prompt file does not load for the system schemes\n";
  pool_startup();
  init_area_type_filters();
  setup_settings_tables();
  build_default_verbosity();
  qvlpro_DeletePrompts();
  reader_settings = new ReaderSettings;
  reader_settings->global.system_language = INSTALLED_LANGUAGE;
  // Read from no folder (not even the files of an earlier run in `folder`), each comes from
  // the built-in defaults and is marked for writing.
  settings_folders = {nullptr, nullptr, 1, 0, 0};
  std::vector<std::string> source_problems;
  for (int output = 0; output < 2; ++output)
    for (DWORD index = 0; index < SYSTEM_SCHEMES; ++index) {
      load_scheme(index, output, INSTALLED_LANGUAGE);
      if (output == 0)
        apply_scheme_source(speech, reader_settings->speech_schemes[index], static_cast<int>(index) + 1,
                            source_problems);
    }
  settings_folders = {folder, nullptr, 1, 0, 0};
  std::string problems;
  for (const std::string& problem : source_problems) problems += problem + "\n";
  if (problems.empty()) save_verbosity_schemes();
  for (VerbosityScheme* schemes : {reader_settings->speech_schemes, reader_settings->braille_schemes})
    for (DWORD index = 0; index < SYSTEM_SCHEMES; ++index)
      if (source_problems.empty() && (schemes[index].flags & SCHEME_CHANGED))
        problems += "system scheme " + std::to_string(index) + " not written\n";
  delete reader_settings;
  reader_settings = nullptr;
  settings_folders = {nullptr, nullptr, 0, 0, 0};
  free_default_state_lists();
  return problems;
}

std::string write_voices_ini(const std::string& linux_folder) {
  std::ofstream file(linux_folder + "/voices.ini", std::ios::binary);
  char language[8];
  snprintf(language, sizeof language, "%X", static_cast<unsigned>(INSTALLED_LANGUAGE));
  file << "[" << file_name("%05u") << "]\r\n01=" << INSTALLED_SYNTH_SHORT_NAME << "," << language
       << ",\r\n";
  return file.good() ? std::string() : "cannot write voices.ini into " + linux_folder;
}
