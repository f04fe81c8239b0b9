// The page channel between the reader's web page reader (the client) and the page server in
// the browser (the server): its named objects, the 1024-byte block, statuses, command codes and
// the page events posted to registered client windows. The block is a wire format between
// processes (little-endian 32-bit words); both ends keep to this layout.
//
// Any program of the phone can open these objects by name: the platform gives no way to tell
// one local process from another here.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "reader_contract.h"

// Named objects; whichever end comes first creates them.
#define PAGE_BLOCK_NAME u"ServerSpecificSharedMem"     // paging-file mapping, 1024 bytes
#define PAGE_MUTEX_NAME u"ServerSpecificFree"          // held by a client for one request
#define PAGE_REQUEST_EVENT_NAME u"ApplicationSpecificExec"  // auto-reset: a request was written
#define PAGE_REPLY_EVENT_NAME u"ApplicationSpecificDone"    // auto-reset: a reply chunk was written
// Auto-reset: the client copied (or skipped) the chunk in the block; the server writes the
// next chunk of a reply only after it.
#define PAGE_COPIED_EVENT_NAME u"ApplicationSpecificCopied"

constexpr DWORD PAGE_BLOCK_SIZE = 1024;
constexpr DWORD PAGE_CHUNK_SIZE = 1000;  // data bytes in one block, either way
// The largest reply a client accepts; a server never sends a longer one.
constexpr DWORD PAGE_REPLY_LIMIT = 1024 * 1024;
// A client's wait for the mutex and for each chunk.
constexpr DWORD PAGE_CLIENT_WAIT_MS = 20000;

// A request: client id, 1, 0, command, data length twice, data.
// A reply chunk: client id and command of the request, last-chunk flag, status, the total
// length of the reply and this chunk's length, this chunk's data. The writer zeroes all 1024
// bytes before it writes either.
struct PAGE_BLOCK {
  DWORD client_id;
  DWORD last_chunk;    // 1 in a request
  DWORD status;        // 0 in a request
  DWORD command;
  DWORD total_length;  // request: data length
  DWORD chunk_length;  // request: data length (same value)
  BYTE data[PAGE_CHUNK_SIZE];
};
static_assert(sizeof(PAGE_BLOCK) == PAGE_BLOCK_SIZE, "the channel block's size");
static_assert(offsetof(PAGE_BLOCK, client_id) == 0 && offsetof(PAGE_BLOCK, last_chunk) == 4 &&
                  offsetof(PAGE_BLOCK, status) == 8 && offsetof(PAGE_BLOCK, command) == 12 &&
                  offsetof(PAGE_BLOCK, total_length) == 16 &&
                  offsetof(PAGE_BLOCK, chunk_length) == 20 && offsetof(PAGE_BLOCK, data) == 24,
              "the channel block's layout");

// Statuses of a reply (a request carries 0).
constexpr DWORD PAGE_STATUS_DONE = 3;
constexpr DWORD PAGE_STATUS_REFUSED = 4;  // refused or failed; no data

