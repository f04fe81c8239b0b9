#include "playback.h"

#include <host/speech_transcript.h>

namespace eci {

void Playback::add_audio(uint64_t now_us, std::vector<int16_t> samples, DWORD sample_rate,
                         std::string transcript_text, std::string transcript_language) {
  if (samples.empty() || sample_rate == 0) return;
  PlaybackEvent event;
  event.kind = PlaybackEvent::Kind::audio;
  event.start_us = start_for_next(now_us);
  end_us_ = event.start_us + samples.size() * 1000000ull / sample_rate;
  event.samples = std::move(samples);
  event.sample_rate = sample_rate;
  event.transcript_text = std::move(transcript_text);
  event.transcript_language = std::move(transcript_language);
  if (!event.transcript_text.empty()) host::note_transcript_lines_queued(1);
  events_.push_back(std::move(event));
}

void Playback::add_mark(uint64_t now_us, int mark) {
  PlaybackEvent event;
  event.kind = PlaybackEvent::Kind::mark;
  event.start_us = start_for_next(now_us);
  event.mark = mark;
  events_.push_back(std::move(event));
}

std::optional<PlaybackEvent> Playback::take_due(uint64_t now_us) {
  if (events_.empty() || events_.front().start_us > now_us) return std::nullopt;
  PlaybackEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

void Playback::stop(uint64_t now_us) {
  drop_events();
  end_us_ = now_us;
}

void Playback::drop_events() {
  long texts = 0;
  for (const PlaybackEvent& event : events_) texts += event.transcript_text.empty() ? 0 : 1;
  if (texts != 0) host::note_transcript_lines_queued(-texts);
  events_.clear();
}

}  // namespace eci
