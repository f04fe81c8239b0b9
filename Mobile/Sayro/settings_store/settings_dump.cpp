// The dump line of the settings and map readers.
#include "settings_dump.h"

#include <stdarg.h>
#include <string.h>

#include "tagged_files.h"

namespace {

constexpr int DUMP_LINE_LENGTH = 1500;
constexpr int MAXIMUM_TABS = 14;

}  // namespace

void dump_line(const WCHAR* format, ...) {
  if (dump == nullptr) return;
  WCHAR line[MAXIMUM_TABS + DUMP_LINE_LENGTH];
  int tabs = dumpindent < 0 ? 0 : dumpindent > MAXIMUM_TABS ? MAXIMUM_TABS : dumpindent;
  for (int tab = 0; tab < tabs; ++tab) line[tab] = u'\t';
  va_list arguments;
  va_start(arguments, format);
  _vsnwprintf(line + tabs, DUMP_LINE_LENGTH - 1, format, arguments);
  va_end(arguments);
  line[tabs + DUMP_LINE_LENGTH - 1] = 0;
  WriteToFile(dump, line, wcslen(line) * sizeof(WCHAR));
}
