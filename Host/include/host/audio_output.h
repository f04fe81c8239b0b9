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

// Plays a buffer: keeps it for take_audio_output and writes it to the WAV file when one is
// open.
void play_audio(DWORD sample_rate, const int16_t* samples, size_t count);
// Bench hook: a function told of every buffer played (its sample count), on the playing thread
// before the buffer is kept; null removes it.
using PlayedAudioObserver = void (*)(size_t count);
void observe_played_audio(PlayedAudioObserver observer);

// The buffers played since the last call, oldest first; the output is emptied.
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

}  // namespace host
