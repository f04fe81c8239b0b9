// Links tables: records of function pointers through which one part of a program calls another
// that is built later. Each table names its entries and keeps the stand-ins it starts with, so
// that a walk over the tables of a running program names every entry that still holds one.
#pragma once

#include <stddef.h>

struct LINK_ENTRY {
  const char* name;
  size_t offset;
};
#define LINK_ENTRY_OF(RECORD, member) LINK_ENTRY{#member, offsetof(RECORD, member)}

struct LINKS_TABLE {
  const char* name;
  const void* installed;  // the record in force
  // The record the table starts with; an entry that is null there is real from the start.
  const void* stand_ins;
  const LINK_ENTRY* entries;
  size_t entry_count;
};

// A table over its record; the entries must name every slot of the record.
template <class RECORD, size_t COUNT>
LINKS_TABLE links_table(const char* name, const RECORD& installed, const RECORD& stand_ins,
                        const LINK_ENTRY (&entries)[COUNT]) {
  static_assert(COUNT * sizeof(void (*)()) == sizeof(RECORD), "every entry of the record is named");
  return {name, &installed, &stand_ins, entries, COUNT};
}

// 1 when the table's entry is null or holds the stand-in it started with.
int holds_stand_in(const LINKS_TABLE& table, const LINK_ENTRY& entry);
// Writes "table.entry" lines, one for each entry of the tables that holds a stand-in, into
// `text` (cut to fit `room` characters with its end); the length the whole list needs.
int list_stand_in_entries(const LINKS_TABLE* tables, size_t count, char* text, int room);
