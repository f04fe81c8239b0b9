// One engine instance: its settings and voices, the texts and marks queued for synthesis, its
// playback timeline, its dictionaries and the last failure. Every call comes with the engine
// lock held; reports to the callback are made from the instance's own calls (synthesize,
// speaking, stop), so that they follow the host clock deterministically.
#pragma once

#include "dictionary.h"
#include "playback.h"
#include "synthesizer.h"
#include "voices.h"

#include <outside_speech_engine.h>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eci {

class EngineInstance {
 public:
  explicit EngineInstance(int number);

  int number() const { return number_; }
  bool delivering() const { return delivering_ > 0; }

  int status() const { return status_; }
  const std::string& error_message() const { return error_message_; }
  void clear_errors();
  // Notes a failure for eciProgStatus and eciErrorMessage.
  void fail(int status, const std::string& message);

  int get_param(int parameter);
  int set_param(int parameter, int value);
  int copy_voice(int from, int to);
  int get_voice_param(int voice, int parameter);
  int set_voice_param(int voice, int parameter, int value);

  int add_text(const char* text);
  int insert_index(int mark);
  int synthesize();
  int stop();
  int speaking();
  void register_callback(EciCallback callback, void* context);
  // Plays everything queued at once (for eciSpeakText, which does not wait for the clock).
  void play_all_now();

  EciDictHandle new_dictionary();
  EciDictHandle current_dictionary();
  int set_current_dictionary(EciDictHandle handle);
  int delete_dictionary(EciDictHandle handle);
  // This instance's dictionary behind a handle, or null.
  Dictionary* find_dictionary(EciDictHandle handle);
  int dictionary_number(EciDictHandle handle) const;

 private:
  struct Queued {
    bool is_mark;
    int mark;
    std::u16string text;  // as read in its language's code page, annotations read
    SpeechSettings settings;
  };
  struct OwnedDictionary {
    int number;
    std::unique_ptr<Dictionary> dictionary;
  };

  struct Setting;
  static const Setting* find_setting(int parameter);
  DWORD output_rate() const { return sample_rate_setting_ == 0 ? 8000 : 11025; }
  SpeechSettings current_settings() const;
  // The audio of one text on its way to the playback timeline.
  struct TextAudio {
    uint64_t start_us;
    std::string transcript_text;  // carried by the first buffer
    std::string transcript_language;
    bool has_first_buffer = false;
    std::vector<int16_t> output;  // samples at the output rate not yet in a buffer
  };
  bool speak_text(uint64_t now_us, std::u16string wide, const SpeechSettings& settings);
  Synthesis render(const std::string& spoken_utf8, size_t characters,
                   const SpeechSettings& settings, TextAudio& audio);
  void queue_buffers(TextAudio& audio, bool text_ended);
  void deliver_due(uint64_t now_us);
  void play(const PlaybackEvent& event);
  void notify(int message, long value);

  int number_;
  int status_ = 0;
  std::string error_message_;

  int synth_mode_ = 0;
  int text_mode_ = 0;
  int input_type_ = 0;
  int sample_rate_setting_ = 1;
  int language_;
  std::array<VoiceValues, eci_voice_builtin_count + 1> voices_;  // 0 current, 1..8 built in

  std::deque<Queued> queued_;
  Playback playback_;
  EciCallback callback_ = nullptr;
  void* callback_context_ = nullptr;
  int delivering_ = 0;
  int stops_ = 0;  // eciStop calls so far: a synthesis ends when one comes from a report

  std::vector<OwnedDictionary> dictionaries_;
  std::map<int, Dictionary*> current_dictionaries_;  // by language code
  int next_dictionary_number_ = 1;
};

}  // namespace eci
