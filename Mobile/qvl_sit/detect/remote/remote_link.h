// The maintenance link: a TCP server on a thread of its own through which a maintenance tool
// asks for the library's version, the reader's folders, lists and contents of files, stores and
// deletes files in those folders, asks the reader to reload or import maps, and pulls the
// structure stream of a snapshot. All integers on the link are 32-bit little-endian; text is
// UTF-16 in fixed fields of 520 bytes.
#pragma once

#include <windows.h>

class Situation;

constexpr DWORD REMOTE_LINK_MAGIC = 0x4C4D5651;  // opens every request, answer and record
constexpr DWORD REMOTE_FORMAT_VERSION = 2007;
constexpr DWORD REMOTE_DEFAULT_PORT = 49200;
constexpr DWORD REMOTE_PATH_BYTES = 520;
constexpr DWORD REMOTE_PATH_CHARACTERS = REMOTE_PATH_BYTES / sizeof(WCHAR);
// The reader's registry key and its value naming the address to listen on (dotted IPv4);
// without it the link listens on the loopback address only.
#define REMOTE_ADDRESS_KEY u"Software\\Quorvel\\Sayro"
#define REMOTE_ADDRESS_VALUE u"MaintenanceLinkAddress"
// The stream modes of StreamOutput.
constexpr DWORD STREAM_TO_CLIENT = 846;
constexpr DWORD STREAM_TO_FILE = 847;
#define STREAM_FILE_NAME u"\\structs.bin"

enum REMOTE_SERVER_STATE {
  REMOTE_STOPPED = 0,
  REMOTE_STARTING = 1,
  REMOTE_RUNNING = 2,
  REMOTE_STOPPING = 3,
};

// The steps of the server's start (and of its later end) that RemoteServerError reports.
enum REMOTE_FAILED_STEP {
  REMOTE_STEP_NONE = 0,
  REMOTE_STEP_THREAD = 1,
  REMOTE_STEP_LIBRARY = 2,
  REMOTE_STEP_SOCKET = 3,
  REMOTE_STEP_BIND = 6,
  REMOTE_STEP_LISTEN = 7,
  REMOTE_STEP_EVENT = 8,
  REMOTE_STEP_SELECT = 9,
  REMOTE_STEP_CLOSE_CLIENT = 10,
};

enum REMOTE_COMMAND {
  REMOTE_ECHO = 0,
  REMOTE_VERSION = 1,
  REMOTE_STREAM = 2,
  REMOTE_INFORMATION = 3,
  REMOTE_LIST = 4,
  REMOTE_LIST_CONTENTS = 5,
  REMOTE_STORE = 6,
  REMOTE_RELOAD = 7,
  REMOTE_DELETE = 8,
  REMOTE_IMPORT = 9,
  REMOTE_COMMAND_COUNT = 10,
};

// The second word of the short answers.
constexpr DWORD REMOTE_STREAM_FOLLOWS = 1;
constexpr DWORD REMOTE_DELETED_NOTICE = 2;
constexpr DWORD REMOTE_IMPORT_DONE = 1;
constexpr DWORD REMOTE_INFORMATION_KIND = 2;

struct REMOTE_HEADER {
  DWORD magic;
  DWORD command;
};
static_assert(sizeof(REMOTE_HEADER) == 8, "request header");

struct REMOTE_ANSWER {
  DWORD magic;
  DWORD word;
};
static_assert(sizeof(REMOTE_ANSWER) == 8, "short answer");

struct REMOTE_INFORMATION_RECORD {
  DWORD magic;
  DWORD kind;  // REMOTE_INFORMATION_KIND
  DWORD major_version;
  DWORD minor_version;
  DWORD reserved[4];
  WCHAR settingspath[REMOTE_PATH_CHARACTERS];
  WCHAR defaultspath[REMOTE_PATH_CHARACTERS];
};
static_assert(sizeof(REMOTE_INFORMATION_RECORD) == 1072, "information record");
static_assert(offsetof(REMOTE_INFORMATION_RECORD, settingspath) == 32, "information record");
static_assert(offsetof(REMOTE_INFORMATION_RECORD, defaultspath) == 552, "information record");

struct REMOTE_FILE_ENTRY {
  DWORD magic;
  DWORD attributes;
  FILETIME creation_time;
  FILETIME last_access_time;
  FILETIME last_write_time;
  DWORD size_high;
  DWORD size_low;
  WCHAR name[REMOTE_PATH_CHARACTERS];
  DWORD reserved;
  DWORD more;  // 1 in a record that names a file, 0 in the one that ends the list
};
static_assert(sizeof(REMOTE_FILE_ENTRY) == 568, "file entry record");
static_assert(offsetof(REMOTE_FILE_ENTRY, name) == 40, "file entry record");
static_assert(offsetof(REMOTE_FILE_ENTRY, more) == 564, "file entry record");

struct REMOTE_TRANSFER {
  DWORD reserved;
  WCHAR target[REMOTE_PATH_CHARACTERS];
  FILETIME creation_time;
  FILETIME last_access_time;
  FILETIME last_write_time;
  DWORD attributes;
  DWORD size;
  DWORD chunk_size;
  DWORD reserved_end;
};
static_assert(sizeof(REMOTE_TRANSFER) == 564, "transfer record");
static_assert(offsetof(REMOTE_TRANSFER, creation_time) == 524, "transfer record");
static_assert(offsetof(REMOTE_TRANSFER, attributes) == 548, "transfer record");
static_assert(offsetof(REMOTE_TRANSFER, chunk_size) == 556, "transfer record");

// Listing contents go in pieces of this size: {count, bytes}.
constexpr DWORD REMOTE_CONTENT_PIECE = 512;
// The largest piece of a transfer received at once.
constexpr DWORD REMOTE_CHUNK_LIMIT = 64 * 1024;
// How long a sender from another thread waits for its buffer to be sent.
constexpr DWORD REMOTE_SEND_WAIT_MS = 5000;

extern "C" {
// 1 when the server thread was made; 0 when one runs already or it could not be made.
int StartRemoteServer(int port);
// Asks the server to stop; does not wait.
void StopRemoteServer(void);
// A REMOTE_SERVER_STATE.
DWORD RemoteServerStatus(void);
// Waits while the server starts (bounded by the time-out); then the failed step with its error,
// both cleared, or 0xFFFFFFFF when the server is still starting.
DWORD RemoteServerError(unsigned long* error, unsigned long timeout_ms);
// The path received with the last request that carries one.
const WCHAR* get_import_filename(void);
// The reader finished an import: answers it and lets the client send its next request.
void reload_import_done(void);
// Writes the structure stream of the situation (STREAM_TO_CLIENT or STREAM_TO_FILE).
void StreamOutput(Situation* situation, unsigned long mode);
}
