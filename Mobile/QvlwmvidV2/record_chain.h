// The chain of record buffers inside the graphics process: drawing records are appended to the
// newest node and handed out, oldest node first, through the fetch escape. At most 128 nodes of
// 128 KB exist; when they are full, records are dropped until the next fetch. A node handed out
// whole is kept as the next node to write (its data area is not made, zeroed and released again
// for every batch the model fetches). Every operation takes the chain's own lock, which is
// innermost: nothing else is taken while it is held.
#pragma once

#include <windows.h>

#include <osm_escape.h>

#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include "hook_lock.h"

// One record to append: its fixed part (header included) and an optional payload, which is
// padded with a zero byte to an even length.
struct RecordPart {
  const void* fixed;
  size_t fixed_size;
  const void* payload = nullptr;
  size_t payload_size = 0;
};

// Bytes a record takes in a node.
inline size_t record_part_length(const RecordPart& part) {
  return part.fixed_size + ((part.payload_size + 1) & ~static_cast<size_t>(1));
}

class RecordChain {
 public:
  static constexpr size_t node_capacity = OSM_RECORD_BYTES;
  static constexpr int max_nodes = 128;
  static constexpr int max_parts = 3;

  // Where node data areas come from; tests make it fail. Returns zeroed memory or null.
  using DataAllocator = void* (*)(size_t bytes);
  using DataRelease = void (*)(void* data);

  RecordChain();
  ~RecordChain();
  RecordChain(const RecordChain&) = delete;
  RecordChain& operator=(const RecordChain&) = delete;

  // Appends up to three records to one node, in order. Dropped (false) after an overflow, while
  // recording is off and `force` is not set, when the set can never fit a node, when 128 nodes
  // are full (which sets the overflow) and when a new node cannot be allocated.
  bool append(const RecordPart* parts, int count, bool force);
  // Appends one whole record of `size` bytes.
  bool append_record(const void* record, size_t size, bool force);

  // Room for `records` records of `bytes` bytes in all, written in place at the head (no copy
  // made first): the chain's lock is held from the room's making to its end, where the records
  // count and, when they are the first to wait, the arrival event is set. No room (`data()` is
  // null) where append would drop the set. The writer fills every byte of the room.
  class Room {
   public:
    Room(RecordChain& chain, size_t bytes, size_t records, bool force);
    ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;
    uint8_t* data() const { return at_; }

   private:
    RecordChain& chain_;
    uint8_t* at_;
    size_t bytes_;
    size_t records_;
  };

  // Writes an osm_return header and the oldest unread records into `out` (at most `out_size`
  // bytes, whole records only), moves on to the next node once a node is handed out whole, and
  // clears the overflow. False, with nothing handed out, when `out` cannot hold the header.
  bool fetch(void* out, size_t out_size);
  // True when the oldest node holds records not yet handed out.
  bool has_waiting_records();
  // The event set each time records begin to wait (an append to a chain that held none
  // unread), after the chain's lock is let go; null for none. The caller keeps the handle.
  void set_arrival_event(HANDLE event);
  HANDLE arrival_event();

  // Destroys every node and starts afresh with one empty node, recording on, no overflow. At
  // library load, where recording waits for the model, follow it with set_recording(false).
  void reset();
  // Destroys every node, the kept one too; recording and overflow are left as they are.
  void clear();

  void set_recording(bool on);
  bool is_recording();
  bool has_overflowed();
  int node_count();

  // Set before the first node is made.
  void set_data_allocator(DataAllocator allocate, DataRelease release);

 private:
  struct Node {
    Node* newer = nullptr;
    Node* older = nullptr;
    uint8_t* data = nullptr;
    size_t capacity = 0;
    size_t used = 0;
    size_t read_offset = 0;
    size_t count = 0;       // records written
    size_t handed_out = 0;  // records handed out
  };

  // Lock held: where `bytes` more go when the head cannot take them (a new head), or null when
  // they are dropped.
  uint8_t* room_beyond_head(size_t bytes, bool force);
  // Lock held: counts `bytes` written at the head as `records` records; true when records
  // began to wait just now.
  bool count_written(size_t bytes, size_t records);
  void signal_arrival();
  bool make_head();
  // Unlinks a node; its data area is kept for the next head when none is kept yet and `keep`.
  void destroy(Node* node, bool keep);
  static void copy_parts(uint8_t* at, const RecordPart* parts, int count);
  size_t records_fitting(const Node& node, size_t room, size_t& bytes) const;
  // Lock held: notes whether the oldest node holds unread records; true when records began to
  // wait just now.
  bool note_waiting() {
    // Only the lock's holder writes the flag: it is read as it stands and written only when it
    // changes (every append finds records waiting).
    LONG waiting = read_ != nullptr && read_->used > read_->read_offset ? 1 : 0;
    if (std::atomic_ref<LONG>(waiting_).load(std::memory_order_relaxed) == waiting) return false;
    InterlockedExchange(&waiting_, waiting);
    return waiting != 0;
  }

  HookLock lock_;
  Node* head_ = nullptr;  // newest, being written
  Node* read_ = nullptr;  // oldest, being handed out
  Node* spare_ = nullptr; // handed out whole, written again next (not counted in nodes_)
  bool recording_ = false;
  bool overflow_ = false;
  // 1 while records wait, read without the lock: a poll that finds none takes no lock.
  LONG waiting_ = 0;
  HANDLE arrival_ = nullptr;  // read without the lock, written only while no drawing runs
  int nodes_ = 0;
  DataAllocator allocate_;
  DataRelease release_;
};

// Inline: every record of every drawing call makes a room.
inline RecordChain::Room::Room(RecordChain& chain, size_t bytes, size_t records, bool force)
    : chain_(chain), at_(nullptr), bytes_(bytes), records_(records) {
  chain_.lock_.enter();
  Node* head = chain_.head_;
  if (!chain_.overflow_ && (chain_.recording_ || force) && head != nullptr &&
      head->capacity - head->used >= bytes)
    at_ = head->data + head->used;
  else
    at_ = chain_.room_beyond_head(bytes, force);
  if (at_ == nullptr) chain_.lock_.leave();
}

inline RecordChain::Room::~Room() {
  if (at_ == nullptr) return;
  bool began_waiting = chain_.count_written(bytes_, records_);
  chain_.lock_.leave();
  // Set outside the chain's lock, which stays innermost.
  if (began_waiting) chain_.signal_arrival();
}

inline bool RecordChain::count_written(size_t bytes, size_t records) {
  head_->used += bytes;
  head_->count += records;
  if (read_ == nullptr) read_ = head_;
  return note_waiting();
}
