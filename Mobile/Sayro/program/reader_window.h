// What the program's start and shutdown call of the reader window's side: the reader start
// and its stop, the release of the reader's data, the message dispatch and the spoken text
// of an area that the situation library asks for.
#pragma once

#include <windows.h>

class Area;

constexpr const WCHAR* READER_WINDOW_CLASS = u"Quorvel_wex95_reader";
#define WM_READER_SHOW_MENU (WM_USER + 22)

// The reader start's codes besides 0.
constexpr int READER_START_RUNNING = 5;
constexpr int READER_START_NO_CLASS = 2;
constexpr int READER_START_NO_WINDOW = 3;
constexpr int READER_START_HOOK_REFUSED = 33;

// 0, or a reader-start code.
int reader_start();
// Stops the reader, destroys its window and unregisters its class.
void reader_window_close();
// Stops detection and releases the reader's data.
void reader_closedown();
// Releases the reader's data; a second call releases nothing.
void reader_release_data();
void release_com_flag();
void dispatch_reader_message(MSG* message);
// A new heap string of what would be spoken for the area; null when nothing.
WCHAR* spoken_text_of_area(Area* area);
// Installs what spoken_text_of_area asks (null: nothing is said).
void set_area_text_speaker(WCHAR* (*speaker)(Area* area));
