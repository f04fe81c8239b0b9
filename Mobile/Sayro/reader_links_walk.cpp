// The reader's links tables: each table's record in force, the setting of every record the
// wiring filled, and the walk over the tables of the running program that names every entry
// still holding a stand-in, so that a test on the phone fails on a feature that start-up left
// silent. The walk takes the wiring's tables from READER_LINKS and fails to compile while one
// of them is not walked.
#include <iterator>

#include "area_facts.h"
#include "elements_list.h"
#include "links_tables.h"
#include "magnifier.h"
#include "output_atlas.h"
#include "phone_actions.h"
#include "reader_wiring.h"
#include "settings_change_links.h"
#include "settings_schema.h"

READER_LINKS reader_links_in_force() {
  return {
      .commands = reader_command_links,
      .settings = reader_settings_links,
      .focus = reader_focus_links(),
      .hotkey_files = hotkey_file_links(),
      .text_entry = text_entry_speech,
      .operations = operations_engine_links(),
      .options = option_links(),
      .settings_changes = settings_change_links(),
      .current_map = current_map_links(),
      .actions = action_executor_links(),
      .cursor_makers = reading_cursor_makers(),
      .continuous_reading = continuous_reading_links(),
      .navigation = navigation_links(),
      .situation = reader_situation_links,
      .focus_stages = focus_stage_links(),
      .map_selection = map_selection_links(),
      .focus_change = focus_change_links(),
      .announcement = focus_announcement_links(),
      .description = description_links(),
      .blocks = block_links,
      .render = render_links,
      .voice = voice_links,
      .synth = synth_links,
      .synth_open = synth_open_links,
      .device = reader_device_links,
      .device_services = device_services(),
      .menu_dialog = menu_dialog(),
      .settings_menu = settings_menu_calls,
  };
}

void install_reader_links(const READER_LINKS& links) {
  set_reader_command_links(&links.commands);
  set_reader_settings_links(&links.settings);
  set_reader_focus_links(&links.focus);
  set_hotkey_file_links(&links.hotkey_files);
  set_text_entry_speech(&links.text_entry);
  set_operations_engine_links(&links.operations);
  set_option_links(&links.options);
  set_settings_change_links(&links.settings_changes);
  set_current_map_links(&links.current_map);
  set_action_executor_links(&links.actions);
  set_reading_cursor_makers(&links.cursor_makers);
  set_continuous_reading_links(&links.continuous_reading);
  set_navigation_links(&links.navigation);
  set_reader_situation_links(&links.situation);
  set_focus_stage_links(&links.focus_stages);
  set_map_selection_links(&links.map_selection);
  set_focus_change_links(&links.focus_change);
  set_focus_announcement_links(&links.announcement);
  set_description_links(&links.description);
  // The speech records are plain records that their users read in place.
  block_links = links.blocks;
  render_links = links.render;
  voice_links = links.voice;
  synth_links = links.synth;
  synth_open_links = links.synth_open;
  set_reader_device_links(&links.device);
  set_device_services(&links.device_services);
  set_menu_dialog(&links.menu_dialog);
  settings_menu_calls = links.settings_menu;
}

namespace {

// A table the wiring sets: its record in READER_LINKS and its walk.
struct WIRED_TABLE {
  size_t record_size;
  LINKS_TABLE (*table)();
};

template <class RECORD>
constexpr WIRED_TABLE wired(RECORD READER_LINKS::*, LINKS_TABLE (*table)()) {
  return {sizeof(RECORD), table};
}

constexpr WIRED_TABLE wired_tables[] = {
    wired(&READER_LINKS::commands, reader_command_links_table),
    wired(&READER_LINKS::settings, reader_settings_links_table),
    wired(&READER_LINKS::focus, reader_focus_links_table),
    wired(&READER_LINKS::hotkey_files, hotkey_file_links_table),
    wired(&READER_LINKS::text_entry, text_entry_speech_table),
    wired(&READER_LINKS::operations, operations_engine_links_table),
    wired(&READER_LINKS::options, option_links_table),
    wired(&READER_LINKS::settings_changes, settings_change_links_table),
    wired(&READER_LINKS::current_map, current_map_links_table),
    wired(&READER_LINKS::actions, action_executor_links_table),
    wired(&READER_LINKS::cursor_makers, reading_cursor_makers_table),
    wired(&READER_LINKS::continuous_reading, continuous_reading_links_table),
    wired(&READER_LINKS::navigation, navigation_links_table),
    wired(&READER_LINKS::situation, reader_situation_links_table),
    wired(&READER_LINKS::focus_stages, focus_stage_links_table),
    wired(&READER_LINKS::map_selection, map_selection_links_table),
    wired(&READER_LINKS::focus_change, focus_change_links_table),
    wired(&READER_LINKS::announcement, focus_announcement_links_table),
    wired(&READER_LINKS::description, description_links_table),
    wired(&READER_LINKS::blocks, block_links_table),
    wired(&READER_LINKS::render, render_links_table),
    wired(&READER_LINKS::voice, voice_links_table),
    wired(&READER_LINKS::synth, synth_links_table),
    wired(&READER_LINKS::synth_open, synth_open_links_table),
    wired(&READER_LINKS::device, reader_device_links_table),
    wired(&READER_LINKS::device_services, device_services_table),
    wired(&READER_LINKS::menu_dialog, menu_dialog_table),
    wired(&READER_LINKS::settings_menu, settings_menu_calls_table),
};

constexpr size_t walked_record_bytes() {
  size_t bytes = 0;
  for (const WIRED_TABLE& table : wired_tables) bytes += table.record_size;
  return bytes;
}
// Every record is a row of function pointers, so the records fill READER_LINKS without gaps:
// a record added to it and left out of the list above makes the sums differ.
static_assert(walked_record_bytes() == sizeof(READER_LINKS), "every table the wiring sets is walked");

// The tables the wiring does not set: they hold their real functions from the start and only
// tests replace them.
constexpr LINKS_TABLE (*const tables_set_elsewhere[])() = {
    area_fact_readers_table, phone_action_outputs_table, elements_list_neighbours_table,
    magnifier_neighbours_table,
};

}  // namespace

// "TABLE.entry" lines into `text` (cut to `room` characters); the length of the whole list.
extern "C" int sayro_stand_in_links(char* text, int room) {
  LINKS_TABLE tables[std::size(wired_tables) + std::size(tables_set_elsewhere)];
  size_t count = 0;
  for (const WIRED_TABLE& wired_table : wired_tables) tables[count++] = wired_table.table();
  for (LINKS_TABLE (*table)() : tables_set_elsewhere) tables[count++] = table();
  return list_stand_in_entries(tables, count, text, room);
}
