// The choice of the output-map record for the window in focus: the reader remembers the class
// name, title and handle of the top window and selects again when one of them changes.
#pragma once

#include <windows.h>

class Applic;
class Area;

// Class name that an application using the reader's own map is selected by.
inline constexpr WCHAR READER_OWN_MAP_CLASS[] = u"+-=/";

// Selects the record for the top window area's window when it changed (or the map did).
void select_output_map_for(Area* top_window_area, Applic* situation_application);
// The class name and title of the top window last seen, and the pair last selected by.
const WCHAR* reader_current_window_class();
const WCHAR* reader_current_window_title();
const WCHAR* reader_remembered_window_class();
const WCHAR* reader_remembered_window_title();
// Frees the four text buffers and forgets the window handle.
void free_focus_text_buffers();
