#include "page_client.h"

#include <string.h>

#include <initializer_list>

#include "qvl_mem.h"

namespace {

// Holds the channel mutex for one request; gives it back on every path.
class MutexHold {
 public:
  explicit MutexHold(HANDLE mutex) : mutex_(mutex) {
    // An abandoned mutex (its last holder ended mid-request) is ours as well.
    DWORD waited = WaitForSingleObject(mutex, PAGE_CLIENT_WAIT_MS);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
  ~MutexHold() {
    if (held_) ReleaseMutex(mutex_);
  }
  MutexHold(const MutexHold&) = delete;
  MutexHold& operator=(const MutexHold&) = delete;
  bool held() const { return held_; }

 private:
  HANDLE mutex_;
  bool held_ = false;
};

// The reply collected so far: its total and status fixed by the first chunk taken.
struct Collection {
  bool started = false;
  DWORD total = 0;
  DWORD status = 0;
  DWORD received = 0;
  BYTE* data = nullptr;
};

// Whether a chunk belongs to the reply being collected and fits what remains of it.
bool chunk_fits(const PAGE_BLOCK& chunk, DWORD client_id, DWORD command,
                const Collection& collection) {
  if (chunk.client_id != client_id || chunk.command != command) return false;
  if (chunk.status != PAGE_STATUS_DONE && chunk.status != PAGE_STATUS_REFUSED) return false;
  if (chunk.total_length > PAGE_REPLY_LIMIT || chunk.chunk_length > PAGE_CHUNK_SIZE) return false;
  if (collection.started &&
      (chunk.total_length != collection.total || chunk.status != collection.status))
    return false;
  DWORD remaining = chunk.total_length - collection.received;
  if (chunk.chunk_length > remaining) return false;
  // A last chunk must complete the reply.
  return chunk.last_chunk == 0 || chunk.chunk_length == remaining;
}

}  // namespace

PageChannel::PageChannel() : client_id_(GetCurrentProcessId()) {}

bool PageChannel::open() {
  if (is_open()) return true;
  mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, PAGE_BLOCK_SIZE,
                                PAGE_BLOCK_NAME);
  mutex_ = CreateMutexW(nullptr, FALSE, PAGE_MUTEX_NAME);
  request_event_ = CreateEventW(nullptr, FALSE, FALSE, PAGE_REQUEST_EVENT_NAME);
  reply_event_ = CreateEventW(nullptr, FALSE, FALSE, PAGE_REPLY_EVENT_NAME);
  copied_event_ = CreateEventW(nullptr, FALSE, FALSE, PAGE_COPIED_EVENT_NAME);
  if (mapping_ != nullptr)
    block_ = static_cast<volatile PAGE_BLOCK*>(
        MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, PAGE_BLOCK_SIZE));
  if (block_ != nullptr && mutex_ != nullptr && request_event_ != nullptr &&
      reply_event_ != nullptr && copied_event_ != nullptr)
    return true;
  close();
  return false;
}

void PageChannel::close() {
  if (block_ != nullptr) UnmapViewOfFile(const_cast<PAGE_BLOCK*>(block_));
  block_ = nullptr;
  for (HANDLE* handle : {&mapping_, &mutex_, &request_event_, &reply_event_, &copied_event_}) {
    if (*handle != nullptr) CloseHandle(*handle);
    *handle = nullptr;
  }
}

bool PageChannel::request(DWORD command, const void* data, DWORD length, PAGE_REPLY* reply) {
  *reply = PAGE_REPLY{};
  if (!is_open() || length > PAGE_CHUNK_SIZE || (data == nullptr && length != 0)) return false;
  MutexHold hold(mutex_);
  if (!hold.held()) return false;
  if (!write_request(command, data, length)) return false;
  return read_reply(command, reply);
}

bool PageChannel::write_request(DWORD command, const void* data, DWORD length) {
  if (!is_open() || length > PAGE_CHUNK_SIZE || (data == nullptr && length != 0)) return false;
  // A reply signal left by a reply that came after its client gave up is no answer to this.
  ResetEvent(reply_event_);
  PAGE_BLOCK* block = const_cast<PAGE_BLOCK*>(block_);
  memset(block, 0, sizeof(PAGE_BLOCK));
  block->client_id = client_id_;
  block->last_chunk = 1;
  block->status = 0;
  block->command = command;
  block->total_length = length;
  block->chunk_length = length;
  if (length != 0) memcpy(block->data, data, length);
  SetEvent(request_event_);
  return true;
}

bool PageChannel::read_reply(DWORD command, PAGE_REPLY* reply) {
  *reply = PAGE_REPLY{};
  if (!is_open()) return false;
  Collection collection;
  for (;;) {
    // Skipped chunks do not lengthen the wait for the chunk that is due.
    DWORD deadline = GetTickCount() + PAGE_CLIENT_WAIT_MS;
    PAGE_BLOCK chunk;
    for (;;) {
      DWORD now = GetTickCount();
      DWORD left = static_cast<LONG>(deadline - now) > 0 ? deadline - now : 0;
      if (WaitForSingleObject(reply_event_, left) != WAIT_OBJECT_0) {
        qvl_delete(collection.data);
        return false;
      }
      // One copy of the whole block, checked after: the view is never read beyond its size,
      // nor twice for one chunk.
      memcpy(&chunk, const_cast<const PAGE_BLOCK*>(block_), sizeof(chunk));
      bool fits = chunk_fits(chunk, client_id_, command, collection);
      SetEvent(copied_event_);
      if (fits) break;
    }
    if (!collection.started) {
      collection.started = true;
      collection.total = chunk.total_length;
      collection.status = chunk.status;
      if (collection.total != 0) {
        collection.data = static_cast<BYTE*>(qvl_new(collection.total));
        if (collection.data == nullptr) return false;
      }
    }
    if (chunk.chunk_length != 0)
      memcpy(collection.data + collection.received, chunk.data, chunk.chunk_length);
    collection.received += chunk.chunk_length;
    if (chunk.last_chunk != 0) break;
  }
  *reply = PAGE_REPLY{collection.data, collection.total, collection.status};
  return true;
}

bool PageChannel::status_request(DWORD command, const void* data, DWORD length) {
  PAGE_REPLY reply;
  bool answered = request(command, data, length, &reply);
  qvl_delete(reply.data);
  return answered && reply.status == PAGE_STATUS_DONE;
}

bool PageChannel::register_client(HWND window) {
  DWORD handle = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(window));
  return status_request(PAGE_CMD_REGISTER, &handle, sizeof(handle));
}

bool PageChannel::unregister_client() { return status_request(PAGE_CMD_UNREGISTER, nullptr, 0); }

namespace {
PageChannel* reader_channel = nullptr;
}  // namespace

PageChannel* reader_page_channel() {
  if (reader_channel == nullptr) reader_channel = new PageChannel;
  if (reader_channel == nullptr || reader_channel->open()) return reader_channel;
  return nullptr;
}

void close_reader_page_channel() {
  delete reader_channel;
  reader_channel = nullptr;
}
