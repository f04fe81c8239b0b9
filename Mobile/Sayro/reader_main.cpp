// The reader program's entry.
#include <windows.h>

#include "action_executor.h"
#include "main_kelm.h"
#include "operations_engine.h"
#include "reader_situation.h"

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  connect_reader_situation();
  connect_operations_engine();
  connect_action_executor();
  return run_reader_program(instance, command_line);
}
