// The information dialog: the names and notes of a map and of the maps it is based on, in a
// full-screen read-only text with a soft-key menu bar. Also the reader's instance that its
// dialogs come from, and the message hand-over of the reader's loop.
#pragma once

#include <windows.h>

class Atlas;

// The module whose resources the reader's dialogs are made from.
void set_reader_dialog_instance(HINSTANCE instance);
HINSTANCE reader_dialog_instance();

// Shows the information of a map; 1 when shown or brought forward with a fresh text, 0 when
// refused (no map, another reader dialog is modal, or it is already in front).
int show_information_dialog(Atlas* map);
// The dialog's text for a map into a heap string (heap_strings.h): each map's name and, when
// it has notes, a line break and the notes, from the map along its "based on" chain.
WCHAR* information_text(Atlas* map);
// The open information dialog, or null.
HWND information_dialog_window();

// Offers a message of the reader's loop to the open information dialog; 1 when it took it.
int information_dialog_message(MSG* message);
