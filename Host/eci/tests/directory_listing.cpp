#include "directory_listing.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>

#include <atomic>

namespace {

std::atomic<bool> listing_fails{false};

// The next definition after this program's: the C library's, or a sanitizer's in front of it.
template <typename Entry>
Entry* read_entry(const char* name, DIR* folder) {
  if (listing_fails) {
    errno = EOVERFLOW;
    return nullptr;
  }
  static auto* next = reinterpret_cast<Entry* (*)(DIR*)>(dlsym(RTLD_NEXT, name));
  return next(folder);
}

}  // namespace

extern "C" {

dirent* readdir(DIR* folder) { return read_entry<dirent>("readdir", folder); }
dirent64* readdir64(DIR* folder) { return read_entry<dirent64>("readdir64", folder); }

}  // extern "C"

namespace eci_test {

DirectoryListingFails::DirectoryListingFails() { listing_fails = true; }
DirectoryListingFails::~DirectoryListingFails() { listing_fails = false; }

}  // namespace eci_test
