// What the host's speech engine (eci.dll) found missing of its voices, for the phone's log.
#pragma once

#include <string>
#include <vector>

namespace host::speech_engine {

// The voices found missing since the last take, oldest first, each once for the run:
// "no voice for en-GB: /usr/lib/.../espeak-ng-data/lang/gmw/en is missing".
std::vector<std::string> take_missing_voices();

}  // namespace host::speech_engine
