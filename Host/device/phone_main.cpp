// The simulated phone: makes the device root, boots the platform, installs the system's package
// and plays a scenario.
//   phone --data <installation files> --scenario <file> --out <folder> [--bin <built programs>]
//         [--install full|quick] [--device <device root>]
// The full install runs the device's installer with the package's setup library (and the
// restart it asks for); the quick one copies the package without it. By default the install is
// full when the setup library is built. With --device the phone boots again on the device root
// that an earlier run left in that folder, as it stands: nothing is installed and the start-up
// list starts what the installation put there.
#include "boot.h"
#include "device_image.h"
#include "installer.h"
#include "platform_events.h"
#include "model_view.h"
#include "player.h"
#include "run_views.h"
#include "reader_program.h"
#include "restart.h"
#include "run_files.h"
#include "scenario.h"
#include "situation_view.h"
#include "speech_output.h"

#include <windows.h>

#include <host/device_root.h>
#include <host/registry_store.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

namespace {

struct Options {
  std::string data = "data";
  std::string scenario;
  std::string out = "out";
  std::string bin;  // the folder of the built programs; the phone's own folder by default
  std::string install;  // "full", "quick", or empty: full when the setup library is built
  std::string device;   // an earlier run's device root to boot again; empty: a fresh one
};

// The longest the full install's restart may take.
constexpr DWORD install_restart_limit_ms = 60000;
// The longest the reader that the launcher starts may take to show its window (a safety limit:
// a sanitized phone under the emulator on a busy machine takes most of it).
constexpr DWORD reader_start_limit_ms = 60000;

bool read_options(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    if (name == "--data") options.data = argv[i + 1];
    else if (name == "--scenario") options.scenario = argv[i + 1];
    else if (name == "--out") options.out = argv[i + 1];
    else if (name == "--bin") options.bin = argv[i + 1];
    else if (name == "--install") options.install = argv[i + 1];
    else if (name == "--device") options.device = argv[i + 1];
    else return false;
  }
  return argc % 2 == 1 && (options.install.empty() || options.install == "full" || options.install == "quick") &&
         (options.device.empty() || options.install.empty());
}

// The run's log: each line to the log file and to the terminal. A line the file did not take
// leaves the log failed, which ends the run with an error. A restart logs from its own thread.
class Log {
 public:
  explicit Log(const std::string& path) : path_(path), file_(path) {}
  bool ok() const { return file_.good(); }
  const std::string& path() const { return path_; }
  void line(const std::string& text) {
    std::lock_guard hold(lock_);
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%8lu ms  ", GetTickCount());
    file_ << stamp << text << std::endl;
    std::printf("%s%s\n", stamp, text.c_str());
    std::fflush(stdout);
  }

 private:
  std::string path_;
  std::ofstream file_;
  std::mutex lock_;
};

// The registry the installation wrote, which the phone starts from when its own is damaged.
std::string installed_registry(const std::string& install_files) {
  std::ifstream file(std::filesystem::path(install_files) / "registry.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Whether the run installs the package through the installer.
bool wants_full_install(const Options& options, const phone::Package& package, Log& log) {
  if (!options.install.empty()) return options.install == "full";
  if (std::filesystem::exists(std::filesystem::path(options.bin) / package.setup_library)) return true;
  log.line("quick install: the package's setup library " + package.setup_library + " is not built");
  return false;
}

// Installs the package with the installer, then waits for the restart its setup library asks
// for; "" or what went wrong.
std::string install_fully(const phone::Package& package, Log& log) {
  std::string problem =
      phone::install_package(package, phone::default_install_folder, [&log](const std::string& line) { log.line(line); });
  if (!problem.empty()) return problem;
  phone::PlatformEvents events = phone::take_platform_events();
  for (const std::string& line : events.lines) log.line(line);
  if (events.restart_requested && !phone::wait_for_requested_restarts(install_restart_limit_ms))
    return "the phone did not restart after the installation";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!read_options(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: phone --data <folder> --scenario <file> --out <folder> [--bin <folder>]"
                 " [--install full|quick | --device <device root>]\n");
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
  bool again = !options.device.empty();
  std::string root = again ? options.device : options.out + "/device";
  std::string problem;
  if (!again) problem = phone::make_device_root(options.data, root);
  else if (!std::filesystem::is_directory(root)) problem = "no device root at " + root;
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
  phone::Package package;
  problem = phone::read_package(options.bin + "/package", options.bin, package);
  bool has_package = problem.empty();
  bool full_install = !again && has_package && wants_full_install(options, package, log);
  if (problem.empty()) problem = phone::install_phone_programs(options.bin);
  if (problem.empty() && !full_install && !again) problem = phone::quick_install(options.bin);
  phone::BootResult booted = problem.empty()
                                 ? phone::boot(say, installed_registry(options.data))
                                 : phone::BootResult{problem};
  if (!booted.ok()) {
    log.line(booted.problem);
    phone::shut_down();
    return 1;
  }
  log.line("phone booted, device root " + root);
  phone::allow_restarts(say);
  problem = full_install ? install_fully(package, log) : "";
  if (!problem.empty()) {
    log.line(problem);
    phone::disallow_restarts();
    phone::shut_down();
    return 1;
  }
  // After the full install the launcher of the start-up list starts the reader at the restart,
  // and at every boot after it.
  bool reader_running = full_install || again ? phone::wait_for_reader_started_at_boot(reader_start_limit_ms)
                                              : phone::reader_window_shown();
  if (reader_running) log.line("the start-up list started the reader");
  if (!reader_running) {
    booted = phone::start_speech_server(say);
    if (!booted.ok()) log.line(booted.problem);
  }
  phone::RunViews views(say);
  if (reader_running) {
    views.open_beside_reader();
  } else if (phone::reader_installed()) {
    problem = phone::start_reader(say);
    reader_running = problem.empty();
    if (!reader_running) log.line(problem);
    else views.open_beside_reader();
  } else {
    log.line("no screen reader is installed on this phone yet: showing the off-screen model instead");
    views.open_model_only();
  }
  bool played;
  {
    phone::Player player(options.out, say);
    if (has_package) player.set_package(package);
    player.set_before_step([&views](const phone::Step& step) { views.before_step(step); });
    player.set_after_step([&log, &views](const phone::Step& step) {
      for (const std::string& line : phone::speech_engine_log_lines()) log.line(line);
      views.after_step(step);
      views.log_what_is_shown();
    });
    played = player.play(scenario);
  }
  phone::disallow_restarts();
  views.close();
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
