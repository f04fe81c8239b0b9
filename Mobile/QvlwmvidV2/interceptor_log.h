// The interceptor's log: each non-empty line is appended to "\qvl_log.txt", which is opened
// and closed around every line so that nothing is lost when the graphics process ends.
#pragma once

#include <windows.h>

#define INTERCEPTOR_LOG_FILE "\\qvl_log.txt"

// printf-style; the text is cut at 1023 characters.
void interceptor_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
