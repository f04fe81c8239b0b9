// The synthesiser under the engine: espeak-ng, one for the whole process, used only while the
// engine's lock is held.
#pragma once

#include "languages.h"
#include "voices.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace eci {

// How a text is to be spoken.
struct SpeechSettings {
  const EngineLanguage* language;
  VoiceValues voice;
  int text_mode;  // 0 normal, 2 spell, 3 spell with pauses

  bool operator==(const SpeechSettings&) const = default;
};

enum class Synthesis { spoken, voice_missing, failed };

// Synthesises UTF-8 text into samples at espeak-ng's own rate (returned in `sample_rate`), in
// the voice of the settings' language and no other.
Synthesis synthesize(const std::string& utf8_text, const SpeechSettings& settings,
                     std::vector<int16_t>& samples, DWORD& sample_rate);

// espeak-ng's version ("1.51"), or empty when it cannot start.
std::string synthesizer_version();
// espeak-ng's data folder (a Linux path), or empty when it cannot start.
std::string synthesizer_data_folder();

}  // namespace eci
