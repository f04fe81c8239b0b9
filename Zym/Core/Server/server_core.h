// What the drivers and units need of the server program: its switches, its message texts
// and language, its folder, its windows, the common block and the heads of its two lists.
// The server program fills it at start; until it does, everything has its default.
#pragma once

#include "server_clients.h"
#include "server_list.h"
#include "zym_protocol.h"

// The server's message texts by number.
enum ZymText : int {
  ZYM_TEXT_ZYMINSTALLED = 22,
  ZYM_TEXT_STRIP_DISPLAY = 24,
  ZYM_TEXT_STRIP_STATUS = 25,
  ZYM_TEXT_STRIP_KEY = 26,
  ZYM_TEXT_BUTTON_ROUTE = 27,
  ZYM_TEXT_BUTTON_AUXROUTE = 28,
  ZYM_TEXT_COUNT = 30,
};
constexpr int ZYM_TEXT_CHARS = 128;
constexpr DWORD ZYM_DEFAULT_LANGUAGE = 44;

struct ZymSwitches {
  bool silent = false;          // "/s": units do not announce themselves
  bool load_disabled = false;   // "/f": drivers that are not enabled are loaded as well
  bool no_drivers = false;      // "/n": drivers are listed without loading them
  bool all_in_process = false;  // "/x": every driver runs in the server's process
};

constexpr int ZYM_UNUSABLE_DESCRIPTION_CHARS = 4 * MAX_PATH;

struct ZymServerCore {
  HINSTANCE instance = nullptr;
  ZYM_COMMON_BLOCK* block = nullptr;
  HANDLE semaphore = nullptr;  // the common semaphore, taken by the Braille key routing
  HWND window = nullptr;  // the server window, where driver events go
  DWORD language = ZYM_DEFAULT_LANGUAGE;
  ZymSwitches switches;
  WCHAR folder[MAX_PATH] = {};                 // ends with a backslash
  WCHAR driver_settings_path[MAX_PATH] = {};  // ZYMDriver.ini, set by the driver search
  WCHAR texts[ZYM_TEXT_COUNT][ZYM_TEXT_CHARS] = {};
  ServerListNode* drivers = nullptr;
  ServerListNode* units = nullptr;
  // Of the last driver search: the description files found, and those of them that gave no
  // driver (keys missing or unreadable, or a library that could not be loaded), one a line;
  // and the description files missing from driver folders (a folder that holds a library but
  // no description: the description named after the folder), one a line.
  DWORD descriptions_found = 0;
  WCHAR unusable_descriptions[ZYM_UNUSABLE_DESCRIPTION_CHARS] = {};
  WCHAR missing_descriptions[ZYM_UNUSABLE_DESCRIPTION_CHARS] = {};
  // The attached clients as the server itself opened them, by slot (server_clients.h).
  ZymServerClient clients[ZYM_MAX_CLIENTS] = {};
  DWORD last_attach_order = 0;
  // Set by the server program: delete and make again every unit, telling the clients.
  void (*reinstall_units)() = nullptr;
  // Set by the server program: refresh the configuration dialog's list when it is open.
  void (*refresh_configuration)() = nullptr;
};

ZymServerCore& zym_server();
// Puts every field back to its default and the texts to their built-in defaults.
void zym_reset_server();
// A message text: the loaded one, or its built-in default.
const WCHAR* zym_server_text(int text);
const WCHAR* zym_default_text(int text);
