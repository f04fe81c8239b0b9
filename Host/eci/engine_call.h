// The edge of every engine call: the engine lock (recursive, so that a callback may call the
// engine again), the test mode's recording and forced failures, and the live instances.
#pragma once

#include "engine_instance.h"

#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>

namespace eci {

class EngineCall {
 public:
  EngineCall(const char* name, const std::function<std::string()>& arguments);

  bool forced_failure() const { return forced_failure_; }
  // The live instance behind a handle; null when it is none, or when the test mode makes the
  // call fail (the instance then notes the failure).
  EngineInstance* instance(EciHandle handle);

 private:
  std::unique_lock<std::recursive_mutex> hold_;
  const char* name_;
  bool forced_failure_;
};

EngineInstance* add_instance();
// False when the handle is no live instance.
bool remove_instance(EciHandle handle);
EngineInstance* find_instance(EciHandle handle);

// How the test mode's record shows arguments.
std::string instance_argument(EciHandle handle);
std::string dictionary_argument(EciHandle handle, EciDictHandle dictionary);
std::string text_argument(const char* text);
std::string pointer_argument(const void* pointer, const char* role);
std::string argument_list(std::initializer_list<std::string> arguments);

}  // namespace eci
