// The eight voice parameters, their ranges and the engine's eight built-in voices.
#pragma once

#include <array>

namespace eci {

constexpr int voice_parameter_count = 8;
using VoiceValues = std::array<int, voice_parameter_count>;

bool is_voice_parameter(int parameter);
bool voice_value_in_range(int parameter, int value);
// Built-in voice 1 to 8.
const VoiceValues& builtin_voice(int voice);

}  // namespace eci
