// The synthesiser under the engine: espeak-ng, one for the whole process, used only while the
// engine's lock is held.
#pragma once

#include "languages.h"
#include "voices.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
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

// Takes the samples of a synthesis as they are made, at espeak-ng's own rate; false stops
// the synthesis.
using SampleSink = std::function<bool(const int16_t* samples, size_t count, DWORD sample_rate)>;

// Synthesises UTF-8 text in the voice of the settings' language and no other, handing the
// samples to `sink` piece by piece (espeak-ng makes them in pieces of a few milliseconds)
// before it returns.
Synthesis synthesize(const std::string& utf8_text, const SpeechSettings& settings,
                     const SampleSink& sink);

// espeak-ng's version ("1.51"), or empty when it cannot start.
std::string synthesizer_version();
// espeak-ng's data folder (a Linux path), or empty when it cannot start.
std::string synthesizer_data_folder();

}  // namespace eci
