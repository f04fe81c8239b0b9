// The client end of the page channel: one request at a time to the page server in the browser,
// with its reply collected chunk by chunk. One channel per reader process, with one client id;
// the web page readers share it.
#pragma once

#include <windows.h>

#include "page_channel.h"

// A collected reply. `data` comes from qvl_new (null when the reply has no data); the caller
// releases it with qvl_delete whatever the status.
struct PAGE_REPLY {
  BYTE* data;
  DWORD length;
  DWORD status;
};

// The chunks of one reply as they arrive: each taken only when it carries the request's client
// id and command, a status, a total within PAGE_REPLY_LIMIT (the same in every chunk) and the
// chunk length the server cuts: PAGE_CHUNK_SIZE while more remains, then exactly the rest.
class ReplyCollector {
 public:
  enum Outcome { SKIPPED, TAKEN, COMPLETE, OUT_OF_MEMORY };
  ReplyCollector(DWORD client_id, DWORD command) : client_id_(client_id), command_(command) {}
  // Releases a reply that was not handed over.
  ~ReplyCollector();
  ReplyCollector(const ReplyCollector&) = delete;
  ReplyCollector& operator=(const ReplyCollector&) = delete;

  Outcome take(const PAGE_BLOCK& chunk);
  // The complete reply, now the caller's.
  PAGE_REPLY hand_over();

 private:
  bool fits(const PAGE_BLOCK& chunk) const;

  DWORD client_id_;
  DWORD command_;
  bool started_ = false;
  DWORD total_ = 0;
  DWORD status_ = 0;
  DWORD received_ = 0;
  BYTE* data_ = nullptr;
};

class PageChannel {
 public:
  // The client id is the process's id: one value for every page reader of the process.
  PageChannel();
  // With a chosen client id (tests, other programs).
  explicit PageChannel(DWORD client_id) : client_id_(client_id) {}
  ~PageChannel() { close(); }
  PageChannel(const PageChannel&) = delete;
  PageChannel& operator=(const PageChannel&) = delete;

  // Creates or opens the channel's named objects and maps the view; true when all are there
  // (already open counts).
  bool open();
  void close();
  bool is_open() const { return block_ != nullptr; }
  DWORD client_id() const { return client_id_; }

  // One complete request and reply: true when a complete reply arrived; it is in `reply`
  // (zeroed on failure). Only a reply with PAGE_STATUS_DONE counts as an answer. Request data
  // above PAGE_CHUNK_SIZE bytes is refused before anything is waited for.
  bool request(DWORD command, const void* data, DWORD length, PAGE_REPLY* reply);
  // The steps of a request, with the mutex held: zero the block, write the request, set the
  // request event (a stale reply signal is cleared first).
  bool write_request(DWORD command, const void* data, DWORD length);
  // Collects the chunks of the reply to `command` through a ReplyCollector; every chunk is
  // acknowledged, taken or skipped. Each chunk is awaited at most PAGE_CLIENT_WAIT_MS from
  // the one before; skipped chunks do not lengthen that wait.
  bool read_reply(DWORD command, PAGE_REPLY* reply);

  // PAGE_CMD_REGISTER with the window's 4-byte handle; true when done.
  bool register_client(HWND window);
  // PAGE_CMD_UNREGISTER; true when done.
  bool unregister_client();

 private:
  bool status_request(DWORD command, const void* data, DWORD length);

  DWORD client_id_ = 0;
  HANDLE mapping_ = nullptr;
  HANDLE mutex_ = nullptr;
  HANDLE request_event_ = nullptr;
  HANDLE reply_event_ = nullptr;
  HANDLE copied_event_ = nullptr;
  volatile PAGE_BLOCK* block_ = nullptr;
};

// The reader process's channel, opened when the first page reader needs it; null when its
// objects cannot be made.
PageChannel* reader_page_channel();
// Closes the reader's channel (reader stop).
void close_reader_page_channel();
