// A test switch that makes listing a folder fail in this test program as a 32-bit readdir
// fails under qemu's user-mode emulation on ext4 (the folder offsets are 64-bit hashes):
// opening the folder works, reading its first entry answers none, with EOVERFLOW. espeak-ng
// lists its voice folders that way. readdir and readdir64 of the program are replaced.
#pragma once

namespace eci_test {

// Listing fails while the object lives.
class DirectoryListingFails {
 public:
  DirectoryListingFails();
  ~DirectoryListingFails();
  DirectoryListingFails(const DirectoryListingFails&) = delete;
  DirectoryListingFails& operator=(const DirectoryListingFails&) = delete;
};

}  // namespace eci_test
