// The start-MRU plug-in's state: one per process that loaded the library, as the home screen
// runs one instance.
// The recently used programs of the Start menu, the selection along the row, the measured
// icons and slots, and the paint context of the last paint event.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace homescreen {

constexpr size_t mru_capacity = 60;
constexpr size_t path_capacity = 260;
constexpr size_t display_name_capacity = 79;
constexpr size_t advance_count = 260;
constexpr DWORD load_timer_ms = 500;
constexpr DWORD loaded_timer_ms = 5000;
// The most of the Start MRU value that is read.
constexpr DWORD start_mru_read_limit = 2048;

struct MruEntry {
  WORD path_length;
  WCHAR path[path_capacity + 1];
  WCHAR path_copy[path_capacity + 1];
  WCHAR display_name[display_name_capacity + 1];
  HIMAGELIST image_list;  // 0 until the icon was looked up
  int icon_index;
};

constexpr size_t scheme_path_chars = 260;  // 520 bytes

struct PluginState {
  MruEntry entries[mru_capacity];
  DWORD entry_count;  // entries with a path; only those are kept
  bool list_loaded;
  bool large_icons;
  DWORD selected_index, first_visible, slot_position;
  DWORD screen_width;  // 0 until measured
  SIZE large_icon, small_icon;
  DWORD slot_width, slot_count, row_height;
  DWORD timer_interval;
  int advances[advance_count];
  HDC paint_dc;
  RECT paint_rect;
  bool scheme_read;                         // the path below was read (reset or timer)
  WCHAR scheme_path[scheme_path_chars + 1];  // the scheme's path read last
  // The Start MRU value as the list was last read from it, to tell when the shell changed it.
  BYTE read_value[start_mru_read_limit];
  DWORD read_size;
};

// The calling process's state.
PluginState& plugin_state();
// Puts the calling process's state back as at load (listLoaded 0, large icons, a 500 ms timer).
void reset_plugin_state();

}  // namespace homescreen
