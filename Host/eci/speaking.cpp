// An instance's speaking: texts and marks are queued, synthesised into buffers on the
// playback timeline, and reported as the host clock passes them.
#include "engine_instance.h"

#include "eci/internal/engine_hooks.h"
#include "engine_text.h"
#include "kernel/internal/clock.h"
#include "languages.h"
#include "voice_files.h"

#include <host/audio_output.h>
#include <host/speech_transcript.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace eci {
namespace {

uint64_t now_us() { return host::clock::now_ms() * 1000; }

bool has_something_to_say(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c > u' '; });
}

// Set while espeak-ng synthesises: its buffers reach the callback as they are made, and
// espeak-ng, one for the whole process, cannot start another synthesis from that callback.
bool synthesis_running = false;

}  // namespace

int EngineInstance::add_text(const char* text) {
  if (text == nullptr) {
    fail(eci_status_parameter, "eciAddText: no text");
    return 0;
  }
  SpeechSettings settings = current_settings();
  if (settings.language == nullptr) {
    fail(eci_status_parameter, "eciAddText: no language");
    return 0;
  }
  // Read in the code page of the language it is added in; its annotations are read after, so
  // that a byte of a double-byte character is never taken for a backquote.
  std::u16string wide = widen(text, settings.language->code_page);
  if (input_type_ == 1) wide = read_annotations(wide);
  queued_.push_back({false, 0, std::move(wide), settings});
  return 1;
}

int EngineInstance::insert_index(int mark) {
  queued_.push_back({true, mark, {}, {}});
  return 1;
}

void EngineInstance::register_callback(EciCallback callback, void* context) {
  callback_ = callback;
  callback_context_ = context;
}

int EngineInstance::synthesize() {
  if (synthesis_running) {
    fail(eci_status_synthesis,
         "eciSynthesize: called from a report while a synthesis runs; the text stays queued");
    return 0;
  }
  uint64_t now = now_us();
  int stops = stops_;
  std::deque<Queued> queued = std::exchange(queued_, {});
  bool spoken = true;
  // Texts queued one after another with the same settings are spoken as one. A stop from a
  // report during the synthesis drops the rest.
  for (size_t at = 0; at < queued.size() && stops == stops_;) {
    if (queued[at].is_mark) {
      playback_.add_mark(now, queued[at++].mark);
      continue;
    }
    SpeechSettings settings = queued[at].settings;
    std::u16string text;
    while (at < queued.size() && !queued[at].is_mark && queued[at].settings == settings)
      text += queued[at++].text;
    spoken = speak_text(now, std::move(text), settings) && spoken;
  }
  deliver_due(now_us());
  return spoken ? 1 : 0;
}

bool EngineInstance::speak_text(uint64_t now_us, std::u16string wide,
                                const SpeechSettings& settings) {
  const EngineLanguage& language = *settings.language;
  auto dictionary = current_dictionaries_.find(language.code);
  if (dictionary != current_dictionaries_.end())
    wide = replace_words(wide, *dictionary->second, language.code_page);
  if (!has_something_to_say(wide)) return true;
  std::string spoken = to_utf8(wide);
  TextAudio audio{now_us, spoken, language.tag, false, {}};
  Synthesis synthesis = render(spoken, wide.size(), settings, audio);
  if (synthesis == Synthesis::voice_missing) {
    fail(eci_status_synthesis, "eciSynthesize: " + missing_voice(language));
    return false;
  }
  if (synthesis == Synthesis::failed) {
    fail(eci_status_synthesis, "eciSynthesize: the synthesiser cannot speak \"" + spoken + "\"");
    return false;
  }
  queue_buffers(audio, true);
  return true;
}

