// What the reader program and the libraries beside it agree on: the messages posted to the
// reader window and to the magnifier thread, the event codes they carry, how the display
// interceptor finds the reader window, and the magnifier's display escape. Included by the
// reader, the message monitor, the off-screen model, the situation library and the display
// interceptor; constants and declarations only.
#pragma once

#include <windows.h>

// Posted to the reader window: wParam an RSIT_* code, lParam its datum. The senders rely on
// no answer, and a post that fails is not repeated.
#define WM_READER_EVENT (WM_USER + 2)
// Posted by the message monitor for hot-key entries with flag 0x100: the two words of the
// entry's key-information pair as wParam and lParam.
#define WM_READER_KEY_INFO (WM_USER + 6)

// The reader window's other messages (the reader window's own table).
#define WM_READER_SERVER_NOTIFY (WM_USER + 3)   // wParam, lParam: the speech server's notification
#define WM_READER_READY (WM_USER + 11)          // posted by the reader start: the reader is ready
#define WM_READER_CONTROL (WM_USER + 12)        // wParam 1: stop speech; 10: magnifier active
#define WM_READER_PROGRESS (WM_USER + 16)       // wParam low word value, high word total
#define WM_READER_API_REQUEST (WM_USER + 20)    // wParam kind, lParam tag: external settings
#define WM_READER_SHOW_MENU (WM_USER + 22)      // second start or popup menu: show the menu
#define WM_READER_MENU_ACTION (WM_USER + 27)    // wParam 0 or 1: run the menu's pending command

// Posted by the reader to the detection window: wParam 0, lParam the model's message number,
// after the reader changed the screen itself.
#define WM_OSM_READER_CHANGE (WM_USER + 164)
// Posted by the reader to the detection window for a command key: wParam 3 (or 6 for the second
// post of a row with flag 64), lParam the command's HOTKEY_COMMAND row.
#define WM_OSM_KEY (WM_USER + 154)

// Event codes of WM_READER_EVENT.
enum READER_EVENT_CODE {
  RSIT_NEW_SITUATION = 1,          // lParam 0: a new Situation waits in transfer_sit
  RSIT_KEY_ACTION = 3,             // lParam the action value of the matched hot-key entry
  RSIT_KEY_CAPTURED = 4,           // lParam the key press (low 15 bits of a KEYPRESS)
  RSIT_KEY_CAPTURED_FLAGGED = 5,   // as RSIT_KEY_CAPTURED
  RSIT_KEY_RELEASE_ACTION = 6,     // lParam the action value of an entry with flag 0x40
  RSIT_TIMER = 10,                 // lParam the timer id of the reader window's own timer
  RSIT_KEY_ACTION_FLAGGED = 11,    // as RSIT_KEY_ACTION
  RSIT_INTERCEPTOR_FAILURE = 14,
  RSIT_CALLBACK = 16,              // as RSIT_NEW_SITUATION, in the detection's call-back mode
  RSIT_ANNOUNCE_KEY = 17,          // lParam the key press, lock keys rewritten
  RSIT_ANNOUNCE_KEY_18 = 18,       // as RSIT_ANNOUNCE_KEY
  RSIT_CLOSE_ELEMENTS_LIST = 19,
  RSIT_KEY_VALUE = 20,             // lParam the virtual key
  RSIT_STARTED = 21,
  RSIT_RELOAD_MAPS = 26,           // lParam 0, from the maintenance link
  RSIT_IMPORT_FILE = 27,           // lParam 0, from the maintenance link
  RSIT_SPECIAL_COMMAND = 28,       // lParam the special command number
  RSIT_DISPLAY_OFF = 29,           // lParam 0, from the display interceptor
  RSIT_DISPLAY_ON = 30,            // lParam 0, from the display interceptor
  RSIT_VIEW_SITUATION = 31,        // sent: lParam a SIT_VIEW_REQUEST (sit_view.h) to answer
};

// The magnifier thread (given to the message monitor with Set_Magnify) receives thread
// messages WM_READER_EVENT with RSIT_KEY_ACTION or RSIT_KEY_RELEASE_ACTION and the action value
// of a hot-key entry with flag 0x80.

// The magnifier's own display escape, sent with ExtEscape on a display device context. The
// display interceptor passes it to the display driver unchanged and returns the driver's result.
#define MAGNIFIER_ESCAPE 0x842A95FBu

// The situation library exports the reader window, which lies in its shared section and so has
// one value in every process (0 while there is no reader). The display interceptor loads the
// library by name and looks the function up by name, so that it links nothing of it.
#define READER_WINDOW_LIBRARY u"qvl_sit.dll"
#define READER_WINDOW_EXPORT u"GetReaderWnd"
typedef HWND (*GET_READER_WND)(void);
EXTERN_C HWND GetReaderWnd(void);

// The extra information the reader puts on every pointer event it injects, by which its own
// synthetic input is recognised (the magnifier skips it).
#define READER_POINTER_MARKER 0x5A59524Du
