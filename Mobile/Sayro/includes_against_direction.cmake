# Includes against the direction still to be cut, as <file>:<header>; the include check fails
# on any other, and on an entry whose include is gone. Each stays because the header's source
# is built on program/'s own headers (the hot-key commands, the command table): a move alone
# does not cut it.
set(SAYRO_AGAINST_DIRECTION
  # The action executor toggles the key-describe mode of the keyboard modes; its test reads it.
  actions/action_executor.cpp:keyboard_modes.h
  actions/tests/action_executor_test.cpp:keyboard_modes.h
  # The key modes set the reader's mode bits kept by the keyboard modes; their test clears them.
  key_modes/key_modes.cpp:keyboard_modes.h
  key_modes/tests/key_modes_test.cpp:keyboard_modes.h
  # The operations' spoken texts name a key combination with the hot-key files' key names.
  key_modes/operation_texts.cpp:key_names.h
  key_modes/tests/operation_texts_test.cpp:key_names.h
  # The find commands start the text entry for the searched text; their test types into it.
  navigation/find_commands.cpp:text_entry.h
  navigation/tests/navigation_test.cpp:text_entry.h
  # The navigation test looks commands up in the command table.
  navigation/tests/navigation_test.cpp:command_table.h
  # The area reading installs its embedded-area speaker in the reader window; its test unsets it.
  announcement/area_reading_links.cpp:reader_window.h
  announcement/tests/say_functions_test.cpp:reader_window.h
  # The key echo speaks a key through the key names.
  announcement/key_echo_links.cpp:key_names.h
)
