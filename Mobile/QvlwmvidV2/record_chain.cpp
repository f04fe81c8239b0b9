// The record chain: appending to the newest node, handing out the oldest.
#include "record_chain.h"

#include <drawing_records.h>

#include <new>
#include <string.h>

namespace {

void* allocate_zeroed(size_t bytes) { return LocalAlloc(LPTR, static_cast<UINT>(bytes)); }
void release_local(void* data) { LocalFree(data); }

}  // namespace

RecordChain::RecordChain() : allocate_(allocate_zeroed), release_(release_local) {}

RecordChain::~RecordChain() { clear(); }

bool RecordChain::append(const RecordPart* parts, int count, bool force) {
  if (parts == nullptr || count < 1 || count > max_parts) return false;
  size_t total = 0;
  for (int i = 0; i < count; ++i) total += record_part_length(parts[i]);
  Room room(*this, total, static_cast<size_t>(count), force);
  if (room.data() == nullptr) return false;
  copy_parts(room.data(), parts, count);
  return true;
}

bool RecordChain::append_record(const void* record, size_t size, bool force) {
  RecordPart part{record, size};
  return append(&part, 1, force);
}

uint8_t* RecordChain::room_beyond_head(size_t bytes, bool force) {
  if (bytes > node_capacity || overflow_ || (!recording_ && !force)) return nullptr;
  if (head_ == nullptr || head_->capacity - head_->used < bytes) {
    if (nodes_ >= max_nodes) {
      overflow_ = true;
      return nullptr;
    }
    if (!make_head()) return nullptr;
  }
  return head_->data + head_->used;
}

void RecordChain::signal_arrival() {
  HANDLE arrival = arrival_event();
  if (arrival != nullptr) SetEvent(arrival);
}

void RecordChain::copy_parts(uint8_t* at, const RecordPart* parts, int count) {
  for (int i = 0; i < count; ++i) {
    memcpy(at, parts[i].fixed, parts[i].fixed_size);
    at += parts[i].fixed_size;
    if (parts[i].payload_size > 0) memcpy(at, parts[i].payload, parts[i].payload_size);
    if (parts[i].payload_size % 2 != 0) at[parts[i].payload_size] = 0;
    at += record_part_length(parts[i]) - parts[i].fixed_size;
  }
}

bool RecordChain::make_head() {
  Node* node = spare_;
  spare_ = nullptr;
  if (node != nullptr) {
    // Written from its start: fetch hands out only the bytes written since.
    *node = Node{nullptr, nullptr, node->data, node->capacity};
  } else {
    node = new (std::nothrow) Node;
    if (node == nullptr) return false;
    node->data = static_cast<uint8_t*>(allocate_(node_capacity));
    if (node->data == nullptr) {
      delete node;
      return false;
    }
    node->capacity = node_capacity;
  }
  ++nodes_;
  node->older = head_;
  if (head_ != nullptr) head_->newer = node;
  head_ = node;
  return true;
}

void RecordChain::destroy(Node* node, bool keep) {
  if (node->newer != nullptr) node->newer->older = node->older;
  else head_ = node->older;
  if (node->older != nullptr) node->older->newer = node->newer;
  if (read_ == node) read_ = node->newer;
  if (node->data != nullptr && nodes_ > 0) --nodes_;
  if (keep && spare_ == nullptr && node->data != nullptr) {
    spare_ = node;
    return;
  }
  if (node->data != nullptr) release_(node->data);
  delete node;
}

size_t RecordChain::records_fitting(const Node& node, size_t room, size_t& bytes) const {
  size_t unread = node.used - node.read_offset;
  if (unread <= room) {
    bytes = unread;
    return node.count - node.handed_out;
  }
  // Only whole records go out; the rest waits for the next fetch.
  size_t records = 0;
  bytes = 0;
  while (node.read_offset + bytes < node.used) {
    const uint8_t* at = node.data + node.read_offset + bytes;
    size_t length = osm_message_length(at, node.used - node.read_offset - bytes);
    if (length == 0 || bytes + length > room) break;
    bytes += length;
    ++records;
  }
  return records;
}

bool RecordChain::fetch(void* out, size_t out_size) {
  if (out == nullptr || out_size < OSM_RETURN_HEADER_BYTES) return false;
  uint8_t* records_out = static_cast<uint8_t*>(out) + OSM_RETURN_HEADER_BYTES;
  uint32_t header[3] = {0, 0, 0};

  ScopedLock hold(lock_);
  if (read_ != nullptr) {
    size_t bytes = 0;
    size_t records = records_fitting(*read_, out_size - OSM_RETURN_HEADER_BYTES, bytes);
    if (bytes > 0) memcpy(records_out, read_->data + read_->read_offset, bytes);
    read_->read_offset += bytes;
    read_->handed_out += records;
    header[1] = static_cast<uint32_t>(bytes);
    header[2] = static_cast<uint32_t>(records);
    if (read_->read_offset == read_->used) destroy(read_, true);
  }
  header[0] = read_ != nullptr ? 1 : 0;
  memcpy(out, header, sizeof(header));
  overflow_ = false;
  note_waiting();
  return true;
}

bool RecordChain::has_waiting_records() { return InterlockedCompareExchange(&waiting_, 0, 0) != 0; }

void RecordChain::set_arrival_event(HANDLE event) {
  InterlockedExchangePointer(&arrival_, event);
}

HANDLE RecordChain::arrival_event() {
  return InterlockedCompareExchangePointer(&arrival_, nullptr, nullptr);
}

void RecordChain::reset() {
  ScopedLock hold(lock_);
  clear();
  recording_ = true;
  overflow_ = false;
  if (make_head()) read_ = head_;
  note_waiting();
}

void RecordChain::clear() {
  ScopedLock hold(lock_);
  while (head_ != nullptr) destroy(head_, false);
  if (spare_ != nullptr) {
    release_(spare_->data);
    delete spare_;
    spare_ = nullptr;
  }
  read_ = nullptr;
  note_waiting();
}

void RecordChain::set_recording(bool on) {
  ScopedLock hold(lock_);
  recording_ = on;
}

bool RecordChain::is_recording() {
  ScopedLock hold(lock_);
  return recording_;
}

bool RecordChain::has_overflowed() {
  ScopedLock hold(lock_);
  return overflow_;
}

int RecordChain::node_count() {
  ScopedLock hold(lock_);
  return nodes_;
}

void RecordChain::set_data_allocator(DataAllocator allocate, DataRelease release) {
  ScopedLock hold(lock_);
  allocate_ = allocate;
  release_ = release;
}
