// The install routines' log: a text file on the storage card, else in the root folder. The
// first line of a run creates the file with a banner; each line opens, appends and closes it,
// so that the log survives whatever happens next.
#include <stdarg.h>
#include <stdio.h>

#include "install_routines.h"

namespace {

struct LogState {
  char name[MAX_PATH] = "";
  char path[MAX_PATH + 16] = "";  // the file of this run; empty until the first line
};

LogState& log_state() {
  static LogState state;
  return state;
}

// Creates the run's file with its banner; the storage card first, then the root folder.
FILE* open_new_log(LogState& log) {
  const char* const folders[] = {"\\Storage Card\\%s", "\\%s"};
  for (const char* folder : folders) {
    snprintf(log.path, sizeof(log.path), folder, log.name);
    if (FILE* file = fopen(log.path, "w+")) {
      fprintf(file, "%s", "*******************************\n");
      fprintf(file, "** %s\n", log.path);
      fprintf(file, "%s", "*******************************\n\n");
      return file;
    }
  }
  log.path[0] = 0;
  return nullptr;
}

}  // namespace

void install_set_log_name(const char* name) {
  LogState& log = log_state();
  snprintf(log.name, sizeof(log.name), "%s", name != nullptr ? name : "");
  log.path[0] = 0;
}

void install_log_line(const char* line) {
  if (line == nullptr || line[0] == 0) return;
  LogState& log = log_state();
  FILE* file = log.path[0] == 0 ? open_new_log(log) : fopen(log.path, "a+");
  if (file == nullptr) return;
  fprintf(file, "%s", line);
  fclose(file);
}

void install_log(const char* format, ...) {
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  int length = vsnprintf(line, sizeof(line), format, arguments);
  va_end(arguments);
  if (length > 0) install_log_line(line);
}
