// The reader program's entry.
#include <windows.h>

#include "reader_program.h"
#include "reader_wiring.h"

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  wire_reader(instance);
  return run_reader_program(instance, command_line);
}
