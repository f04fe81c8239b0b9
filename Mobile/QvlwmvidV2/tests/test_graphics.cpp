#include "test_graphics.h"

#include <host/graphics_process.h>
#include <host/registry_store.h>
#include <testing/build_paths.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_device_root.h"

namespace fs = std::filesystem;

void install_in_test_root(const char* file) {
  // A loaded library stays mapped: rewriting its file in place would change its code.
  fs::path target = test_device_root() / "Windows" / file;
  if (!fs::exists(target)) fs::copy_file(fs::path(PHONE_BIN_DIR) / file, target);
}

bool start_test_graphics() {
  if (host::graphics_process_id() != 0) return true;
  install_in_test_root("host_display.dll");
  if (!host::registry_seed("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n"
                           "\"Display\"=\"host_display.dll\"\n")
           .ok())
    return false;
  return host::start_graphics_process();
}

std::string read_interceptor_log() {
  std::ifstream file(test_device_root() / "qvl_log.txt");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void remove_interceptor_log() {
  std::error_code ignored;
  fs::remove(test_device_root() / "qvl_log.txt", ignored);
}
