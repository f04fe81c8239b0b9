#include "links_tables.h"

#include <string.h>

namespace {

using Slot = void (*)();

Slot slot_of(const void* record, size_t offset) {
  Slot slot = nullptr;
  memcpy(&slot, static_cast<const char*>(record) + offset, sizeof slot);
  return slot;
}

// Appends `part` to the text while it fits (keeping room for the end); the length so far.
int append(char* text, int room, int length, const char* part) {
  for (; *part != 0; ++part, ++length)
    if (text != nullptr && length + 1 < room) text[length] = *part;
  return length;
}

}  // namespace

int holds_stand_in(const LINKS_TABLE& table, const LINK_ENTRY& entry) {
  Slot installed = slot_of(table.installed, entry.offset);
  return installed == nullptr || installed == slot_of(table.stand_ins, entry.offset);
}

int list_stand_in_entries(const LINKS_TABLE* tables, size_t count, char* text, int room) {
  int length = 0;
  for (size_t t = 0; t < count; ++t)
    for (size_t e = 0; e < tables[t].entry_count; ++e) {
      if (!holds_stand_in(tables[t], tables[t].entries[e])) continue;
      length = append(text, room, length, tables[t].name);
      length = append(text, room, length, ".");
      length = append(text, room, length, tables[t].entries[e].name);
      length = append(text, room, length, "\n");
    }
  if (text != nullptr && room > 0) text[length < room ? length : room - 1] = 0;
  return length;
}
