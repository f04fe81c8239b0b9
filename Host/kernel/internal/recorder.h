// A bounded record of platform events for tests and the simulated phone: it keeps the most
// recent entries only, so a long scenario run cannot grow it without limit.
#pragma once

#include <host/recorders.h>

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace host {

template <typename Entry>
class Recorder {
 public:
  explicit Recorder(size_t limit = recorded_events_limit) : limit_(limit) {}

  void add(Entry entry) {
    std::lock_guard hold(lock_);
    if (entries_.size() == limit_) entries_.pop_front();
    entries_.push_back(std::move(entry));
  }

  // The entries since the last take, oldest first; the record is emptied.
  std::vector<Entry> take() {
    std::lock_guard hold(lock_);
    std::vector<Entry> taken(std::make_move_iterator(entries_.begin()),
                             std::make_move_iterator(entries_.end()));
    entries_.clear();
    return taken;
  }

 private:
  std::mutex lock_;
  std::deque<Entry> entries_;
  size_t limit_;
};

}  // namespace host
