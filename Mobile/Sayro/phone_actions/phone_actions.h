// The phone's actions and the sticky keys: special commands 796 and 833 to 841 turn into the
// keys the phone lacks (Page Up and Down, Tab, the Windows and Application keys), going home,
// a tap at the focus, tab pages, closing the front window and the reader's popup menu. Two
// one-shot sticky modes choose what the commands do; sticky shift also holds Shift for the key
// it lets through to the application.
#pragma once

#include <windows.h>

// The sticky state word: bit 0 sticky shift, bit 1 the second sticky mode (both: state 3).
constexpr DWORD STICKY_SHIFT = 0x1;
constexpr DWORD STICKY_SECOND = 0x2;
// The reader mode bit that is set while either sticky bit is; it chooses hot-key mode 14.
constexpr DWORD READER_MODE_STICKY = 0x4000;
// Mode bits cleared when a sticky mode starts (the commands of hot-key modes 16 to 19).
constexpr DWORD READER_MODES_CLEARED_BY_STICKY = 0xF0000;

enum PHONE_COMMAND : DWORD {
  PHONE_CLOSE_FRONT_WINDOW = 796,
  PHONE_PAGE_UP = 833,
  PHONE_PAGE_DOWN = 834,
  PHONE_OPERATION_KEY = 835,
  PHONE_MENU_KEY = 836,
  PHONE_STICKY_SHIFT = 837,
  PHONE_STICKY_SECOND = 838,
  PHONE_HOME_KEY = 839,
  PHONE_TAB_KEY = 840,
  PHONE_TAP_KEY = 841,
  // The reader's own: a sticky mode turned on is said once the commands already queued have
  // run, and only when they left it on.
  PHONE_SAY_STICKY_SHIFT = 846,
  PHONE_SAY_SECOND_STICKY = 847,
  // The phone's Home key from the reader key's mode: passed to the phone, or where the home
  // screen is in front already (the key would change nothing) the home screen said instead.
  PHONE_HOME_TO_PHONE = 848,
};

// Prompts of the sticky modes.
constexpr int PROMPT_STICKY_SHIFT_ON = 1152;
constexpr int PROMPT_STICKY_SHIFT_OFF = 1153;
constexpr int PROMPT_SECOND_STICKY_ON = 2669;  // key_prompt80
constexpr DWORD STICKY_PROMPT_LEVEL = 3;

extern DWORD sticky_state;

// Acts on commands 796, 833 to 841 and 846 to 848 by the sticky state; ignores every other
// command. A sticky mode turned on is not said at once: its word is left to a command queued
// after the commands of the same key, so that a key whose next step uses the mode at once (the
// device services, a tab page, going home) does not say it.
void run_sticky_mode_command(DWORD command);
// Clears both sticky bits and the mode bit (letting Shift go); says sticky_shift_off when sticky
// shift was on and `announce` is set.
void cancel_sticky_modes(int announce);
// The reader's popup menu of device services; nothing while the reader menu is open or
// without the reader's main window.
void show_reader_popup_menu();
// The popup menu's items (1, 3 to 7 and 9) labelled with their prompts; the caller destroys it.
HMENU make_reader_popup_menu();
void next_tab_page();
void previous_tab_page();
// Closes or confirms the window in front: a dialog of the reader's own is closed (the menu by
// its left soft key's command, any other by IDCANCEL); else Escape on a menu, IDOK to a window
// with an OK style or caption button, IDCANCEL to a framed pop-up, else a tap at the close
// button.
void close_front_window();

// Where the actions' keys, taps and speech go: the platform and the speech by default; tests
// record them.
struct PHONE_ACTION_OUTPUTS {
  // A key by scan code (extended 0x80 + code), modifiers (1 left Ctrl, 4 left Shift, 16 Alt)
  // and the raw flag.
  void (*pass_key)(DWORD scan_code, DWORD modifiers, int raw);
  // A virtual key pressed and released.
  void (*press_virtual_key)(BYTE virtual_key);
  void (*pointer_event)(DWORD flags, long x, long y, DWORD data, ULONG_PTR extra);
  void (*speak_prompt)(int number, DWORD level, int mode);
  void (*stop_speech)();
  // A special command queued to the reader window, behind those already queued.
  void (*queue_command)(DWORD command);
  // Shift pressed (1) or let go (0) for the application, unseen by the reader's hot keys.
  void (*hold_shift)(int down);
  // The keys given to the program said at once (a key word: the scan code in bits 7 to 14,
  // the modifiers in the low bits as for pass_key).
  void (*say_keys_given)(DWORD key_word);
};
const PHONE_ACTION_OUTPUTS& phone_action_outputs();
// Null restores the defaults.
void set_phone_action_outputs(const PHONE_ACTION_OUTPUTS* outputs);
struct LINKS_TABLE;
// The table's entries, for the walk over the program's links tables.
LINKS_TABLE phone_action_outputs_table();

// The sticky keys' entries in the reader's links tables: the special commands and the cancel
// when a situation arrives in the sticky hot-key mode.
struct READER_DEVICE_LINKS;
struct FOCUS_STAGE_LINKS;
void fill_phone_action_links(READER_DEVICE_LINKS* device);
void fill_phone_action_links(FOCUS_STAGE_LINKS* stages);
