// The reader program's wiring: every links table of the program, filled by the parts that serve
// it and set once with the program's real functions.
#pragma once

#include <windows.h>

#include "action_executor.h"
#include "announcement_links.h"
#include "continuous_reading.h"
#include "description_links.h"
#include "device_services.h"
#include "focus_announcement.h"
#include "focus_links.h"
#include "focus_stage_links.h"
#include "hotkey_file_links.h"
#include "navigation.h"
#include "operations_engine.h"
#include "option_links.h"
#include "output_atlas.h"
#include "reader_links.h"
#include "reading_cursor.h"
#include "render.h"
#include "settings_change_links.h"
#include "settings_menu.h"
#include "settings_schema.h"
#include "speech_links.h"
#include "speech_server_link.h"
#include "text_entry.h"

// One record for each table the wiring sets, in the order a key travels: the reader window,
// the operations, the actions, the cursors and navigation, the situation, the focus stages,
// the announcement, the utterance, the rendering, the speech server link and the device
// services on top. The walk over the running program's tables (reader_links_walk.cpp) fails to
// compile while a record here is not walked.
struct READER_LINKS {
  // The reader window.
  READER_COMMAND_LINKS commands;
  READER_SETTINGS_LINKS settings;
  READER_FOCUS_LINKS focus;
  HOTKEY_FILE_LINKS hotkey_files;
  TEXT_ENTRY_SPEECH text_entry;
  // The operations and the options they set, with the settings' marks of a change and the
  // settings lookup's way to the current map.
  OPERATIONS_ENGINE_LINKS operations;
  OPTION_LINKS options;
  SETTINGS_CHANGE_LINKS settings_changes;
  CURRENT_MAP_LINKS current_map;
  // The actions.
  ACTION_EXECUTOR_LINKS actions;
  // The reading cursors and navigation.
  READING_CURSOR_MAKERS cursor_makers;
  CONTINUOUS_READING_LINKS continuous_reading;
  NAVIGATION_LINKS navigation;
  // The situation and its focus stages, with the selection of the current map's record.
  READER_SITUATION_LINKS situation;
  FOCUS_STAGE_LINKS focus_stages;
  MAP_SELECTION_LINKS map_selection;
  // The announcement.
  FOCUS_CHANGE_LINKS focus_change;
  FOCUS_ANNOUNCEMENT_LINKS announcement;
  // The utterance.
  DESCRIPTION_LINKS description;
  BlockLinks blocks;
  // The rendering.
  RenderLinks render;
  VoiceLinks voice;
  // The speech server link.
  SynthLinks synth;
  SynthOpenLinks synth_open;
  // The device services.
  READER_DEVICE_LINKS device;
  DEVICE_SERVICES device_services;
  MENU_DIALOG menu_dialog;
  SETTINGS_MENU_CALLS settings_menu;
};

// Every table's record in force: its stand-ins before the wiring.
READER_LINKS reader_links_in_force();
// Sets every table to its record, each once.
void install_reader_links(const READER_LINKS& links);

// Called once, at the start of the program's entry, before anything runs through a table.
// `instance` holds the reader dialogs' resources.
void wire_reader(HINSTANCE instance);
