// Records the messages a window procedure receives, for comparison with constant arrays of
// expected entries; a mismatch prints both lists whole.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <mutex>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace gwes_test {

enum EntryFlags : unsigned {
  sent = 0x1,      // arrived through SendMessage (not DispatchMessageW)
  posted = 0x2,    // arrived through DispatchMessageW
  check_wparam = 0x4,
  check_lparam = 0x8,
};

struct Expected {
  UINT message;
  unsigned flags;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

struct Recorded {
  HWND window;
  UINT message;
  bool dispatched;
  WPARAM wParam;
  LPARAM lParam;
};

class MessageRecorder {
 public:
  void add(const Recorded& entry) {
    std::lock_guard guard(lock_);
    entries_.push_back(entry);
  }
  std::vector<Recorded> take() {
    std::lock_guard guard(lock_);
    return std::exchange(entries_, {});
  }
  // Compares the recorded messages (of any window) with `expected`, then forgets them.
  void expect(std::span<const Expected> expected, const char* what) {
    std::vector<Recorded> actual = take();
    bool same = actual.size() == expected.size();
    for (size_t i = 0; same && i < actual.size(); ++i) same = matches(expected[i], actual[i]);
    if (same) return;
    std::ostringstream out;
    out << what << "\n  expected:";
    for (const Expected& e : expected) out << " " << describe(e.message, (e.flags & posted) != 0);
    out << "\n  actual:  ";
    for (const Recorded& r : actual) out << " " << describe(r.message, r.dispatched);
    ADD_FAILURE() << out.str();
  }

  // Set while a test loop dispatches, so that dispatched messages are told from sent ones.
  bool dispatching = false;

 private:
  static bool matches(const Expected& e, const Recorded& r) {
    if (e.message != r.message) return false;
    if ((e.flags & sent) && r.dispatched) return false;
    if ((e.flags & posted) && !r.dispatched) return false;
    if ((e.flags & check_wparam) && e.wParam != r.wParam) return false;
    if ((e.flags & check_lparam) && e.lParam != r.lParam) return false;
    return true;
  }
  static std::string describe(UINT message, bool dispatched) {
    std::ostringstream out;
    out << "0x" << std::hex << message << (dispatched ? "(posted)" : "(sent)");
    return out.str();
  }

  std::mutex lock_;
  std::vector<Recorded> entries_;
};

}  // namespace gwes_test
