// The bindings of command rows and the command table that the hot-key files fill.
#include <string.h>

#include <new>

#include "hotkey_files.h"

COMMAND_TABLE_VIEW hotkey_command_table = {nullptr, 0};
BYTE hotkey_custom_modifier = DEFAULT_CUSTOM_MODIFIER;
int hotkeys_changed = 0;
int hotkeys_loaded = 0;

void set_hotkey_command_table(HOTKEY_COMMAND* rows, int count) {
  hotkey_command_table.rows = rows;
  hotkey_command_table.count = rows != nullptr && count > 0 ? count : 0;
}

DWORD excluded_modes_mask(DWORD excluded_code) {
  DWORD mask = 0;
  if (excluded_code & 1) mask |= 1u << 10;
  if (excluded_code & 2) mask |= 1u << 1;
  if (excluded_code & 4) mask |= 1u << 0;
  return mask;
}

bool add_command_binding(HOTKEY_COMMAND* row, DWORD excluded, DWORD flags, DWORD key_press) {
  LONG count = row->binding_count > 0 ? row->binding_count : 0;
  DWORD* grown = new (std::nothrow) DWORD[(count + 1) * BINDING_WORDS];
  if (grown == nullptr) return false;
  if (count != 0) memcpy(grown, row->bindings, count * BINDING_WORDS * sizeof(DWORD));
  DWORD* added = grown + count * BINDING_WORDS;
  added[0] = excluded;
  added[1] = flags;
  added[2] = key_press;
  delete[] row->bindings;
  row->bindings = grown;
  row->binding_count = count + 1;
  return true;
}

void remove_command_binding(HOTKEY_COMMAND* row, int index) {
  if (index < 0 || index >= row->binding_count) return;
  DWORD* at = row->bindings + index * BINDING_WORDS;
  int after = row->binding_count - index - 1;
  memmove(at, at + BINDING_WORDS, after * BINDING_WORDS * sizeof(DWORD));
  if (--row->binding_count == 0) free_bindings(*row);
}
