// The speech engine's test mode and settings, kept in the host library.
#include "eci/internal/engine_hooks.h"
#include "kernel/internal/call_trace.h"

#include <host/speech_engine_settings.h>
#include <host/speech_engine_test_mode.h>

#include <mutex>
#include <string_view>
#include <utility>

namespace host::speech_engine {
namespace {

struct Failure {
  std::string name;
  int remaining;  // calls until the one that fails; 0: every call
};

struct TestMode {
  std::mutex lock;
  bool recording = false;
  std::vector<std::string> calls;
  std::vector<Failure> failures;
  int silence_ms = 0;
  std::optional<std::vector<int>> languages;
  std::string voice_folder;
};

TestMode& mode() {
  static auto* state = new TestMode;
  return *state;
}

// Lock held. Counts the call against every failure armed for it.
bool take_failure(TestMode& state, const char* name) {
  bool fails = false;
  for (auto it = state.failures.begin(); it != state.failures.end();) {
    if (it->name != name) {
      ++it;
    } else if (it->remaining == 0) {
      fails = true;
      ++it;
    } else if (--it->remaining == 0) {
      fails = true;
      it = state.failures.erase(it);
    } else {
      ++it;
    }
  }
  return fails;
}

}  // namespace

void record_calls(bool on) {
  std::lock_guard hold(mode().lock);
  mode().recording = on;
}

std::vector<std::string> take_calls() {
  std::lock_guard hold(mode().lock);
  return std::exchange(mode().calls, {});
}

void fail_call(const std::string& name, int occurrence) {
  std::lock_guard hold(mode().lock);
  mode().failures.push_back({name, occurrence < 0 ? 0 : occurrence});
}

void set_timed_silence(int ms_per_character) {
  std::lock_guard hold(mode().lock);
  mode().silence_ms = ms_per_character < 0 ? 0 : ms_per_character;
}

void reset_test_mode() {
  std::lock_guard hold(mode().lock);
  TestMode& state = mode();
  state.recording = false;
  state.calls.clear();
  state.failures.clear();
  state.silence_ms = 0;
  state.languages.reset();
  state.voice_folder.clear();
}

void use_voice_folder(const std::string& linux_folder) {
  std::lock_guard hold(mode().lock);
  mode().voice_folder = linux_folder;
}

void offer_languages(const std::vector<int>& codes) {
  std::lock_guard hold(mode().lock);
  mode().languages = codes;
}

void offer_installed_languages() {
  std::lock_guard hold(mode().lock);
  mode().languages.reset();
}

namespace {

// The engine calls that mark a step of speaking in the call trace: the text handed over and
// its synthesis started.
bool marks_a_step(const char* name) {
  return std::string_view(name) == "eciAddText" || std::string_view(name) == "eciSynthesize";
}

}  // namespace

bool enter_call(const char* name, const std::function<std::string()>& arguments) {
  if (marks_a_step(name)) trace_call(name, arguments);
  bool recording;
  {
    std::lock_guard hold(mode().lock);
    recording = mode().recording;
  }
  // The arguments are described outside the lock: describing may read engine state.
  std::string call = recording ? std::string(name) + "(" + arguments() + ")" : std::string();
  std::lock_guard hold(mode().lock);
  if (recording) mode().calls.push_back(std::move(call));
  return take_failure(mode(), name);
}

int timed_silence_ms_per_character() {
  std::lock_guard hold(mode().lock);
  return mode().silence_ms;
}

std::optional<std::vector<int>> offered_languages() {
  std::lock_guard hold(mode().lock);
  return mode().languages;
}

std::string voice_folder() {
  std::lock_guard hold(mode().lock);
  return mode().voice_folder;
}

}  // namespace host::speech_engine
