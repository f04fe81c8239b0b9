// Seeds of a fuzz target that are easier to build in code than to write by hand: when the
// variable PHONE_FUZZ_SEEDS names a folder, the target writes its seeds there and ends.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace fuzz_seeds {

struct Seed {
  std::string name;
  std::vector<unsigned char> bytes;
};

// Writes the seeds and exits when asked to; returns otherwise.
inline void write_when_asked(const std::vector<Seed>& seeds) {
  const char* folder = getenv("PHONE_FUZZ_SEEDS");
  if (folder == nullptr) return;
  int status = 0;
  for (const Seed& seed : seeds) {
    std::string path = std::string(folder) + "/" + seed.name;
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr || fwrite(seed.bytes.data(), 1, seed.bytes.size(), file) != seed.bytes.size())
      status = 1;
    if (file != nullptr) fclose(file);
  }
  exit(status);
}

}  // namespace fuzz_seeds
