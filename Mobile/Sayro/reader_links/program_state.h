// The reader program's process-wide state, which the program's start-up fills and the other
// parts of the reader read (the instance, the running reader window, the remote link's train).
#pragma once

#include <windows.h>

constexpr int MAINTENANCE_WORD_LENGTH = 6;

// The process-wide start-up state; plain globals of the main thread.
struct PROGRAM_STATE {
  WCHAR program_folder[MAX_PATH];
  OSVERSIONINFOW os_version;
  HINSTANCE instance;
  const WCHAR* command_line;
  HANDLE instance_mapping;
  HWND running_main_window;
  HWND running_reader_window;
  int stale_instance;
  ATOM main_class_atom;
  HWND main_window;
  int pools_started;
  WCHAR* language_folder;
  WCHAR* uct_folder;
  WCHAR* import_file_name;
  // The language of file names until the settings name the reader's own: UK English.
  DWORD language_number = 44;
  DWORD key_statistics_on;
  DWORD build_mode;
  DWORD remote_train;
  DWORD dialog_lock;
  int reboot_at_exit;
  BYTE low_memory_shown;
  int custom_defaultspath;
  WCHAR maintenance_word[MAINTENANCE_WORD_LENGTH + 1];
  // This start holds the instance (or goes on after a stale one): only such a start hands
  // its folders to the settings and releases the process-wide pools, heap and library.
  int owns_instance;
};
// The state of this process (each simulated process of the host has its own).
PROGRAM_STATE& program_state();
