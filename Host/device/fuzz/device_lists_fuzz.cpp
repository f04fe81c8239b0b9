// libFuzzer target of two lists the phone reads at boot: the first byte chooses the package
// description (package.txt, even) or the platform's start-up list (odd), read from the registry
// after the rest of the input is seeded into it as registry text. A description read without a
// problem names its package and a source for every file; the start-up list comes in launch
// order, every entry with a program. Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>

#include <host/registry_store.h>

#include <string_view>

#include "package.h"
#include "startup_list.h"

namespace {

void description(std::string_view text) {
  phone::Package package;
  std::string problem = phone::parse_package_description(text, package);
  if (!problem.empty()) return;
  if (package.name.empty()) __builtin_trap();
  for (const phone::PackageFile& file : package.files) {
    phone::device_path_of(file, u"\\Program Files");
  }
}

void startup_list(std::string_view text) {
  host::registry_reset();
  if (!host::registry_seed(text).ok()) return;
  std::vector<phone::LaunchEntry> entries = phone::read_startup_list();
  for (size_t index = 0; index < entries.size(); ++index) {
    if (entries[index].program.empty()) __builtin_trap();
    if (index > 0 && entries[index - 1].number > entries[index].number) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) == 0) description(text);
  else startup_list(text);
  return 0;
}
