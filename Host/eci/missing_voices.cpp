// The voices the engine found missing, kept in the host library for the phone's log.
#include "eci/internal/engine_hooks.h"

#include <host/speech_engine_voices.h>

#include <mutex>
#include <set>
#include <utility>

namespace host::speech_engine {
namespace {

struct MissingVoices {
  std::mutex lock;
  std::set<std::string> noted;
  std::vector<std::string> untaken;
};

MissingVoices& missing() {
  static auto* state = new MissingVoices;
  return *state;
}

}  // namespace

void report_missing_voice(const std::string& problem) {
  std::lock_guard hold(missing().lock);
  if (missing().noted.insert(problem).second) missing().untaken.push_back(problem);
}

std::vector<std::string> take_missing_voices() {
  std::lock_guard hold(missing().lock);
  return std::exchange(missing().untaken, {});
}

}  // namespace host::speech_engine
