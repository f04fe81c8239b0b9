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

}  // namespace

ReplyCollector::~ReplyCollector() { qvl_delete(data_); }

bool ReplyCollector::fits(const PAGE_BLOCK& chunk) const {
  if (chunk.client_id != client_id_ || chunk.command != command_) return false;
  if (chunk.status != PAGE_STATUS_DONE && chunk.status != PAGE_STATUS_REFUSED) return false;
  if (chunk.total_length > PAGE_REPLY_LIMIT || chunk.chunk_length > PAGE_CHUNK_SIZE) return false;
  if (started_ && (chunk.total_length != total_ || chunk.status != status_)) return false;
  // As the server cuts a reply: full chunks while more than one chunk remains, then the rest.
  DWORD remaining = chunk.total_length - received_;
  if (chunk.last_chunk == 0)
    return chunk.chunk_length == PAGE_CHUNK_SIZE && remaining > PAGE_CHUNK_SIZE;
  return chunk.chunk_length == remaining;
}

// The buffer is made from the checked total of the first chunk taken; each chunk's data goes
// to the running position, never beyond that total.
ReplyCollector::Outcome ReplyCollector::take(const PAGE_BLOCK& chunk) {
  if (!fits(chunk)) return SKIPPED;
  if (!started_) {
    started_ = true;
    total_ = chunk.total_length;
    status_ = chunk.status;
    if (total_ != 0) {
      data_ = static_cast<BYTE*>(qvl_new(total_));
      if (data_ == nullptr) return OUT_OF_MEMORY;
    }
  }
  if (chunk.chunk_length != 0) memcpy(data_ + received_, chunk.data, chunk.chunk_length);
  received_ += chunk.chunk_length;
  return chunk.last_chunk != 0 ? COMPLETE : TAKEN;
}

PAGE_REPLY ReplyCollector::hand_over() {
  PAGE_REPLY reply{data_, total_, status_};
  data_ = nullptr;
  return reply;
}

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
  ReplyCollector collector(client_id_, command);
  ReplyCollector::Outcome outcome = ReplyCollector::SKIPPED;
  while (outcome != ReplyCollector::COMPLETE) {
    // Skipped chunks do not lengthen the wait for the chunk that is due.
    DWORD deadline = GetTickCount() + PAGE_CLIENT_WAIT_MS;
    do {
      DWORD left = deadline - GetTickCount();
      if (static_cast<LONG>(left) < 0) left = 0;
      if (WaitForSingleObject(reply_event_, left) != WAIT_OBJECT_0) return false;
      // One copy of the whole block, checked after: the view is never read beyond its size,
      // nor twice for one chunk.
      PAGE_BLOCK chunk;
      memcpy(&chunk, const_cast<const PAGE_BLOCK*>(block_), sizeof(chunk));
      outcome = collector.take(chunk);
      SetEvent(copied_event_);
    } while (outcome == ReplyCollector::SKIPPED);
    if (outcome == ReplyCollector::OUT_OF_MEMORY) return false;
  }
  *reply = collector.hand_over();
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
