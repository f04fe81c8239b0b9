// The reader's external settings interface as other programs see it: a shared block and an
// event, both named, and one window message per request. The block is a wire format between
// processes (little-endian 32-bit words); both sides keep to this layout.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "reader_contract.h"  // WM_READER_API_REQUEST: first parameter the kind, second the tag

#define API32_SHARE_NAME u"Quorvel_API32_SHARE_V101"
#define API32_EVENT_NAME u"Quorvel_API32_EVENT_V101"

constexpr DWORD API32_DATA_SIZE = 128;

struct API32_SHARE {
  DWORD reader_window;  // the window that takes the requests; 0 once the reader closed it
  DWORD opened;         // 1, written at every opening
  DWORD tag;            // the client's; a request whose message tag differs is ignored
  DWORD status;         // the answer
  DWORD id;             // setting field id, or command id
  DWORD data_size;      // 128
  DWORD length;         // bytes of the value expected or supplied; see the requests
  BYTE data[API32_DATA_SIZE];
};
static_assert(sizeof(API32_SHARE) == 156, "the shared block's size");
static_assert(offsetof(API32_SHARE, reader_window) == 0 && offsetof(API32_SHARE, opened) == 4 &&
                  offsetof(API32_SHARE, tag) == 8 && offsetof(API32_SHARE, status) == 12 &&
                  offsetof(API32_SHARE, id) == 16 && offsetof(API32_SHARE, data_size) == 20 &&
                  offsetof(API32_SHARE, length) == 24 && offsetof(API32_SHARE, data) == 28,
              "the shared block's layout");

// Request kinds.
constexpr WPARAM API32_GET = 7;
constexpr WPARAM API32_SET = 8;
constexpr WPARAM API32_COMMAND = 9;

// Statuses.
constexpr DWORD API32_DONE = 0;
constexpr DWORD API32_UNKNOWN = 2;        // unknown setting id or command
constexpr DWORD API32_BAD_LENGTH = 3;     // size differs from `length`, or cannot be passed
constexpr DWORD API32_NOT_IN_MODE = 4;    // command not available in the hot-key mode
constexpr DWORD API32_BUSY = 6;           // a reader dialog is open; nothing was done
constexpr DWORD API32_READ_ONLY = 8;      // the setting cannot be set

// `length` values of the reader's text settings in a get's answer.
constexpr DWORD API32_WIDE_TEXT = 0xFFFFFFFF;
constexpr DWORD API32_NARROW_TEXT = 0xFFFFFFFE;
