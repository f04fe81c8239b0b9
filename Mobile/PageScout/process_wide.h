// A value of the module that is each process's own. On the device it is a plain global of the
// module, which every process that loads the module has afresh; on the simulated phone one copy
// of the module serves several processes, so each process gets its own instance, made with the
// module's load value at the process's first use (and set back to it when the module is loaded
// again, see reset).
#pragma once

#include <host/process_local.h>

#include <type_traits>

template <class T, auto Initial>
class ProcessWide {
 public:
  T& get() const { return state_->value; }
  // A pointer is followed to what it points at; any other value is reached as it stands.
  auto operator->() const {
    if constexpr (std::is_pointer_v<T>) return get();
    else return &get();
  }
  operator T() const requires std::is_copy_constructible_v<T> { return get(); }
  ProcessWide& operator=(const T& value) requires std::is_copy_assignable_v<T> {
    get() = value;
    return *this;
  }
  // The module's load value again.
  void reset() { get() = Initial; }

 private:
  struct Holder {
    T value{Initial};
  };
  // Reached through the process's instance: a const value is still the process's own.
  mutable ProcessLocal<Holder> state_;
};
