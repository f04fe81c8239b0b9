// A device root of the test program's own (a temporary folder with \Windows), made once.
#pragma once

#include <filesystem>

std::filesystem::path test_device_root();
