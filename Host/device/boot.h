// The phone's boot after the device root is made: the programs and the display driver are
// installed from the build, the registry is loaded, the graphics process starts with its
// display driver, then the shell.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace phone {

struct BootResult {
  std::string problem;  // empty when the phone is up
  bool ok() const { return problem.empty(); }
};

// Copies the built programs and the reader's installation data (from `built_binaries`, a Linux
// folder) to where the phone keeps them in the device root. Returns an empty string, or what
// is missing.
std::string install_programs(const std::string& built_binaries);
// Only the reader's installation data: the language files into \Windows\Language and the
// system verbosity schemes into \Windows\Defaults, the reader's folders under its program
// folder.
std::string install_installation_data(const std::string& built_binaries);

// Loads the registry, starts the graphics process and the shell; `log` gets a line a stage.
// A damaged registry file loads as an empty registry (the file is kept aside as damaged); the
// phone then starts from `installed_registry`, the registry the installation wrote (as a device
// falls back to its built-in registry), and fails only when there is none to start from.
BootResult boot(const std::function<void(const std::string&)>& log,
                const std::string& installed_registry = {});
// Starts the speech server from its installed folder and waits for its server window; `log`
// then gets the voices the speech engine found missing (speech_engine_log_lines).
BootResult start_speech_server(const std::function<void(const std::string&)>& log);
// The voices the speech engine found missing since the last call, as log lines
// ("speech engine: no voice for en-GB: <file> is missing"), each once for the run.
std::vector<std::string> speech_engine_log_lines();
// Ends the speech server (when started), the shell and the graphics process.
void shut_down();

}  // namespace phone