// Puts the text's samples on the timeline in buffers of a tenth of a second, the first
// carrying the text for the transcript; the last may be shorter once the text has ended.
void EngineInstance::queue_buffers(TextAudio& audio, bool text_ended) {
  size_t buffer_size = output_rate() / 10;
  size_t at = 0;
  while (audio.output.size() - at >= buffer_size || (text_ended && at < audio.output.size())) {
    size_t end = std::min(audio.output.size(), at + buffer_size);
    std::vector<int16_t> buffer(audio.output.begin() + static_cast<long>(at),
                                audio.output.begin() + static_cast<long>(end));
    if (!audio.has_first_buffer)
      playback_.add_audio(audio.start_us, std::move(buffer), output_rate(),
                          audio.transcript_text, audio.transcript_language);
    else
      playback_.add_audio(audio.start_us, std::move(buffer), output_rate());
    audio.has_first_buffer = true;
    at = end;
  }
  if (at > 0) host::note_speech_audible_until(static_cast<DWORD>(playback_.end_us() / 1000));
  audio.output.erase(audio.output.begin(), audio.output.begin() + static_cast<long>(at));
}

// The samples of a text at the output rate: synthesised, or in the test mode's timed silence
// a fixed duration a character. Synthesised buffers go on the timeline as they are made, and
// what is due reaches the callback at once, so that the first audio does not wait for the
// whole text; a stop from a report ends the synthesis.
Synthesis EngineInstance::render(const std::string& spoken_utf8, size_t characters,
                                 const SpeechSettings& settings, TextAudio& audio) {
  int silence_ms = host::speech_engine::timed_silence_ms_per_character();
  if (silence_ms > 0) {
    audio.output.assign(characters * static_cast<size_t>(silence_ms) * output_rate() / 1000, 0);
    return Synthesis::spoken;
  }
  std::optional<host::PieceRateConverter> converter;
  int stops = stops_;
  auto hand_on = [&](const int16_t* samples, size_t count, DWORD native_rate) {
    if (!converter) converter.emplace(native_rate, output_rate());
    converter->add(samples, count, audio.output);
    queue_buffers(audio, false);
    deliver_due(now_us());
    return stops == stops_;
  };
  synthesis_running = true;
  Synthesis synthesis = eci::synthesize(spoken_utf8, settings, hand_on);
  synthesis_running = false;
  if (stops != stops_) {
    audio.output.clear();
    return Synthesis::spoken;
  }
  if (converter) converter->finish(audio.output);
  return synthesis;
}

int EngineInstance::stop() {
  ++stops_;
  queued_.clear();
  playback_.stop(now_us());
  host::note_speech_stopped(static_cast<DWORD>(now_us() / 1000));
  return 1;
}

int EngineInstance::speaking() {
  deliver_due(now_us());
  return playback_.playing(now_us()) ? 1 : 0;
}

void EngineInstance::play_all_now() {
  deliver_due(UINT64_MAX);
  playback_.stop(now_us());
  host::note_speech_stopped(static_cast<DWORD>(now_us() / 1000));
}

void EngineInstance::deliver_due(uint64_t now_us) {
  ++delivering_;
  // One event at a time: a callback may stop the instance meanwhile.
  while (auto event = playback_.take_due(now_us)) {
    if (event->kind == PlaybackEvent::Kind::mark)
      notify(eci_message_index_mark, event->mark);
    else
      play(*event);
  }
  --delivering_;
}

void EngineInstance::play(const PlaybackEvent& event) {
  if (!event.transcript_text.empty()) {
    host::add_to_transcript(static_cast<DWORD>(event.start_us / 1000), event.transcript_language,
                            event.transcript_text);
    host::note_transcript_lines_queued(-1);
  }
  EciWaveform waveform{event.samples.data(), static_cast<int>(event.samples.size()),
                       static_cast<int>(event.sample_rate)};
  notify(eci_message_waveform, static_cast<long>(reinterpret_cast<intptr_t>(&waveform)));
  host::play_audio(event.sample_rate, event.samples.data(), event.samples.size());
}

void EngineInstance::notify(int message, long value) {
  if (callback_ != nullptr) callback_(this, message, value, callback_context_);
}

}  // namespace eci
