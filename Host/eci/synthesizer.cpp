// espeak-ng in synchronous mode: a synthesis runs in the caller's thread and hands its
// samples to a callback before it returns.
#include "synthesizer.h"

#include "eci/internal/engine_hooks.h"

#include "voice_files.h"

#include <outside_speech_engine.h>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <fcntl.h>
#include <unistd.h>

namespace eci {
namespace {

constexpr char spelling_pause[] = "<break time=\"250ms\"/>";

struct Espeak {
  int sample_rate = 0;  // 0 until started; negative when it cannot start
  const SampleSink* sink = nullptr;
};

Espeak& espeak() {
  static Espeak state;
  return state;
}

// espeak-ng's synchronous callback: 1 stops the synthesis.
int hand_on_samples(short* samples, int count, espeak_EVENT*) {
  Espeak& state = espeak();
  if (samples == nullptr || count <= 0 || state.sink == nullptr) return 0;
  return (*state.sink)(samples, static_cast<size_t>(count), static_cast<DWORD>(state.sample_rate))
             ? 0
             : 1;
}

int start_espeak() { return espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT); }

bool started() {
  Espeak& state = espeak();
  if (state.sample_rate == 0) {
    state.sample_rate = host::speech_engine::outside_engine_sample_rate(start_espeak);
    if (state.sample_rate <= 0) state.sample_rate = -1;
  }
  return state.sample_rate > 0;
}

// espeak-ng's voice and callback are global to the process, which another copy of the engine
// may share: both are set again for every synthesis (a tenth of a millisecond).
// The voice is loaded from its file, never looked up by name: a name is looked up in espeak-ng's
// voice list, which needs its folders listed. espeak-ng lower-cases the file name it is given
// and keeps 59 characters of it, so it is handed the open file's short, lower-case name under
// /proc/self/fd, with the variant after a "+".
bool load_voice(const std::string& file, const char* variant) {
  int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  std::string name = "/proc/self/fd/" + std::to_string(descriptor) + variant;
  bool loaded = espeak_ng_SetVoiceByFile(name.c_str()) == ENS_OK;
  close(descriptor);
  return loaded;
}

// espeak-ng has no head size; a breathy or rough voice takes its whispering or croaking
// variant, otherwise the gender chooses between the language's own (male) voice and a
// female variant.
const char* voice_variant(const VoiceValues& voice) {
  if (voice[eci_voice_breathiness] >= 60) return "+whisper";
  if (voice[eci_voice_roughness] >= 60) return "+croak";
  if (voice[eci_voice_gender] == 1) return "+f3";
  return "";
}

void set_parameters(const VoiceValues& voice) {
  espeak_SetParameter(
      espeakRATE,
      espeakRATE_MINIMUM + voice[eci_voice_speed] * (espeakRATE_MAXIMUM - espeakRATE_MINIMUM) / 250,
      0);
  espeak_SetParameter(espeakVOLUME, voice[eci_voice_volume] * 3 / 2, 0);
  espeak_SetParameter(espeakPITCH, voice[eci_voice_pitch_base], 0);
  espeak_SetParameter(espeakRANGE, voice[eci_voice_pitch_variation], 0);
}

std::string markup_escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string spelled(const std::string& text) {
  return "<say-as interpret-as=\"characters\">" + markup_escaped(text) + "</say-as>";
}

// Spelling: the text's characters by name; with pauses, each character on its own.
std::string spelling_markup(const std::string& utf8_text, bool with_pauses) {
  if (!with_pauses) return "<speak>" + spelled(utf8_text) + "</speak>";
  std::string markup = "<speak>";
  for (size_t at = 0; at < utf8_text.size();) {
    size_t end = at + 1;
    while (end < utf8_text.size() && (static_cast<unsigned char>(utf8_text[end]) & 0xC0) == 0x80)
      ++end;
    std::string character = utf8_text.substr(at, end - at);
    if (character != " ") markup += spelled(character) + spelling_pause;
    at = end;
  }
  return markup + "</speak>";
}

}  // namespace

Synthesis synthesize(const std::string& utf8_text, const SpeechSettings& settings,
                     const SampleSink& sink) {
  if (!started()) return Synthesis::failed;
  if (!load_voice(voice_file_of(*settings.language), voice_variant(settings.voice)))
    return Synthesis::voice_missing;
  set_parameters(settings.voice);
  bool spelling = settings.text_mode == 2 || settings.text_mode == 3;
  std::string text = spelling ? spelling_markup(utf8_text, settings.text_mode == 3) : utf8_text;
  unsigned int flags = espeakCHARS_UTF8 | (spelling ? espeakSSML : 0);
  Espeak& state = espeak();
  state.sink = &sink;
  espeak_SetSynthCallback(hand_on_samples);
  espeak_ERROR result =
      espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, flags, nullptr, nullptr);
  state.sink = nullptr;
  return result == EE_OK ? Synthesis::spoken : Synthesis::failed;
}

std::string synthesizer_version() {
  if (!started()) return {};
  return espeak_Info(nullptr);
}

std::string synthesizer_data_folder() {
  if (!started()) return {};
  const char* data_folder = nullptr;
  espeak_Info(&data_folder);
  return data_folder != nullptr ? data_folder : "";
}

}  // namespace eci
