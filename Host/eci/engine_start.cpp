// espeak-ng started once for the whole Linux process, kept in the host library.
#include "eci/internal/engine_hooks.h"

namespace host::speech_engine {

int outside_engine_sample_rate(int (*start)()) {
  static const int sample_rate = start();
  return sample_rate;
}

}  // namespace host::speech_engine
