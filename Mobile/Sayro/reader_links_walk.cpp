// The walk over the reader's links tables: names every entry that still holds a stand-in, so
// that a test on the running phone fails on a feature that start-up left silent.
#include <iterator>

#include "action_executor.h"
#include "announcement_links.h"
#include "continuous_reading.h"
#include "description_links.h"
#include "focus_announcement.h"
#include "focus_links.h"
#include "focus_stage_links.h"
#include "hotkey_file_links.h"
#include "links_tables.h"
#include "navigation.h"
#include "operations_engine.h"
#include "option_links.h"
#include "output_atlas.h"
#include "reader_links.h"
#include "reading_cursor.h"
#include "render.h"
#include "settings_change_links.h"
#include "settings_schema.h"
#include "speech_links.h"
#include "speech_server_link.h"

// "TABLE.entry" lines into `text` (cut to `room` characters); the length of the whole list.
extern "C" int sayro_stand_in_links(char* text, int room) {
  const LINKS_TABLE tables[] = {
      reader_situation_links_table(),   reader_command_links_table(),
      reader_device_links_table(),      reader_settings_links_table(),
      reader_focus_links_table(),       description_links_table(),
      focus_stage_links_table(),        focus_change_links_table(),
      focus_announcement_links_table(), operations_engine_links_table(),
      action_executor_links_table(),    reading_cursor_makers_table(),
      continuous_reading_links_table(), navigation_links_table(),
      option_links_table(),             hotkey_file_links_table(),
      current_map_links_table(),        map_selection_links_table(),
      settings_change_links_table(),    synth_links_table(),
      voice_links_table(),              block_links_table(),
      render_links_table(),             synth_open_links_table(),
  };
  return list_stand_in_entries(tables, std::size(tables), text, room);
}
