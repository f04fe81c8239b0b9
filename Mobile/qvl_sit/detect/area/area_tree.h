// Growing a situation's area tree level by level: the detectors' new areas are collected
// under the situation's pending root, compared among themselves, then inserted one by one,
// nesting inside existing areas, taking them as children, or losing to them. Every area that
// loses is destroyed and its detection record keeps the winner and a reason code.
#pragma once

#include <windows.h>

class Area;
class DETINFO;
class DetRule;
class DetRuleTarget;
class DetectFilter;
class Detect_Atlas;
class MSTRING;
class Situation;

// 1 when the filter lets the area's detector make an area of the area's type inside.
int filter_admits(const DetectFilter* filter, const Area* area);
// The loser's record notes the winner's record and the reason; the loser is destroyed and the
// pointer cleared.
void drop_area(Area** loser, WORD reason, const Area* winner);
// The winner's empty states take the loser's.
void fill_states(Area* winner, const Area* loser);
// As fill_states, and the winner's empty window and texts take the loser's.
void merge_area(Area* winner, Area* loser);

// Inserts *area below root; 1 when the inserted area must have its own subtree detected again
// at this level. *area becomes null when the area was dropped.
int insert_area(Area* root, Area** area);
// Inserts the children of `from` under `into`, first child first; the OR of the results.
int reinsert_areas(Area* from, Area* into);
// Compares the new areas under the pending root among themselves (levels 3 to 14).
void compare_pending(Area* pending_root);
// Every child lying wholly inside a sibling moves under it; then the same inside each child.
void nest_pending(Area* root);
// The detection of the situation's current level below the area.
void level_pass(Area* area, Situation* situation, int rerun);

// Clears the detection links (and the window-info cache) of the area and its subtree.
void clear_detection_links(Area* area);
// Texts of undecided direction among the segments below the area take the area's direction.
void settle_text_direction(Area* area);

// Sets up a fresh area from a detection record and the target in force of the record (the
// rule may be null: the map's default filter for the record's default type).
void area_from_detection(Area* area, DetRule* rule, DETINFO* record);
// Makes `text` the area's text at its location with the origin code and the application's
// text attribute for rule texts.
void make_text(Area* area, MSTRING** holder, const WCHAR* text, int origin);
// Sets up the area as the virtual object of the target inside `parent`, moved by (dx, dy);
// the rectangle before it is cut to the parent goes to `out`.
void virtual_object_area(Area* area, DetRuleTarget* target, Area* parent, long dx, long dy,
                         RECT* out);
// Fits a virtual-object area to the areas of the parent it meets.
void fit_virtual_area(Area* parent, Area* area);

// The area's context word of the map (0 when it has none for it).
DWORD area_context_word(const Area* area, const Detect_Atlas* map);
// 1 when the target's context conditions hold for the area (in the map) and the situation's
// right-to-left word.
int target_context_matches(const DetRuleTarget* target, const Area* area, const Detect_Atlas* map,
                           DWORD right_to_left);
// Equal texts, or both none.
int texts_equal(const MSTRING* a, const MSTRING* b);

// The reader's prompt text of a rule prompt: through the reader's callback, else the built-in
// table (empty outside it). Returns `text`.
const WCHAR* rule_prompt_text(DWORD prompt_id, WCHAR* text, int room);
