// The text dump that the readers write while `dump` holds a write handle: one line per field
// read, as UTF-16 text, each piece formatted into a bounded buffer so that long values are
// cut rather than overrun it.
#pragma once

#include "tagged_files.h"

// The line of a field read with ReadSectionData or ReadSetData: its id and key, the value
// (or the kept default after "**ERROR** Data Skipped! Default = "), a readable name for some
// ids, and the line end. `stored` is the type byte that was read.
void dump_field(WORD id, const char* key, const void* destination, int expected, bool taken,
                BYTE stored);

// A line of the dump's own: `indent` tabs (at most 14), then the formatted text (cut at 1500
// characters); nothing while no dump is written.
void dump_text_line(int indent, const WCHAR* format, ...);

// Names that come from other parts of the library: the area type name of a stored index,
// and the reader's prompt text of a number. Null while nobody provides them; the dump then
// shows no name.
extern const char* (*dump_area_type_name)(DWORD index);
extern const WCHAR* (*dump_prompt_text)(unsigned long number);
