// The protocol between the speech and Braille server and its clients: named objects, the
// common block with its client records, the per-thread channel, the description records,
// window messages, notifications, request codes and result codes.
#pragma once

#include <windows.h>

#include <cstddef>

// Named objects shared by the server and every client library.
#define ZYM_SHARE_NAME u"Quorvel_ZYM32_SHARE_V200"
#define ZYM_SEMAPHORE_NAME u"Quorvel_ZYM32_SEMAPHORE_V200"
#define ZYM_CHANNEL_NAME_FORMAT u"ZYM_CHANNEL_%08X"
#define ZYM_INSTANCE_CHECK_NAME u"ZymStartupInstanceCheck"
#define ZYM_SERVER_CLASS u"ZYMSERVER"
#define ZYM_SERVER_TITLE u"Zym Hub"
#define ZYM_UNIT_CLASS u"Quorvel_zym_unit_window"

// The server's settings key: where the installation names the server's folder, and the
// language number of the server's message texts.
#define ZYM_SETTINGS_KEY u"Software\\Quorvel\\Zym"
#define ZYM_SERVER_FOLDER_VALUE u"ServerFolder"

// The build number both sides compile in; a ping that answers another value means a server
// of another build.
constexpr DWORD ZYM_PROTOCOL_BUILD = 0x02000131;

constexpr DWORD ZYM_NO_OFFSET = 0xFFFFFFFF;
constexpr int ZYM_MAX_CLIENTS = 20;
constexpr int ZYM_UNIT_ENTRIES = 50;  // units 1..49; entry 0 unused
constexpr DWORD ZYM_FIRST_UNIT = 1;
constexpr DWORD ZYM_LAST_UNIT = 49;
constexpr DWORD ZYM_TEXT_CHUNK = 65536;   // UTF-16 units of the data area
constexpr DWORD ZYM_DATA_SIZE = 131072;
constexpr DWORD ZYM_VOICE_VALUES = 100;
constexpr DWORD ZYM_MAX_STRIPS = 16;
constexpr DWORD ZYM_ALL_STRIPS = 0xFFFFFFFF;

// Handles of open units: the unit number XOR the kind's bit.
constexpr DWORD ZYM_SYNTH_HANDLE_BIT = 0x10000000;
constexpr DWORD ZYM_BRAILLE_HANDLE_BIT = 0x20000000;

// Client kinds (the first argument of ZymInit).
enum ZymClientKind : DWORD {
  ZYM_KIND_PRIMARY = 1,       // the screen reader
  ZYM_KIND_FOREGROUND = 2,    // a kind-1 client yields to it while it owns the foreground
  ZYM_KIND_UNRESTRICTED = 4,  // never held back
};

// One attached client thread (768 bytes). Links are byte offsets from the block's start.
struct ZYM_CLIENT {
  DWORD next;              // towards older clients
  DWORD previous;
  HWND window;             // notification window
  DWORD server_channel;    // the server's own view of the channel (server process only)
  DWORD server_data;       // the server's pointer to the data area
  DWORD server_voice;      // the server's pointer to the voice area
  DWORD server_mapping;    // the server's handle of the channel mapping
  DWORD attach_answer;
  DWORD thread_id;
  DWORD process_id;
  DWORD reserved1;
  BYTE synth_open[ZYM_UNIT_ENTRIES];
  BYTE braille_open[ZYM_UNIT_ENTRIES];
  DWORD index_cache[ZYM_UNIT_ENTRIES];
  DWORD speaking_cache[ZYM_UNIT_ENTRIES];
  DWORD stale[ZYM_UNIT_ENTRIES];
  DWORD message;           // notification message number
  DWORD kind;
  DWORD floor;             // last spoke while its process owned the foreground
  DWORD responded;         // set by ZymRespond
  DWORD hold;              // a kind-1 client that is never held back
  DWORD reserved2;
};
static_assert(sizeof(ZYM_CLIENT) == 768);
static_assert(offsetof(ZYM_CLIENT, window) == 8);
static_assert(offsetof(ZYM_CLIENT, thread_id) == 32);
static_assert(offsetof(ZYM_CLIENT, synth_open) == 44);
static_assert(offsetof(ZYM_CLIENT, braille_open) == 94);
static_assert(offsetof(ZYM_CLIENT, index_cache) == 144);
static_assert(offsetof(ZYM_CLIENT, speaking_cache) == 344);
static_assert(offsetof(ZYM_CLIENT, stale) == 544);
static_assert(offsetof(ZYM_CLIENT, message) == 744);
static_assert(offsetof(ZYM_CLIENT, hold) == 760);

