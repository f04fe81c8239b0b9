// The engine as a driver meets it: eci.dll installed in a fresh device root, loaded and bound
// by name. The fixture runs on the virtual clock and resets the test mode around each test.
#pragma once

#include <outside_speech_engine.h>
#include <windows.h>

#include <host/audio_output.h>
#include <host/speech_transcript.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/device_root_fixture.h"

namespace eci_test {

// The 28 functions, bound by name.
struct Engine {
#define ENGINE_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
  OUTSIDE_SPEECH_ENGINE_FUNCTIONS(ENGINE_FUNCTION_POINTER)
#undef ENGINE_FUNCTION_POINTER

  // Looks every function up; answers the names that are missing.
  std::vector<std::string> bind(HMODULE library);
};

// What the engine reported through its callback, in order.
struct CallbackEvent {
  int message;
  long value;        // the mark, for marks
  int sample_count;  // for waveforms
  uint64_t at_ms;    // virtual time of the report
};

struct CallbackRecorder {
  std::vector<CallbackEvent> events;
  static int record(EciHandle instance, int message, long value, void* context);
  std::vector<long> marks() const;
  size_t waveform_samples() const;
};

struct PlayedAudio {
  DWORD sample_rate = 0;
  std::vector<int16_t> samples;
  double seconds() const { return sample_rate ? double(samples.size()) / sample_rate : 0; }
  double rms() const;
};

class EngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A new instance with the recorder as its callback; deleted after the test.
  EciHandle make_instance();
  // Advances the virtual clock in 10 ms steps, asking eciSpeaking, until it answers 0.
  // Answers the milliseconds that took.
  uint64_t play_to_end(EciHandle instance);
  // Synthesises one text and plays it to the end; answers the audio output.
  PlayedAudio speak(EciHandle instance, const std::string& text);
  // Everything the audio output played since the last take (one rate expected).
  static PlayedAudio take_played();
  // The device path of a file in the test's device root.
  static std::string device_file(const std::string& name) { return "\\Windows\\" + name; }

  static Engine engine_;
  static HMODULE library_;
  static host::testing::TemporaryDeviceRoot* root_;
  CallbackRecorder recorder_;
  std::vector<EciHandle> instances_;
};

}  // namespace eci_test
