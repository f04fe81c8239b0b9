// What the navigation files share among themselves.
#pragma once

#include <windows.h>

class Applic;
class Area;
class ReaderSituation;
class VirtualFocus;

// The move by code on the situation, without the refresh and the stages after it.
int move_reading_focus(ReaderSituation* situation, DWORD code);
// Codes 36 and 37: the widening search from the focus; the result code.
int search_move(ReaderSituation* situation, VirtualFocus* cursor, DWORD code);
// The found area's cursor becomes current (scope 2 or more) and is placed on it; 3 or 6.
int place_cursor_at_found(ReaderSituation* situation, Area* found, DWORD mode, DWORD scope);
// The application of the situation's window area (or of the situation).
Applic* application_of(ReaderSituation* situation);
// The window-level area around the area (itself included); null when none.
Area* window_level_area(Area* area);
// The area's centre.
POINT centre_of(const RECT& r);
// A pointer event at a screen point with the reader's marker.
void send_pointer(DWORD flags, POINT point);
// Move, left down, left up at the point.
void click_at(POINT point);
