// Verbosity schemes in speech composition: the built-in default records that complete every
// scheme, the verbosity state codes, and the choice of the scheme and entry that an area is
// spoken with. The schemes' records, held in the settings object, are in verbosity_schemes.h.
#pragma once

#include <windows.h>

#include "verbosity_schemes.h"

class Area;
class ReaderSettings;

// The verbosity state codes and their prompts.
constexpr int VERBOSITY_STATES = 46;
bool is_verbosity_state(DWORD code);
DWORD verbosity_state_code(int index);  // 255 beyond the 46
DWORD verbosity_state_prompt(DWORD code);  // 0 for a code without a prompt of its own

// The scheme index of a 1-based scheme number; 0 gives NO_SCHEME.
DWORD scheme_index_of_number(DWORD number);

void build_default_verbosity();
void free_default_state_lists();

// The index of an area type's name among the type-name prompts.
DWORD area_type_name_index(int type);

// The verbosity entry of an area type's own areas; -1 for none.
int verbosity_entry_index_of_type(int type);
// The verbosity entry of an area (-1: none), and the area's entry in the speech scheme in
// force (null: none).
int verbosity_index_of_area(const Area* area);
AreaVerbosity* verbosity_entry_of_area(const Area* area);

DWORD global_scheme();
DWORD current_scheme();
void set_current_scheme(DWORD scheme);

int merge_state_with_default(StateVerb* state);
void merge_scheme_defaults(VerbosityScheme* scheme);
