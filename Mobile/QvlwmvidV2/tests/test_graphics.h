// The graphics process for the tests that need real device contexts: the host's display
// driver installed in the test device root and named in the registry, gwes.exe started once.
#pragma once

#include <string>

// Copies a built file into the test device root's \Windows once.
void install_in_test_root(const char* file);
// True when the graphics process runs (started now or before).
bool start_test_graphics();
// The interceptor's log file in the test device root, as text; empty when there is none.
std::string read_interceptor_log();
void remove_interceptor_log();
