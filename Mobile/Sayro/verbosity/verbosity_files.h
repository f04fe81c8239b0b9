// Verbosity scheme files: one scheme per file in the tagged settings-file format ("VRB!"),
// the system schemes delivered in the defaults folder and every scheme the user changed in
// the settings folder, whose file overrides the defaults folder's. Names:
// folder\SYS00044.VS001 (kind, language, output, number within the kind from 1).
#pragma once

#include <windows.h>

#include "tagged_files.h"
#include "verbosity.h"

// Sections of a scheme file.
constexpr WORD SECTION_STATE_VERB = 47;
constexpr WORD SECTION_AREA_VERBOSITY = 48;
constexpr WORD SECTION_VAL_VERB = 49;
constexpr WORD SECTION_VERBOSITY = 50;
constexpr WORD SECTION_BRAILLE_VERBOSITY = 51;

// Fields outside the tables: the user texts of older files, in the private-use form.
constexpr WORD FIELD_OLD_ENTRY_USER = 1835;
constexpr WORD FIELD_OLD_ITEM_USER = 1831;

// A state has at most one item per 8-bit value; a file that asks for more gets none.
constexpr DWORD MAX_STATE_ITEMS = 256;

// The four field tables: the scheme (from its flags on), an entry, a state (from its len on)
// and an item.
extern ATLAS_LINE verbosity_lines[2];
extern ATLAS_LINE area_verbosity_lines[11];
extern ATLAS_LINE state_verb_lines[4];
extern ATLAS_LINE val_verb_lines[5];

// Computes the tables' offsets; later calls change nothing.
void setup_verbosity_fields();

// folder\SYS00044.VS001 for that scheme index (0..103), output section (50 speech, 51
// Braille) and language; a new heap string (DeleteString), null when memory is out.
WCHAR* verbosity_file_path(const WCHAR* folder, DWORD index, WORD section, DWORD language);

// The scheme of `reader_settings` of that index and output section; null outside them.
VerbosityScheme* scheme_of_section(DWORD index, WORD section);

// Writes a changed scheme of `reader_settings` to the settings folder. The scheme keeps its
// changed bit when the file could not be written whole, so the next save tries again.
void WriteVerbosityFile(DWORD index, WORD section);
// Adds what the file holds for that output section to the scheme; 1 when the file begins
// with the magic, else 0.
int ReadVerbosityFile(const WCHAR* path, VerbosityScheme* scheme, WORD section);
// Loads one scheme of `reader_settings` (output 0 speech, 1 Braille) for the language, with
// the fallbacks to language 44 and the built-in defaults; 1 when a file was read.
int load_scheme(DWORD index, int output, DWORD language);
// Every speech scheme, then every Braille scheme, in the reader's language.
void load_verbosity_schemes();
// Every changed scheme, speech first; nothing once saving is closed.
void save_verbosity_schemes();
