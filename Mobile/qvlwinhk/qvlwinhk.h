// The message monitor's records and exports: the packed key press, the foreground situation,
// the pending work key, the key layout table, the hot-key tables the reader publishes, and the
// calls of the keyboard hook. Shared by the monitor and the programs that load it.
#pragma once

#include <stddef.h>
#include <windows.h>

#include <qvl_systeminfo.h>

// KEYPRESS: a key press packed into 32 bits.
#define KEYPRESS_MODIFIER_MASK 0x7Fu  // bits 0-6
#define KEYPRESS_LEFT_CTRL 0x01u
#define KEYPRESS_RIGHT_CTRL 0x02u
#define KEYPRESS_LEFT_SHIFT 0x04u
#define KEYPRESS_RIGHT_SHIFT 0x08u
#define KEYPRESS_LEFT_ALT 0x10u
#define KEYPRESS_RIGHT_ALT 0x20u
#define KEYPRESS_CUSTOM_MODIFIER 0x40u
#define KEYPRESS_CODE_SHIFT 7        // bits 7-14: the key code
#define KEYPRESS_REPEAT 0x8000u      // bit 15: auto-repeat
#define KEYPRESS_CHARACTER_SHIFT 16  // bits 16-31: the key's character
#define KEYPRESS_KEY_MASK 0x7FFFu    // the part the hot-key tables hold
typedef DWORD KEYPRESS;

inline DWORD keypress_code(KEYPRESS key) { return (key >> KEYPRESS_CODE_SHIFT) & 0xFF; }
inline KEYPRESS keypress_with_code(KEYPRESS key, DWORD code) {
  return (key & ~(0xFFu << KEYPRESS_CODE_SHIFT)) | ((code & 0xFF) << KEYPRESS_CODE_SHIFT);
}

// Scan codes that the reader puts into the key events it synthesises, so that the monitor knows
// them: ordinary keys, the keys that poked_scan_from_vkey knows, and keypad keys.
#define INJECTED_KEY_MARKER 0xF1
#define INJECTED_POKED_KEY_MARKER 0xF2
#define INJECTED_KEYPAD_MARKER 0xF3

// Messages to the detection window.
#define WM_OSM_CHANGE (WM_USER + 152)      // wParam the KEYPRESS, lParam the message number
#define WM_OSM_RESET (WM_USER + 155)       // wParam 0, lParam 0
#define WM_OSM_KEY_INJECT (WM_USER + 188)  // wParam virtual key, lParam 1 when extended

// The foreground situation (ten words).
struct WINHOOK_SIT {
  HWND focus;
  DWORD reserved1;
  HWND foreground;
  DWORD reserved3;
  HWND foreground_again;
  DWORD reserved5;
  DWORD thread_id;
  DWORD process_id;
  DWORD changed;
  DWORD last_key_down;
};
static_assert(sizeof(WINHOOK_SIT) == 40);
static_assert(offsetof(WINHOOK_SIT, last_key_down) == 36);

// The keys let through since the detection thread last collected them.
struct WORKKEYINFO {
  DWORD tick;
  DWORD count;
  KEYPRESS keypress;
  DWORD character_count;
  DWORD character;
};
static_assert(sizeof(WORKKEYINFO) == 20);

// Four layouts of 256 bytes: the key code to use for matching, indexed by key code.
struct KEY_ADJUST {
  BYTE layouts[4][256];
};

// One row of a hot-key table.
struct HOTKEY_ENTRY {
  DWORD flags;
  DWORD key;     // the low 15 bits of a KEYPRESS
  DWORD action;  // the reader's value, posted unchanged
};
static_assert(sizeof(HOTKEY_ENTRY) == 12);

