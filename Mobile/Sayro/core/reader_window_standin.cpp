// The reader window's side as far as the program's start and stop need it today: the reader
// start makes the reader window, the stop saves the settings and ends the window, and the
// close-down stops detection and releases what the start-up built.
// FIXME: the reader window with its dispatch, the hook thread, the speech start and the
// action wait replace this whole file; until then the reader window answers the menu request
// with a debug line only and speaks nothing.
#include "reader_window.h"

#include <new>

#include "applications.h"
#include "atlas_lists.h"
#include "char_tables.h"
#include "library_startup.h"
#include "levels.h"
#include "main_kelm.h"
#include "output_atlas.h"
#include "qvl_pro_s.h"
#include "reader_dialogs.h"
#include "settings_files.h"
#include "settings_lifecycle.h"
#include "situation.h"

namespace {

ATOM reader_class_atom = 0;

LRESULT CALLBACK reader_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_READER_SHOW_MENU) {
    OutputDebugStringW(u"Sayro: reader menu requested\r\n");
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void release_reader_tables() {
  delete reader_char_tables;
  reader_char_tables = nullptr;
  delete reader_style_table;
  reader_style_table = nullptr;
  delete reader_level_table;
  reader_level_table = nullptr;
}

}  // namespace

int reader_start() {
  if (reader_windows.reader_window != nullptr || reader_class_atom != 0) return READER_START_RUNNING;
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = reader_window_proc;
  window_class.hInstance = program_state.instance;
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  window_class.lpszClassName = READER_WINDOW_CLASS;
  reader_class_atom = RegisterClassW(&window_class);
  if (reader_class_atom == 0) return READER_START_NO_CLASS;
  reader_windows.reader_window = CreateWindowExW(0, READER_WINDOW_CLASS, u"", 0, 0, 0, 100, 100,
                                                 nullptr, nullptr, program_state.instance, nullptr);
  return reader_windows.reader_window != nullptr ? 0 : READER_START_NO_WINDOW;
}

void reader_window_close() {
  if (!end_session) {
    save_settings_at_exit();
    if (reader_settings != nullptr) settings_shutdown();
  }
  if (reader_windows.reader_window != nullptr) DestroyWindow(reader_windows.reader_window);
  reader_windows.reader_window = nullptr;
  if (reader_class_atom != 0) UnregisterClassW(READER_WINDOW_CLASS, program_state.instance);
  reader_class_atom = 0;
}

void reader_closedown() {
  osm_shutdown();
  detect_close();
  reader_release_data();
}

void reader_release_data() {
  delete_atlas_list();
  delete_output_atlases();
  process_cleanup();
  // What is still held is released without writing: the final save is the stop's.
  saving_closed = 1;
  if (reader_settings != nullptr || dialog_settings != nullptr) settings_shutdown();
  qvlpro_DeletePrompts();
  release_reader_tables();
}

void release_com_flag() {}

void dispatch_reader_message(MSG* message) {
  TranslateMessage(message);
  DispatchMessageW(message);
}

WCHAR* spoken_text_of_area(Area*) { return nullptr; }
