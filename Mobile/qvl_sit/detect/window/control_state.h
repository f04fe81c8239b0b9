// The state of a control read into its window record: checked, enabled, position and range,
// the visible items of lists and trees as part records, and the state of part records; and the
// area type a record takes without a rule.
#pragma once

#include <windows.h>

#include "area_types.h"

class WININFO;

// Reads the state of a real window's control by its kind's control flags; for a part record
// sets the states its flags give. `client` is the client area on the screen.
void read_control_state(WININFO* record, const RECT* client);
// The area type of a record without a rule, by its relation, part kind or window kind.
AREA_TYPE record_default_area_type(const WININFO* record);
// A plain static text window (kind `Static`, low style bits below 16) gets WIN_STATIC_TEXT.
void mark_static_text(WININFO* record);

// A part record under `parent`: its rectangle (screen), part flags (kind and state bits) and
// text; its states are set from its flags.
WININFO* add_part_record(WININFO* parent, const RECT* rectangle, DWORD part_flags,
                         const WCHAR* text);
// The class name of a part kind; null for kinds above 14.
const WCHAR* part_class_name(DWORD kind);
