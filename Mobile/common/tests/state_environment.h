// The device the state tests run on: a fresh device root with the radio library installed.
#pragma once

#include <string>

namespace state_test {

// Empties the registry and adds `text` (the registry file's format).
void seed_registry(const char* text);
// The device root's Linux folder.
std::string device_folder();

}  // namespace state_test
