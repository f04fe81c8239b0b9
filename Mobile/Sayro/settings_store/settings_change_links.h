// What the settings and speech code reach of the settings' life when a setting changes:
// marking the settings and the current map changed, and applying the settings. The program's
// wiring sets the settings' life's entries (fill_settings_lifecycle_links), which act only
// while settings are loaded; until then the defaults do nothing.
#pragma once

struct SETTINGS_CHANGE_LINKS {
  void (*mark_settings_changed)();
  void (*mark_current_map_changed)();
  void (*apply_settings_and_refresh_menu)(int flag);
};

// Sets a copy of the record; null restores the defaults.
void set_settings_change_links(const SETTINGS_CHANGE_LINKS* links);
// The record in force.
const SETTINGS_CHANGE_LINKS& settings_change_links();

void mark_settings_changed();
void mark_current_map_changed();
void apply_settings_and_refresh_menu(int flag);

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE settings_change_links_table();
