// The reader program's entry.
#include <windows.h>

#include "action_executor.h"
#include "control_reader.h"
#include "area_reading_links.h"
#include "continuous_reading.h"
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
#include "synth_open.h"

namespace {

// Continuous reading reaches navigation's scrolling, following and activation.
int click_arrow_for_reading(Area* scroll_bar, int down) { return click_scroll_arrow(scroll_bar, down ? 0 : 1); }
void refind_cursor_for_reading(int flag) { refind_reading_cursor(current_situation, flag); }

void connect_reading_to_navigation() {
  CONTINUOUS_READING_LINKS links = continuous_reading_links();
  links.click_scroll_arrow = click_arrow_for_reading;
  links.refind_reading_cursor = refind_cursor_for_reading;
  links.follow_physical_focus = follow_physical_focus;
  links.activate_at_focus = activate_at_focus;
  set_continuous_reading_links(&links);
}

}  // namespace

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  // Every open of a synthesiser reads its parameters, languages, character sets and voices.
  install_synth_tables();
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
  connect_continuous_reading();
  connect_navigation();
  connect_reading_to_navigation();
  return run_reader_program(instance, command_line);
}
