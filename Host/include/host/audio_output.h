// The simulated phone's audio output: what the speech engine plays. Tests read back the
// buffers played; the simulated phone also writes them to a WAV file in its output folder.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct AudioBuffer {
  DWORD sample_rate;             // samples a second
  std::vector<int16_t> samples;  // 16-bit mono
  DWORD process_id;              // the simulated process that played it
};

// The most samples kept for take_audio_output; the oldest buffers go first.
constexpr size_t audio_output_sample_limit = 1 << 22;

// Plays a buffer: keeps it for take_audio_output while a test asks for that, and writes it
// to the WAV file when one is open.
void play_audio(DWORD sample_rate, const int16_t* samples, size_t count);
// Bench hook: a function told of every buffer played (its sample count), on the playing thread
// before the buffer is kept; null removes it.
using PlayedAudioObserver = void (*)(size_t count);
void observe_played_audio(PlayedAudioObserver observer);

// Test switch: from now on keep (true) or do not keep (false, as on the phone, whose run
// would otherwise hold all its speech) the buffers played for take_audio_output. Switching
// off drops what is kept.
void keep_played_audio(bool keep);
// The buffers played and kept since the last call, oldest first; the output is emptied.
std::vector<AudioBuffer> take_audio_output();

// Writes every later buffer to a 16-bit mono WAV file at a Linux path, which is valid after
// every buffer (without any, an empty one at 11025 Hz). The file takes the rate of the first
// buffer; later buffers of another rate are converted to it. Returns false when the file
// cannot be made.
bool write_audio_output_to(const std::string& linux_path);
// Closes the WAV file.
void stop_writing_audio_output();

// Converts samples from one rate to another: each output sample is the mean of the input
// samples it covers when lowering the rate, a linear blend of its neighbours when raising it.
std::vector<int16_t> convert_sample_rate(const int16_t* samples, size_t count, DWORD from_rate,
                                         DWORD to_rate);

// Converts a run of samples handed over in pieces, giving the same samples as
// convert_sample_rate on the whole run: when lowering the rate, each piece's whole periods of
// the two rates are converted at once; when raising it, the last sample of a piece blends with
// the next piece's first, so everything waits for the end of the run.
class PieceRateConverter {
 public:
  PieceRateConverter(DWORD from_rate, DWORD to_rate);
  // Appends to `out` the converted samples that no later piece changes.
  void add(const int16_t* samples, size_t count, std::vector<int16_t>& out);
  // Appends the rest, at the end of the run.
  void finish(std::vector<int16_t>& out);

 private:
  void convert(size_t count, std::vector<int16_t>& out);

  DWORD from_rate_;
  DWORD to_rate_;
  size_t period_;  // input samples converted together; 0 when the run converts at its end
  std::vector<int16_t> waiting_;
};

}  // namespace host
