# Includes against the direction that are still to be cut, as <file>:<header>. The include
# check lets these pass and fails on any other include against the direction; it also fails on
# an entry here whose include is gone, so the list only shrinks. Each group says what the
# includes reach.
set(SAYRO_AGAINST_DIRECTION
  # actions/ -> program/: the action executor sets the keyboard modes and speaks with the reading
  # levels of the reader window's side.
  actions/action_executor.cpp:keyboard_modes.h
  actions/action_executor.cpp:reader_levels.h
  actions/tests/action_executor_test.cpp:keyboard_modes.h
  # cursors/ -> program/: the reading cursors speak with the reading levels.
  cursors/continuous_reading.cpp:reader_levels.h
  cursors/control_reading.cpp:reader_levels.h
  cursors/document_reading.cpp:reader_levels.h
  cursors/tests/edit_reader_test.cpp:reader_levels.h
  # key_modes/ -> program/: the key modes reach the keyboard modes and the key names.
  key_modes/key_modes.cpp:keyboard_modes.h
  key_modes/operation_texts.cpp:key_names.h
  key_modes/tests/key_modes_test.cpp:keyboard_modes.h
  key_modes/tests/operation_texts_test.cpp:key_names.h
  # navigation/ -> program/: the find commands use the text entry; a test reads the command table.
  navigation/find_commands.cpp:text_entry.h
  navigation/tests/navigation_test.cpp:command_table.h
  navigation/tests/navigation_test.cpp:text_entry.h
  # situation/ -> program/: the say functions and the announcements speak with the reading levels;
  # the key echo reads the key names; the area reading installs its speaker in the reader window.
  situation/area_reading.cpp:reader_levels.h
  situation/area_reading_links.cpp:reader_levels.h
  situation/area_reading_links.cpp:reader_window.h
  situation/chain_speaking.cpp:reader_levels.h
  situation/cursor_move_speech.cpp:reader_levels.h
  situation/edit_change.cpp:reader_levels.h
  situation/focus_announcement.cpp:reader_levels.h
  situation/key_echo_links.cpp:key_names.h
  situation/say_functions.cpp:reader_levels.h
  situation/tests/area_reading_test.cpp:reader_levels.h
  situation/tests/say_functions_test.cpp:reader_levels.h
  situation/tests/say_functions_test.cpp:reader_window.h
  # speech/ -> settings/: speech composition reads the settings object, its schema and files and
  # raises the settings-change links; the settings record holds speech's verbosity schemes
  # (reader_settings.h includes verbosity.h), so cutting it needs the settings store split from
  # the options and the settings menu, with the verbosity schemes' records in the store.
  speech/announcements.cpp:reader_settings.h
  speech/fuzz/scheme_loading_fuzz.cpp:reader_settings.h
  speech/fuzz/scheme_loading_fuzz.cpp:settings_files.h
  speech/fuzz/scheme_loading_fuzz.cpp:settings_schema.h
  speech/fuzz/verbosity_file_fuzz.cpp:fuzz_files.h
  speech/fuzz/verbosity_file_fuzz.cpp:reader_settings.h
  speech/fuzz/verbosity_file_fuzz.cpp:settings_files.h
  speech/fuzz/verbosity_file_fuzz.cpp:settings_schema.h
  speech/speech_links.cpp:reader_settings.h
  speech/speech_server_link.cpp:reader_settings.h
  speech/speech_server_link.cpp:settings_change_links.h
  speech/synth_languages.cpp:reader_settings.h
  speech/synth_open.cpp:reader_settings.h
  speech/synth_params.cpp:reader_settings.h
  speech/synth_params.cpp:settings_files.h
  speech/synth_prompt_fields.cpp:reader_settings.h
  speech/synth_voices.cpp:reader_settings.h
  speech/synth_voices.cpp:settings_change_links.h
  speech/tests/announcements_test.cpp:reader_settings.h
  speech/tests/probe_window.h:reader_settings.h
  speech/tests/speech_link_probe.cpp:reader_settings.h
  speech/tests/speech_link_test.cpp:reader_settings.h
  speech/tests/synth_languages_test.cpp:reader_settings.h
  speech/tests/synth_open_test.cpp:reader_settings.h
  speech/tests/synth_params_test.cpp:reader_settings.h
  speech/tests/synth_params_test.cpp:settings_files.h
  speech/tests/synth_tables_probe.cpp:reader_settings.h
  speech/tests/synth_voices_test.cpp:reader_settings.h
  speech/tests/utterance_test.cpp:reader_settings.h
  speech/tests/verbosity_files_test.cpp:reader_settings.h
  speech/tests/verbosity_files_test.cpp:settings_files.h
  speech/tests/verbosity_files_test.cpp:settings_schema.h
  speech/tests/verbosity_test.cpp:reader_settings.h
  speech/tests/verbosity_test.cpp:settings_change_links.h
  speech/tests/verbosity_test.cpp:settings_schema.h
  speech/verbosity_choice.cpp:reader_settings.h
  speech/verbosity_choice.cpp:settings_change_links.h
  speech/verbosity_choice.cpp:settings_schema.h
  speech/verbosity_files.cpp:reader_settings.h
  speech/verbosity_files.cpp:settings_files.h
)
