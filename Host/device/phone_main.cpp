// The simulated phone: makes the device root, boots the platform and plays a scenario.
//   phone --data <installation files> --scenario <file> --out <folder> [--bin <built programs>]
#include "boot.h"
#include "device_image.h"
#include "model_view.h"
#include "player.h"
#include "reader_program.h"
#include "run_files.h"
#include "scenario.h"
#include "speech_output.h"

#include <windows.h>

#include <host/device_root.h>
#include <host/registry_store.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Options {
  std::string data = "data";
  std::string scenario;
  std::string out = "out";
  std::string bin;  // the folder of the built programs; the phone's own folder by default
};

bool read_options(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    if (name == "--data") options.data = argv[i + 1];
    else if (name == "--scenario") options.scenario = argv[i + 1];
    else if (name == "--out") options.out = argv[i + 1];
    else if (name == "--bin") options.bin = argv[i + 1];
    else return false;
  }
  return argc % 2 == 1;
}

// The run's log: each line to the log file and to the terminal. A line the file did not take
// leaves the log failed, which ends the run with an error.
class Log {
 public:
  explicit Log(const std::string& path) : path_(path), file_(path) {}
  bool ok() const { return file_.good(); }
  const std::string& path() const { return path_; }
  void line(const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%8lu ms  ", GetTickCount());
    file_ << stamp << text << std::endl;
    std::printf("%s%s\n", stamp, text.c_str());
    std::fflush(stdout);
  }

 private:
  std::string path_;
  std::ofstream file_;
};

// The registry the installation wrote, which the phone starts from when its own is damaged.
std::string installed_registry(const std::string& install_files) {
  std::ifstream file(std::filesystem::path(install_files) / "registry.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void log_model(Log& log) {
  for (const std::string& line : phone::model_log_lines(phone::model_lines())) log.line(line);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!read_options(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: phone --data <folder> --scenario <file> --out <folder> [--bin <folder>]\n");
    return 2;
  }
  std::string scenario_text;
  std::string unreadable = phone::read_scenario_file(options.scenario, scenario_text);
  if (!unreadable.empty()) {
    std::fprintf(stderr, "%s\n", unreadable.c_str());
    return 2;
  }
  phone::Scenario scenario = phone::parse_scenario(scenario_text);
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
  if (options.bin.empty())
    options.bin = std::filesystem::absolute(argv[0]).parent_path().string();
  Log log(options.out + "/phone.log");
  if (!log.ok()) {
    std::fprintf(stderr, "cannot write the log %s\n", log.path().c_str());
    return 1;
  }
  problem = phone::start_speech_output(options.out);
  if (!problem.empty()) log.line(problem);
  host::set_device_root(root);
  auto say = [&log](const std::string& text) { log.line(text); };
  problem = phone::install_programs(options.bin);
  phone::BootResult booted = problem.empty()
                                 ? phone::boot(say, installed_registry(options.data))
                                 : phone::BootResult{problem};
  if (!booted.ok()) {
    log.line(booted.problem);
    phone::shut_down();
    return 1;
  }
  log.line("phone booted, device root " + root);
  booted = phone::start_speech_server(say);
  if (!booted.ok()) log.line(booted.problem);
  // FIXME: the run is to print the area tree of each new situation beside the model's view, the
  // view reading the library's model instead of opening a second link to the interceptor.
  bool show_model = !phone::reader_installed();
  if (!show_model) {
    problem = phone::start_reader(say);
    if (!problem.empty()) log.line(problem);
  } else {
    log.line("no screen reader is installed on this phone yet: showing the off-screen model instead");
    problem = phone::start_model_view();
    if (!problem.empty()) log.line("no off-screen model: " + problem);
    show_model = problem.empty();
  }
  bool played;
  {
    phone::Player player(options.out, say);
    if (show_model) player.set_after_step([&log](const phone::Step&) { log_model(log); });
    played = player.play(scenario);
  }
  phone::stop_model_view();
  phone::stop_reader();
  phone::shut_down();
  phone::stop_speech_output();
  host::registry_save();
  if (!log.ok()) {
    std::fprintf(stderr, "the log %s could not be written in full\n", log.path().c_str());
    return 1;
  }
  return played ? 0 : 1;
}
