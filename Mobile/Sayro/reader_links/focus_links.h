// What the settings code reaches of the reader core's focus: the character at the reading
// position, found after focus stages 1 and 2 have been run again for an outside request.
// The reader core installs its own links; until then the default reports no text focus.
#pragma once

#include <windows.h>

#include "mchar.h"

// Set before the focus stages are run again for an outside request; read by the focus stages
// and cleared by the operations engine after each operation.
extern int focus_refresh_flag;

struct READER_FOCUS_LINKS {
  // Runs focus stages 1 and 2 of the current reader situation again; the character at its
  // character index when its focus is of the text kind and the index lies inside its text
  // runs, else null.
  const MCHAR* (*refocus_and_read_character)();
};

// Installs the reader core's links; null restores the default.
void set_reader_focus_links(const READER_FOCUS_LINKS* links);
const READER_FOCUS_LINKS& reader_focus_links();
// Raises focus_refresh_flag and asks the links for the character at the reading position.
const MCHAR* character_at_reading_position();

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE reader_focus_links_table();