// Command codes. 13 to 15, 39 and 40 are not used.
constexpr DWORD PAGE_CMD_FIRST = 5;
constexpr DWORD PAGE_CMD_LAST = 6;
constexpr DWORD PAGE_CMD_NEXT = 7;
constexpr DWORD PAGE_CMD_PREVIOUS = 8;
constexpr DWORD PAGE_CMD_ELEMENT_TEXT = 9;
constexpr DWORD PAGE_CMD_ACTIVATE = 10;
constexpr DWORD PAGE_CMD_REGISTER = 11;    // data: the 4-byte notification window handle
constexpr DWORD PAGE_CMD_UNREGISTER = 12;
constexpr DWORD PAGE_CMD_TAG_ID = 16;
constexpr DWORD PAGE_CMD_ELEMENT_KIND = 17;
constexpr DWORD PAGE_CMD_VALUE_TEXT = 18;
constexpr DWORD PAGE_CMD_INPUT_TYPE = 19;
constexpr DWORD PAGE_CMD_TITLE = 20;
constexpr DWORD PAGE_CMD_IN_LINK = 21;
constexpr DWORD PAGE_CMD_IMAGE_SIZE = 22;
constexpr DWORD PAGE_CMD_FOLLOW_LINK = 23;
constexpr DWORD PAGE_CMD_SELECT_SIZE = 24;
constexpr DWORD PAGE_CMD_OPTION_COUNT = 25;
// Answers 1 busy, 2 compatible page, otherwise the browser's ready state (0 to 4). The values
// 1 and 2 overlap the ready states 1 and 2; both ends speak them so.
constexpr DWORD PAGE_CMD_STATUS = 26;
constexpr DWORD PAGE_CMD_BOLD = 27;
constexpr DWORD PAGE_CMD_ITALIC = 28;
constexpr DWORD PAGE_CMD_FONT_SIZE = 29;
constexpr DWORD PAGE_CMD_COLOUR = 30;
constexpr DWORD PAGE_CMD_RECT = 31;
constexpr DWORD PAGE_CMD_SCROLL_INTO_VIEW = 32;
constexpr DWORD PAGE_CMD_INDEX = 33;
constexpr DWORD PAGE_CMD_COMPATIBLE = 34;
constexpr DWORD PAGE_CMD_POLL_SPOKEN_TEXT = 35;
constexpr DWORD PAGE_CMD_SPOKEN_TEXT = 36;
constexpr DWORD PAGE_CMD_HREF = 37;
constexpr DWORD PAGE_CMD_CARET_POSITION = 38;
constexpr DWORD PAGE_CMD_CARET_LINE_TEXT = 41;
constexpr DWORD PAGE_CMD_CARET_ON_FIRST_LINE = 42;
constexpr DWORD PAGE_CMD_CARET_ON_LAST_LINE = 43;
constexpr DWORD PAGE_CMD_LEAVE_FIELD = 44;
constexpr DWORD PAGE_CMD_CLICK = 45;
constexpr DWORD PAGE_CMD_ORDERED_LIST_COUNT = 46;
constexpr DWORD PAGE_CMD_LIST_COUNT = 47;
constexpr DWORD PAGE_CMD_LIST_LEVEL = 48;
constexpr DWORD PAGE_CMD_ITEM_NUMBER = 49;
constexpr DWORD PAGE_CMD_NEXT_EDIT = 50;
constexpr DWORD PAGE_CMD_PREVIOUS_EDIT = 51;
constexpr DWORD PAGE_CMD_NEXT_BLOCK = 52;
constexpr DWORD PAGE_CMD_PREVIOUS_BLOCK = 53;
constexpr DWORD PAGE_CMD_NEXT_HEADING = 54;
constexpr DWORD PAGE_CMD_PREVIOUS_HEADING = 55;
constexpr DWORD PAGE_CMD_NEXT_BUTTON = 56;
constexpr DWORD PAGE_CMD_PREVIOUS_BUTTON = 57;
constexpr DWORD PAGE_CMD_NEXT_CHOICE = 58;
constexpr DWORD PAGE_CMD_PREVIOUS_CHOICE = 59;
constexpr DWORD PAGE_CMD_NEXT_LIST_OR_TABLE = 60;
constexpr DWORD PAGE_CMD_PREVIOUS_LIST_OR_TABLE = 61;
constexpr DWORD PAGE_CMD_NEXT_PLAIN = 62;
constexpr DWORD PAGE_CMD_PREVIOUS_PLAIN = 63;
constexpr DWORD PAGE_CMD_NEXT_ITEM = 64;
constexpr DWORD PAGE_CMD_PREVIOUS_ITEM = 65;
constexpr DWORD PAGE_CMD_FIND_TEXT = 66;   // data: the search text, UTF-16 without terminator
constexpr DWORD PAGE_CMD_MARK = 67;
constexpr DWORD PAGE_CMD_RETURN_TO_MARK = 68;
constexpr DWORD PAGE_CMD_LIMIT = 69;  // codes are below it

// Posted by the server to each registered client window: wParam 0, lParam the event code.
// The same number as the reader window's WM_READER_PROGRESS; the reader registers its main
// window, never the reader window, so that page events are not taken for progress reports.
#define WM_PAGE_EVENT (WM_USER + 16)
static_assert(WM_PAGE_EVENT == WM_READER_PROGRESS, "one number, two windows");

constexpr LPARAM PAGE_EVENT_DOCUMENT_READ = 1;
constexpr LPARAM PAGE_EVENT_TITLE_CHANGED = 2;
constexpr LPARAM PAGE_EVENT_NAVIGATION_STARTING = 3;
constexpr LPARAM PAGE_EVENT_NAVIGATION_COMPLETE = 4;