// Entry flags.
#define HOTKEY_NO_REPEAT 0x001
#define HOTKEY_TO_DETECTION 0x002
#define HOTKEY_PASS_THROUGH 0x004
#define HOTKEY_SWALLOW 0x008
#define HOTKEY_CAPTURE 0x010
#define HOTKEY_RELEASE_ACTION 0x040
#define HOTKEY_TO_MAGNIFIER 0x080
#define HOTKEY_KEY_INFO 0x100
#define HOTKEY_REPLAY 0x200
#define HOTKEY_ANNOUNCE 0x400
#define HOTKEY_KEY_VALUE 0x800

// Catch-all flags of a mode header.
#define HOTKEY_CATCH_ALL 0x1
#define HOTKEY_CATCH_CHARACTERS 0x4

// A mode header, and the global catch-all.
struct HOTKEYLIST {
  DWORD used;
  DWORD catch_all;
  HOTKEY_ENTRY default_entry;
};
static_assert(sizeof(HOTKEYLIST) == 20);

#define HOTKEY_MODES 22
#define HOTKEY_MODE_REBUILDING 32767

// The control block of one set of tables.
struct HOTKEYLISTS {
  DWORD current_mode;
  DWORD entries_per_mode;
  HOTKEYLIST modes[HOTKEY_MODES];
};
static_assert(sizeof(HOTKEYLISTS) == 448);

// This process's view of one set's mapping.
struct HOTKEYLISTS_LOCAL {
  LONG mapped_count;
  HANDLE mapping;
  DWORD size;
  void* view;
  struct {
    DWORD reserved[2];
    DWORD count;
    HOTKEY_ENTRY* entries;
  } modes[HOTKEY_MODES];
};
static_assert(sizeof(HOTKEYLISTS_LOCAL) == 16 + 16 * HOTKEY_MODES);

// The table mappings are named prefix, version and count: HOT_KEY_DATA2007_256.
#define HOTKEY_DATA_VERSION 2007
#define HOTKEY_NAME_CHARS 40  // room for every table name

typedef void (*KEYPRESS_RELEASE_CALLBACK)(DWORD tick);

extern "C" {
int Init_winhook(WINHOOK_SIT** sit, DWORD* seconds, DWORD reserved, DWORD index);
int Close_winhook(DWORD index);
void Set_Osm(HWND detect_window, DWORD mapping);
void Set_Reader(HWND reader_window);
void Set_Magnify(DWORD thread_id);
DWORD Get_Magnify();
void Set_CustModifier(BYTE key_code);
void Set_ProxyThread(DWORD thread_id);
void Set_NumlockOff();
int keypress_release(KEYPRESS_RELEASE_CALLBACK callback, DWORD limit_ms, BOOL with_modifiers);
DWORD get_pending(WORKKEYINFO* out);
void clear_pending();
int winhook_get_sit(DWORD ignored);
DWORD winhook_changed();
void winhook_set_change(DWORD bits);
void winhook_unset_change(DWORD bits);
void load_key_layouts();
void set_key_layout(DWORD index);
DWORD poked_scan_from_vkey(DWORD virtual_key);
LRESULT hook_proc(int code, WPARAM message, LPARAM record);

HOTKEYLISTS* get_hotkeylists();
HOTKEYLISTS* get_dynamic_hotkeylists();
HOTKEYLISTS* get_braille_hotkeylists();
HOTKEYLISTS_LOCAL* get_hotkeylists_local();
HOTKEYLISTS_LOCAL* get_dynamic_hotkeylists_local();
HOTKEYLISTS_LOCAL* get_braille_hotkeylists_local();
HOTKEYLIST* get_global_all_hot();
void adjust_hotkey_data(LPWSTR name);
void dynamic_adjust_hotkey_data(LPWSTR name);
void braille_adjust_hotkey_data(LPWSTR name);
int test_for_action(KEYPRESS* keypress, BOOL down, DWORD key_code, DWORD flags, DWORD virtual_key,
                    LPARAM lParam, BOOL pass_through_only);
LONG VersionCheck(short flag);

extern DWORD key_adjust_loaded;
extern KEY_ADJUST key_adjust;
extern QVL_SYSTEMINFO winhook_qvl_systeminfo;
}
