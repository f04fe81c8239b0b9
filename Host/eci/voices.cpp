#include "voices.h"

#include <outside_speech_engine.h>

namespace eci {
namespace {

constexpr int highest_value[voice_parameter_count] = {1, 100, 100, 100, 100, 100, 250, 100};

// gender, head size, pitch base, pitch variation, roughness, breathiness, speed, volume
constexpr VoiceValues builtin_voices[eci_voice_builtin_count] = {
    {0, 50, 50, 40, 0, 0, 50, 70},    // 1 man
    {1, 45, 70, 50, 5, 20, 52, 71},   // 2 woman
    {1, 22, 85, 55, 2, 10, 54, 72},   // 3 child
    {0, 60, 35, 25, 20, 10, 46, 73},  // 4 older man
    {1, 50, 60, 35, 25, 25, 44, 74},  // 5 older woman
    {0, 40, 55, 45, 3, 5, 56, 75},    // 6 young man
    {1, 48, 66, 30, 10, 80, 48, 76},  // 7 whispering woman
    {0, 70, 30, 20, 80, 15, 47, 77},  // 8 rough man
};

}  // namespace

bool is_voice_parameter(int parameter) {
  return parameter >= 0 && parameter < voice_parameter_count;
}

bool voice_value_in_range(int parameter, int value) {
  return is_voice_parameter(parameter) && value >= 0 && value <= highest_value[parameter];
}

const VoiceValues& builtin_voice(int voice) { return builtin_voices[voice - 1]; }

}  // namespace eci
