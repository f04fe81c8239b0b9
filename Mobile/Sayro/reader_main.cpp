// The reader program's entry.
#include <windows.h>

#include "main_kelm.h"
#include "reader_situation.h"

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  connect_reader_situation();
  return run_reader_program(instance, command_line);
}
