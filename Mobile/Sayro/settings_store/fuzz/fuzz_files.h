// Linux files of the settings readers' fuzz targets: the input written as the file read, and
// the files the writers made read back as seeds.
#pragma once

#include <stdio.h>
#include <stdlib.h>

#include <string>

inline void write_fuzz_file(const std::string& path, const std::string& bytes) {
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr) abort();
  fwrite(bytes.data(), 1, bytes.size(), file);
  fclose(file);
}

inline std::string read_fuzz_file(const std::string& path) {
  std::string bytes;
  if (FILE* file = fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
    fclose(file);
  }
  return bytes;
}
