// The transcript of what was spoken, kept for tests and written to the phone's output folder.
#include <host/speech_transcript.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

namespace host {
namespace {

struct Transcript {
  std::mutex lock;
  std::deque<TranscriptLine> lines;
  std::ofstream file;
  uint64_t spoken = 0;          // lines ever added
  DWORD audible_until = 0;      // tick count
  long queued = 0;              // engine texts queued and not yet added
};

Transcript& transcript() {
  static auto* kept = new Transcript;
  return *kept;
}

std::string file_line(const TranscriptLine& line) {
  char stamp[32];
  std::snprintf(stamp, sizeof(stamp), "%8lu ms  ", static_cast<unsigned long>(line.time_ms));
  return stamp + ("[" + line.language + "] ") + line.text;
}

}  // namespace

void add_to_transcript(DWORD time_ms, const std::string& language, const std::string& text) {
  Transcript& kept = transcript();
  std::lock_guard hold(kept.lock);
  TranscriptLine line{time_ms, language, text};
  if (kept.file.is_open()) kept.file << file_line(line) << std::endl;
  ++kept.spoken;
  if (kept.lines.size() == transcript_line_limit) kept.lines.pop_front();
  kept.lines.push_back(std::move(line));
}

uint64_t transcript_lines_spoken() {
  Transcript& kept = transcript();
  std::lock_guard hold(kept.lock);
  return kept.spoken;
}

void note_speech_audible_until(DWORD time_ms) {
  Transcript& kept = transcript();
  std::lock_guard hold(kept.lock);
  if (static_cast<LONG>(time_ms - kept.audible_until) > 0) kept.audible_until = time_ms;
}

void note_speech_stopped(DWORD time_ms) {
  Transcript& kept = transcript();
  std::lock_guard hold(kept.lock);
  kept.audible_until = time_ms;
}

void note_transcript_lines_queued(long change) {
  Transcript& kept = transcript();
  std::lock_guard hold(kept.lock);
  kept.queued += change;
}

void forget_queued_speech(DWORD time_ms) {
  Transcript& kept = transcript();
  std::lock_guard hold(kept.lock);
  kept.queued = 0;
  kept.audible_until = time_ms;
}

long transcript_lines_queued() {
  Transcript& kept = transcript();
  std::lock_guard hold(kept.lock);
  return kept.queued;
}

DWORD speech_audible_until() {
  Transcript& kept = transcript();
  std::lock_guard hold(kept.lock);
  return kept.audible_until;
}

std::vector<TranscriptLine> take_transcript() {
  Transcript& kept = transcript();
  std::lock_guard hold(kept.lock);
  std::vector<TranscriptLine> taken(kept.lines.begin(), kept.lines.end());
  kept.lines.clear();
  return taken;
}

bool write_transcript_to(const std::string& linux_path) {
  Transcript& kept = transcript();
  std::lock_guard hold(kept.lock);
  if (kept.file.is_open()) kept.file.close();
  kept.file.open(linux_path, std::ios::out | std::ios::trunc);
  return kept.file.is_open();
}

void stop_writing_transcript() {
  Transcript& kept = transcript();
  std::lock_guard hold(kept.lock);
  if (kept.file.is_open()) kept.file.close();
}

}  // namespace host
