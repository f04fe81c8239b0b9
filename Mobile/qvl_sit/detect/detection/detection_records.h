// What the window and shape detectors do with their record trees during a level pass: turning
// records into areas by their rules and handing them to the situation, and two operations on
// a record tree.
#pragma once

#include <windows.h>

class Area;
class DETINFO;
class Situation;

// Tries the rules of every record below `root` on the area and hands the areas made to the
// situation's pending root. Where the rules do not depend on the area, only the records that
// may act at the situation's level are asked.
void record_areas(DETINFO* root, DWORD detector, Area* area, Situation* situation);
// Forgets which records may act at a level (see record_areas): records were made, destroyed,
// regrouped or matched again, or a detection begins.
void forget_level_records();
// Hands the record's pending area to the situation (an empty text is dropped with reason 20).
void hand_over_area(DETINFO* record, Situation* situation);
// 1 when the record's location lies in the area's (or, for a shape record of kind 12, meets it).
int record_fits_area(DETINFO* record, Area* area, int shape_kind);
// Every record lying in a sibling moves under it as its last child; then inside each record.
void regroup_records(DETINFO* root);
// Every record of the subtree drops its pending area and its target, resets and matches again.
void rematch_records(DETINFO* root);