// The common block (15992 bytes) in the mapping ZYM_SHARE_NAME.
struct ZYM_COMMON_BLOCK {
  ZYM_CLIENT clients[ZYM_MAX_CLIENTS];
  DWORD first_client;                        // most recently attached, ZYM_NO_OFFSET: none
  HWND synth_windows[ZYM_UNIT_ENTRIES];
  DWORD synth_param_counts[ZYM_UNIT_ENTRIES];
  DWORD active_client;
  HWND server_window;
  BYTE slot_in_use[ZYM_MAX_CLIENTS];
  HWND braille_windows[ZYM_UNIT_ENTRIES];
};
static_assert(sizeof(ZYM_COMMON_BLOCK) == 15992);
static_assert(offsetof(ZYM_COMMON_BLOCK, first_client) == 15360);
static_assert(offsetof(ZYM_COMMON_BLOCK, synth_windows) == 15364);
static_assert(offsetof(ZYM_COMMON_BLOCK, synth_param_counts) == 15564);
static_assert(offsetof(ZYM_COMMON_BLOCK, active_client) == 15764);
static_assert(offsetof(ZYM_COMMON_BLOCK, server_window) == 15768);
static_assert(offsetof(ZYM_COMMON_BLOCK, slot_in_use) == 15772);
static_assert(offsetof(ZYM_COMMON_BLOCK, braille_windows) == 15792);

// The request header at the start of a channel (44 bytes).
struct ZYM_REQUEST {
  DWORD code;
  DWORD result;
  DWORD value;
  DWORD item;
  DWORD unit;
  DWORD strip;
  DWORD mark;
  DWORD flags;
  DWORD language;
  DWORD length;
  WORD first_flag;
  WORD data_flag;
};
static_assert(sizeof(ZYM_REQUEST) == 44);
static_assert(offsetof(ZYM_REQUEST, length) == 36);
static_assert(offsetof(ZYM_REQUEST, data_flag) == 42);

// One client thread's channel (131516 bytes), the mapping "ZYM_CHANNEL_%08X".
struct ZYM_CHANNEL {
  ZYM_REQUEST header;
  BYTE data[ZYM_DATA_SIZE];
  LONG voice[ZYM_VOICE_VALUES];
};
static_assert(sizeof(ZYM_CHANNEL) == 131516);
static_assert(offsetof(ZYM_CHANNEL, data) == 44);
static_assert(offsetof(ZYM_CHANNEL, voice) == 131116);

struct SYNTH_DESCRIPTION {
  WCHAR name[128];
  char short_name[16];
  DWORD param_count;
  DWORD capabilities;
  DWORD language_count;
  DWORD voice_count;
};
static_assert(sizeof(SYNTH_DESCRIPTION) == 288);
static_assert(offsetof(SYNTH_DESCRIPTION, param_count) == 272);

struct PARAM_DESCRIPTION {
  DWORD count;
  LONG minimum;
  BYTE kind;
  BYTE kind_high;
  WORD role;
};
static_assert(sizeof(PARAM_DESCRIPTION) == 12);
static_assert(offsetof(PARAM_DESCRIPTION, role) == 10);

struct BRAILLE_DESCRIPTION {
  WCHAR name[128];
  char short_name[16];
  DWORD cells;
  DWORD lines;
  DWORD status_cells;
  DWORD key_count;
  DWORD device_word_a;
  DWORD flags;
  DWORD device_word_b;
};
static_assert(sizeof(BRAILLE_DESCRIPTION) == 300);
static_assert(offsetof(BRAILLE_DESCRIPTION, cells) == 272);
static_assert(offsetof(BRAILLE_DESCRIPTION, device_word_b) == 296);

struct BRAILLE_DESCRIPTION_EX {
  WCHAR name[128];
  char short_name[16];
  DWORD strip_count;
  DWORD device_word_a;
  DWORD flags;
  DWORD device_word_b;
};
static_assert(sizeof(BRAILLE_DESCRIPTION_EX) == 288);
static_assert(offsetof(BRAILLE_DESCRIPTION_EX, strip_count) == 272);

struct STRIP_DESCRIPTION {
  WCHAR name[128];
  DWORD kind;
  DWORD width;
  DWORD routing_rows;
  DWORD word_c;
  DWORD word_d;
  DWORD options;
};
static_assert(sizeof(STRIP_DESCRIPTION) == 280);
static_assert(offsetof(STRIP_DESCRIPTION, kind) == 256);
static_assert(offsetof(STRIP_DESCRIPTION, options) == 276);

enum ZymStripKind : DWORD {
  ZYM_STRIP_MAIN_CELLS = 0,
  ZYM_STRIP_STATUS_CELLS = 1,
  ZYM_STRIP_OTHER_CELLS = 2,
  ZYM_STRIP_KEYS = 3,
  ZYM_STRIP_OTHER_INPUT = 4,
};

// Byte size of one strip's data by its kind and width.
DWORD zym_strip_data_size(DWORD kind, DWORD width);

// Window messages.
#define WM_ZYM_ATTACH (WM_USER + 500)
#define WM_ZYM_DETACH (WM_USER + 502)
#define WM_ZYM_CONFIG (WM_USER + 503)
#define WM_ZYM_SYNTH_REQUEST (WM_USER + 504)
#define WM_ZYM_DRIVER_EVENT (WM_USER + 505)
#define WM_ZYM_TRAY (WM_USER + 506)
#define WM_ZYM_PING (WM_USER + 507)
#define WM_ZYM_QUIT_REQUEST (WM_USER + 508)
#define WM_ZYM_BRAILLE_REQUEST (WM_USER + 509)
#define WM_ZYM_QUIT (WM_USER + 510)

