#include "engine_call.h"

#include "eci/internal/engine_hooks.h"

#include <map>
#include <memory>

namespace eci {
namespace {

struct Engine {
  std::recursive_mutex lock;
  std::map<EciHandle, std::unique_ptr<EngineInstance>> instances;
  int next_number = 1;
};

Engine& engine() {
  static auto* state = new Engine;
  return *state;
}

}  // namespace

EngineCall::EngineCall(const char* name, const std::function<std::string()>& arguments)
    : hold_(engine().lock),
      name_(name),
      forced_failure_(host::speech_engine::enter_call(name, arguments)) {}

EngineInstance* EngineCall::instance(EciHandle handle) {
  EngineInstance* found = find_instance(handle);
  if (found != nullptr && forced_failure_) {
    found->fail(eci_status_forced, std::string(name_) + ": failure forced by the test mode");
    return nullptr;
  }
  return found;
}

EngineInstance* add_instance() {
  Engine& state = engine();
  auto instance = std::make_unique<EngineInstance>(state.next_number++);
  EngineInstance* added = instance.get();
  state.instances[added] = std::move(instance);
  return added;
}

bool remove_instance(EciHandle handle) { return engine().instances.erase(handle) != 0; }

EngineInstance* find_instance(EciHandle handle) {
  auto it = engine().instances.find(handle);
  return it == engine().instances.end() ? nullptr : it->second.get();
}

std::string instance_argument(EciHandle handle) {
  EngineInstance* instance = find_instance(handle);
  return instance != nullptr ? "#" + std::to_string(instance->number())
                             : pointer_argument(handle, "unknown");
}

std::string dictionary_argument(EciHandle handle, EciDictHandle dictionary) {
  EngineInstance* instance = find_instance(handle);
  int number = instance != nullptr ? instance->dictionary_number(dictionary) : 0;
  return number != 0 ? "dict#" + std::to_string(number) : pointer_argument(dictionary, "unknown");
}

std::string text_argument(const char* text) {
  return text != nullptr ? "\"" + std::string(text) + "\"" : "null";
}

std::string pointer_argument(const void* pointer, const char* role) {
  return pointer != nullptr ? role : "null";
}

std::string argument_list(std::initializer_list<std::string> arguments) {
  std::string list;
  for (const std::string& argument : arguments) list += (list.empty() ? "" : ", ") + argument;
  return list;
}

}  // namespace eci
