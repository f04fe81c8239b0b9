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
  # announcement/ -> program/: the say functions and the announcements speak with the reading
  # levels; the key echo reads the key names; the area reading installs its speaker in the reader
  # window.
  announcement/area_reading.cpp:reader_levels.h
  announcement/area_reading_links.cpp:reader_levels.h
  announcement/area_reading_links.cpp:reader_window.h
  announcement/chain_speaking.cpp:reader_levels.h
  announcement/cursor_move_speech.cpp:reader_levels.h
  announcement/edit_change.cpp:reader_levels.h
  announcement/focus_announcement.cpp:reader_levels.h
  announcement/key_echo_links.cpp:key_names.h
  announcement/say_functions.cpp:reader_levels.h
  announcement/tests/area_reading_test.cpp:reader_levels.h
  announcement/tests/say_functions_test.cpp:reader_levels.h
  announcement/tests/say_functions_test.cpp:reader_window.h
)