// Sub-codes of WM_ZYM_CONFIG.
enum ZymConfigCode : WPARAM {
  ZYM_CONFIG_SYNTH_COUNT = 2,
  ZYM_CONFIG_DIALOG = 4,
  ZYM_CONFIG_SYNTH_DRIVER = 5,
  ZYM_CONFIG_BRAILLE_DRIVER = 10,
  ZYM_CONFIG_BRAILLE_COUNT = 11,
};

// Notification codes (ZYM_NOTIFY), the low byte of the notification's wParam.
enum ZymNotify : DWORD {
  ZYM_NOTIFY_ARE_YOU_THERE = 1,
  ZYM_NOTIFY_NOT_ACTIVE = 3,
  ZYM_NOTIFY_DRIVERS_DOWN = 4,
  ZYM_NOTIFY_DRIVERS_BACK = 5,
  ZYM_NOTIFY_SERVER_QUITS = 6,
  ZYM_NOTIFY_SERVER_RESTARTED = 7,
  ZYM_NOTIFY_KEYS = 8,
  ZYM_NOTIFY_ROUTING = 9,
  ZYM_NOTIFY_STATUS_ROUTING = 10,
  ZYM_NOTIFY_AUX_ROUTING = 11,
  ZYM_NOTIFY_AUX_STATUS_ROUTING = 12,
  ZYM_NOTIFY_STRIP_KEY = 14,
};

// Request codes: 1-16 go to a synthesiser unit, 17-36 to a Braille unit.
enum ZymRequestCode : DWORD {
  ZYM_REQ_GET_CHAR_SET = 1,
  ZYM_REQ_APPEND = 2,
  ZYM_REQ_MUTE = 3,
  ZYM_REQ_INDEX = 4,
  ZYM_REQ_SPEAK = 5,
  ZYM_REQ_OPEN_SYNTH = 7,
  ZYM_REQ_CLOSE_SYNTH = 8,
  ZYM_REQ_QUERY_SYNTH = 9,
  ZYM_REQ_QUERY_PARAM = 10,
  ZYM_REQ_QUERY_PARAM_DESC = 11,
  ZYM_REQ_QUERY_PARAM_VALUE = 12,
  ZYM_REQ_QUERY_PARAM_CHOICE = 13,
  ZYM_REQ_GET_LANG_ID = 14,
  ZYM_REQ_GET_VOICE = 15,
  ZYM_REQ_GET_DEFAULT_VOICE = 16,
  ZYM_REQ_OPEN_BRAILLE = 17,
  ZYM_REQ_CLOSE_BRAILLE = 18,
  ZYM_REQ_GET_BRAILLE_LANG_ID = 19,
  ZYM_REQ_QUERY_BRAILLE = 20,
  ZYM_REQ_QUERY_BUTTON = 21,
  ZYM_REQ_IS_KEY_VALID = 22,
  ZYM_REQ_GET_BUTTON_COMBINATION = 23,
  ZYM_REQ_SET_DISPLAY = 24,
  ZYM_REQ_CLEAR_DISPLAY = 25,
  ZYM_REQ_SET_CURSOR = 26,
  ZYM_REQ_QUERY_BRAILLE_EX = 28,
  ZYM_REQ_QUERY_STRIP = 29,
  ZYM_REQ_SET_DISPLAY_STRIP = 30,
  ZYM_REQ_CLEAR_DISPLAY_STRIP = 31,
  ZYM_REQ_SET_CURSOR_STRIP = 32,
  ZYM_REQ_QUERY_BUTTON_STRIP = 33,
  ZYM_REQ_IS_KEY_VALID_STRIP = 34,
  ZYM_REQ_GET_BUTTON_COMBINATION_STRIP = 35,
  ZYM_REQ_GET_BUTTON_PRESSED = 36,
};
constexpr DWORD ZYM_LAST_SYNTH_REQUEST = 16;

// Result codes; any other non-zero code comes from a driver unchanged.
enum ZymResult : DWORD {
  ZYM_OK = 0,
  ZYM_ERR_FAULT = 1,
  ZYM_ERR_BAD_UNIT = 2,
  ZYM_ERR_BAD_HANDLE = 3,
  ZYM_ERR_ALREADY_OPEN = 4,
  ZYM_ERR_NO_SUCH_ITEM = 5,
  ZYM_ERR_NOT_SUPPORTED = 8,
  ZYM_ERR_NOT_RUNNING = 10,
  ZYM_ERR_ALREADY_ATTACHED = 11,
  ZYM_ERR_OPEN_FAILED = 13,
  ZYM_ERR_NOT_NOW = 15,
  ZYM_ERR_BAD_REQUEST = 19,
  ZYM_ERR_NOT_SYNTH = 20,
  ZYM_ERR_NOT_BRAILLE = 21,
  ZYM_ERR_WRONG_VERSION = 22,
  ZYM_ERR_BAD_STRIP = 23,
};
