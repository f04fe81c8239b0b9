// The playback timeline of one engine instance: synthesised buffers and index marks in the
// order they are heard. Time is the host clock's, in microseconds; a buffer starts when the
// one before it has played, and a mark is reached when all audio before it has played.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace eci {

struct PlaybackEvent {
  enum class Kind { audio, mark } kind = Kind::audio;
  uint64_t start_us = 0;
  std::vector<int16_t> samples;  // audio
  DWORD sample_rate = 0;         // audio
  int mark = 0;                  // mark
  // The first buffer of a text carries the text as spoken, for the transcript.
  std::string transcript_text;
  std::string transcript_language;
};

class Playback {
 public:
  Playback() = default;
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;
  ~Playback() { drop_events(); }

  // Queues audio after everything queued, or at `now_us` when nothing plays.
  void add_audio(uint64_t now_us, std::vector<int16_t> samples, DWORD sample_rate,
                 std::string transcript_text = {}, std::string transcript_language = {});
  void add_mark(uint64_t now_us, int mark);
  // Takes the next event whose time has come, in order.
  std::optional<PlaybackEvent> take_due(uint64_t now_us);
  // True until the last buffer has played.
  bool playing(uint64_t now_us) const { return !events_.empty() || now_us < end_us_; }
  // When the last queued audio ends.
  uint64_t end_us() const { return end_us_; }
  // Drops everything not yet played; what is playing ends now.
  void stop(uint64_t now_us);

 private:
  uint64_t start_for_next(uint64_t now_us) const { return end_us_ > now_us ? end_us_ : now_us; }
  // Drops every queued event; the texts among them are no longer queued for the transcript.
  void drop_events();

  std::deque<PlaybackEvent> events_;
  uint64_t end_us_ = 0;  // when the last queued audio ends
};

}  // namespace eci
