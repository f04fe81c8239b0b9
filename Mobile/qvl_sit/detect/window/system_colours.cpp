// The system colours: read from the platform by index, kept raw and in the model's colour form,
// with the shell's colour scheme from the registry.
#include "system_colours.h"

#include <winreg.h>

#include "colour_conversion.h"
#include "osm_handler.h"

SYS_COLOURS sysc = {SYSTEM_COLOUR_COUNT, -1, {}, {}, {}, {}, {}, 0};

namespace {

// The platform's flag for a system-colour index.
constexpr int SYSTEM_COLOUR_INDEX = 0x40000000;
// Room for a longer scheme value, of which the first colours are taken.
constexpr DWORD SCHEME_ROOM = 256;

const int slot_sources[NAMED_COLOUR_SLOTS] = {-1, -1, 5, 8, 13, 14, 15, 16, 17, 18, 20};

void read_colour(int index) {
  if (GetSysColorBrush(index | SYSTEM_COLOUR_INDEX) == nullptr) {
    sysc.exists[index] = 0;
    sysc.colours[index] = MODEL_NO_COLOUR;
    return;
  }
  sysc.exists[index] = 1;
  sysc.raw[index] = GetSysColor(index | SYSTEM_COLOUR_INDEX);
  sysc.colours[index] = convert_colour(sysc.raw[index]);
  if (index > sysc.highest_index) sysc.highest_index = index;
}

void read_shell_scheme() {
  DWORD scheme[SCHEME_ROOM];
  DWORD size = sizeof scheme;
  DWORD type = 0;
  HKEY key = nullptr;
  LONG result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Color", 0, 0, &key);
  if (result == ERROR_SUCCESS) {
    result = RegQueryValueExW(key, u"ShColor", nullptr, &type,
                              reinterpret_cast<BYTE*>(scheme), &size);
    RegCloseKey(key);
  }
  DWORD read = result == ERROR_SUCCESS ? size / sizeof(DWORD) : 0;
  for (DWORD i = 0; i < SHELL_COLOUR_COUNT; ++i)
    sysc.shell[i] = i < read ? convert_colour(scheme[i]) : MODEL_NO_COLOUR;
}

void fill_named_slots() {
  sysc.named[SLOT_BLACK] = convert_colour(RGB(0, 0, 0));
  sysc.named[SLOT_WHITE] = convert_colour(RGB(255, 255, 255));
  for (int slot = SLOT_WINDOW; slot < NAMED_COLOUR_SLOTS; ++slot)
    sysc.named[slot] = sysc.colours[slot_sources[slot]];
}

void read_everything() {
  sysc.count = SYSTEM_COLOUR_COUNT;
  sysc.highest_index = -1;
  for (int index = 0; index < SYSTEM_COLOUR_COUNT; ++index) read_colour(index);
  read_shell_scheme();
  fill_named_slots();
  sysc.loaded = 1;
}

}  // namespace

void load_system_colours() {
  if (!sysc.loaded) read_everything();
}

void refresh_system_colours() {
  if (!sysc.loaded) return read_everything();
  for (int index = 0; index < SYSTEM_COLOUR_COUNT; ++index)
    if (sysc.exists[index]) read_colour(index);
  read_shell_scheme();
  fill_named_slots();
}

void report_system_colours() {
  for (int index = 0; index < SYSTEM_COLOUR_COUNT; ++index)
    if (sysc.exists[index]) report_syscolour(index);
}

void on_system_colour_change() {
  refresh_system_colours();
  report_system_colours();
}

void restore_system_colours() {
  load_system_colours();
  int indexes[SYSTEM_COLOUR_COUNT];
  COLORREF colours[SYSTEM_COLOUR_COUNT];
  int count = 0;
  for (int index = 0; index < SYSTEM_COLOUR_COUNT; ++index) {
    if (!sysc.exists[index]) continue;
    indexes[count] = index | SYSTEM_COLOUR_INDEX;
    colours[count++] = sysc.raw[index];
  }
  if (count > 0) SetSysColors(count, indexes, colours);
}
