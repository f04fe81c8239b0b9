// The device services that the program's start-up and main window call: the component
// checks, the system tweaks and the task switcher. Each entry does nothing and answers 0
// until its service installs its own.
#pragma once

#include <windows.h>

struct DEVICE_SERVICES {
  int (*check_core_component_versions)(HWND owner);
  int (*check_all_component_versions)(HWND owner);
  void (*apply_system_tweaks)();
  void (*show_task_switcher)(int show);
};

// The entries in force (never null).
const DEVICE_SERVICES& device_services();
// Installs entries; a null record or a null entry takes the default.
void set_device_services(const DEVICE_SERVICES* services);

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE device_services_table();
