#include "engine_binding.h"

#include "kernel/internal/clock.h"

#include <host/speech_engine_settings.h>
#include <host/speech_engine_test_mode.h>

#include <cmath>

namespace eci_test {

std::vector<std::string> Engine::bind(HMODULE library) {
  std::vector<std::string> missing;
#define BIND_ENGINE_FUNCTION(function)                               \
  function = reinterpret_cast<decltype(function)>(                   \
      reinterpret_cast<void*>(GetProcAddressA(library, #function))); \
  if (function == nullptr) missing.push_back(#function);
  OUTSIDE_SPEECH_ENGINE_FUNCTIONS(BIND_ENGINE_FUNCTION)
#undef BIND_ENGINE_FUNCTION
  return missing;
}

int CallbackRecorder::record(EciHandle, int message, long value, void* context) {
  auto* recorder = static_cast<CallbackRecorder*>(context);
  int samples = 0;
  if (message == eci_message_waveform)
    samples = reinterpret_cast<const EciWaveform*>(static_cast<intptr_t>(value))->count;
  recorder->events.push_back({message, value, samples, host::clock::now_ms()});
  return 1;
}

std::vector<long> CallbackRecorder::marks() const {
  std::vector<long> marks;
  for (const CallbackEvent& event : events)
    if (event.message == eci_message_index_mark) marks.push_back(event.value);
  return marks;
}

size_t CallbackRecorder::waveform_samples() const {
  size_t samples = 0;
  for (const CallbackEvent& event : events) samples += static_cast<size_t>(event.sample_count);
  return samples;
}

double PlayedAudio::rms() const {
  if (samples.empty()) return 0;
  double sum = 0;
  for (int16_t sample : samples) sum += double(sample) * sample;
  return std::sqrt(sum / samples.size());
}

Engine EngineTest::engine_;
HMODULE EngineTest::library_ = nullptr;
host::testing::TemporaryDeviceRoot* EngineTest::root_ = nullptr;

void EngineTest::SetUpTestSuite() {
  root_ = new host::testing::TemporaryDeviceRoot("speech_engine");
  ASSERT_TRUE(root_->install("eci.dll"));
  library_ = LoadLibraryW(u"\\Windows\\eci.dll");
  ASSERT_NE(library_, nullptr);
  ASSERT_EQ(engine_.bind(library_), std::vector<std::string>{});
}

void EngineTest::TearDownTestSuite() {
  if (library_ != nullptr) FreeLibrary(library_);
  library_ = nullptr;
  delete root_;
  root_ = nullptr;
}

void EngineTest::SetUp() {
  ASSERT_NE(library_, nullptr);
  host::speech_engine::reset_test_mode();
  host::clock::use_virtual(true);
  host::keep_played_audio(true);
  host::take_audio_output();
  host::take_transcript();
}

void EngineTest::TearDown() {
  for (EciHandle instance : instances_) EXPECT_EQ(engine_.eciDelete(instance), nullptr);
  host::speech_engine::reset_test_mode();
  host::clock::use_virtual(false);
}

EciHandle EngineTest::make_instance() {
  EciHandle instance = engine_.eciNew();
  if (instance == nullptr) return nullptr;
  engine_.eciRegisterCallback(instance, &CallbackRecorder::record, &recorder_);
  instances_.push_back(instance);
  return instance;
}

uint64_t EngineTest::play_to_end(EciHandle instance) {
  uint64_t start = host::clock::now_ms();
  for (int step = 0; step < 6000 && engine_.eciSpeaking(instance); ++step) host::clock::advance(10);
  return host::clock::now_ms() - start;
}

PlayedAudio EngineTest::speak(EciHandle instance, const std::string& text) {
  EXPECT_NE(engine_.eciAddText(instance, text.c_str()), 0);
  EXPECT_NE(engine_.eciSynthesize(instance), 0);
  play_to_end(instance);
  return take_played();
}

PlayedAudio EngineTest::take_played() {
  PlayedAudio played;
  for (host::AudioBuffer& buffer : host::take_audio_output()) {
    EXPECT_TRUE(played.sample_rate == 0 || played.sample_rate == buffer.sample_rate);
    played.sample_rate = buffer.sample_rate;
    played.samples.insert(played.samples.end(), buffer.samples.begin(), buffer.samples.end());
  }
  return played;
}

}  // namespace eci_test
