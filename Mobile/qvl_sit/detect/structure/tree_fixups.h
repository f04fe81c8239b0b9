// The fix-ups of a grown area tree: fixed passes that know particular area types. They group
// table cells into rows, make scroll bars and spin controls of arrow buttons and attach them to
// what they serve, form tab sheets, split links into text links, dissolve containers that say
// nothing, make menu items and marks, number menus, name colour swatches, and choose the top
// window and focus window areas with the keyboard's key layout.
#pragma once

#include <windows.h>

#include "area.h"

class Situation;
struct DETECTION_STAGES;

// Area flags the fix-ups set.
constexpr DWORD AREA_FLAG_VCON = 0x20;          // "VCon "
constexpr DWORD AREA_FLAG_VOBJ = 0x10;          // "VObj "
constexpr DWORD AREA_FLAG_ROOT_WINDOW = 0x40;   // "RootW "
constexpr DWORD AREA_FLAG_ROOT_OBJECT = 0x80;   // "RootO "
constexpr DWORD AREA_FLAG_ATTACHED = 0x100;     // "AttOb "
constexpr DWORD AREA_FLAG_IGNORE_OBJECT = 0x200;  // "IgOb "
constexpr DWORD AREA_FLAG_HIDDEN = 0x600;       // "IgOb " and "IgSrt ": the area says nothing
constexpr DWORD AREA_FLAG_ATTACHED_HIDDEN = 0x700;
constexpr DWORD AREA_FLAG_FORCE_LABEL = 0x10000;  // "FrcLbl "

// The state byte of an area.
inline BYTE& area_state(Area* area, AREA_STATE s) { return area->states[static_cast<int>(s)]; }

// Hides the area, or every descendant of it (the area itself excepted).
void hide_area(Area* area);
void hide_subtree(Area* area);
// A new unlinked area made like `model`: the type with its default flags, the default filter
// of the application's detection map for the type (opened), the application, detector 4,
// confidence 0. Null when memory is out.
Area* make_area_like(Area* model, AREA_TYPE type);
// Inserts every child of `holder` below `parent` (the tree's insertion), then destroys holder.
void insert_collected(Area* holder, Area* parent);
// 1 when the text is missing or blank.
int text_is_blank(const Area* area);

// The passes, each over the situation's root.
void structure_pass(Situation* situation);
void menu_ime_pass(Situation* situation);
void segment_pass(Situation* situation);
void choose_windows(Situation* situation);

// The fix-up stages of the pipeline, installed into a stages record.
void fill_fixup_stages(DETECTION_STAGES* stages);
