// Appending lines to the interceptor's log file.
#include "interceptor_log.h"

#include <stdarg.h>
#include <stdio.h>

void interceptor_log(const char* format, ...) {
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  int length = vsnprintf(line, sizeof(line), format, arguments);
  va_end(arguments);
  if (length <= 0) return;
  FILE* file = fopen(INTERCEPTOR_LOG_FILE, "a+");
  if (file == nullptr) return;
  fputs(line, file);
  fclose(file);
}
