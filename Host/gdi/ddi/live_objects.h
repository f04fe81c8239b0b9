// The driver objects of one kind that exist now. Engine callbacks receive pointers from drivers
// and filters; only the engine's own objects are taken as such.
#pragma once

#include <mutex>
#include <unordered_set>

namespace host::gdi {

template <class T>
class LiveObjects {
 public:
  void add(const T* object) {
    std::lock_guard guard(lock_);
    objects_.insert(object);
  }
  void remove(const T* object) {
    std::lock_guard guard(lock_);
    objects_.erase(object);
  }
  bool contains(const T* object) {
    std::lock_guard guard(lock_);
    return objects_.count(object) != 0;
  }

 private:
  std::mutex lock_;
  std::unordered_set<const T*> objects_;
};

}  // namespace host::gdi
