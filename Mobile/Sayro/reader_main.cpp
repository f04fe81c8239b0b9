// The reader program's entry.
#include <windows.h>

#include "action_executor.h"
#include "control_reader.h"
#include "area_reading_links.h"
#include "document_focus.h"
#include "focus_analysis.h"
#include "focus_announcement.h"
#include "key_modes.h"
#include "key_names.h"
#include "keyboard_links.h"
#include "main_kelm.h"
#include "navigation.h"
#include "operation_texts.h"
#include "operations_engine.h"
#include "reader_situation.h"
#include "reading_cursor.h"
#include "status_items.h"

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  connect_reader_situation();
  connect_operations_engine();
  connect_action_executor();
  connect_focus_analysis();
  connect_area_reading();
  connect_focus_announcement();
  connect_reading_cursors();
  connect_document_cursor();
  connect_control_readers();
  connect_keyboard_modes();
  connect_key_echo();
  connect_key_modes();
  connect_status_items();
  connect_operation_texts();
  connect_navigation();
  return run_reader_program(instance, command_line);
}
