// The simulated phone: makes the device root, boots the platform and plays a scenario.
//   phone --data <installation files> --scenario <file> --out <folder>
#include "device_image.h"
#include "scenario.h"

#include <windows.h>

#include <host/device_root.h>
#include <host/registry_store.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Options {
  std::string data = "data";
  std::string scenario;
  std::string out = "out";
};

bool read_options(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    if (name == "--data") options.data = argv[i + 1];
    else if (name == "--scenario") options.scenario = argv[i + 1];
    else if (name == "--out") options.out = argv[i + 1];
    else return false;
  }
  return argc % 2 == 1;
}

std::string read_file(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class Log {
 public:
  explicit Log(const std::string& path) : file_(path) {}
  void line(const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%8lu ms  ", GetTickCount());
    file_ << stamp << text << '\n';
    std::printf("%s%s\n", stamp, text.c_str());
  }

 private:
  std::ofstream file_;
};

bool reader_installed() {
  std::string path;
  return host::resolve_device_path(u"\\Windows\\Sayro.exe", path) &&
         GetFileAttributesW(u"\\Windows\\Sayro.exe") != 0xFFFFFFFF;
}

int play(const phone::Scenario& scenario, Log& log) {
  for (const phone::Step& step : scenario.steps) {
    switch (step.kind) {
      case phone::StepKind::wait:
        log.line("wait " + std::to_string(step.milliseconds) + " ms");
        Sleep(step.milliseconds);
        break;
      case phone::StepKind::end:
        log.line("end of scenario");
        return 0;
    }
  }
  log.line("end of scenario");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!read_options(argc, argv, options)) {
    std::fprintf(stderr, "usage: phone --data <folder> --scenario <file> --out <folder>\n");
    return 2;
  }
  phone::Scenario scenario = phone::parse_scenario(read_file(options.scenario));
  if (!scenario.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", options.scenario.c_str(), scenario.error.c_str());
    return 2;
  }
  std::string root = options.out + "/device";
  std::string problem = phone::make_device_root(options.data, root);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  Log log(options.out + "/phone.log");
  host::set_device_root(root);
  host::RegistryStoreResult loaded = host::registry_load();
  log.line(loaded.ok() ? "registry loaded" : "registry damaged: " + loaded.message);
  log.line("phone booted, device root " + root);
  if (!reader_installed()) log.line("no screen reader is installed on this phone yet");
  int code = play(scenario, log);
  host::registry_save();
  return code;
}
