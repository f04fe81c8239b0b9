// Zym.exe: the speech and Braille server program.
#include "zym_program.h"

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  return zym_run_server(instance, command_line);
}
