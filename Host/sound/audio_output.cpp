// The audio output: buffers kept for tests that ask for them, and the WAV file of the
// simulated phone.
#include <host/audio_output.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <fstream>
#include <mutex>

namespace host {
namespace {

constexpr uint32_t wave_header_size = 44;

void put_u16(char* at, uint16_t value) {
  at[0] = static_cast<char>(value & 0xFF);
  at[1] = static_cast<char>(value >> 8);
}

void put_u32(char* at, uint32_t value) {
  put_u16(at, static_cast<uint16_t>(value & 0xFFFF));
  put_u16(at + 2, static_cast<uint16_t>(value >> 16));
}

// A 16-bit mono PCM header for `data_bytes` bytes of samples.
void make_wave_header(char* header, DWORD sample_rate, uint32_t data_bytes) {
  std::copy_n("RIFF", 4, header);
  put_u32(header + 4, 36 + data_bytes);
  std::copy_n("WAVEfmt ", 8, header + 8);
  put_u32(header + 16, 16);
  put_u16(header + 20, 1);  // PCM
  put_u16(header + 22, 1);  // mono
  put_u32(header + 24, sample_rate);
  put_u32(header + 28, sample_rate * 2);
  put_u16(header + 32, 2);
  put_u16(header + 34, 16);
  std::copy_n("data", 4, header + 36);
  put_u32(header + 40, data_bytes);
}

// The WAV file: samples are appended and the header rewritten, so that the file is whole
// after every buffer.
class WaveFile {
 public:
  bool open(const std::string& path) {
    close();
    file_.open(path, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    data_bytes_ = 0;
    sample_rate_ = 0;
    if (!file_.is_open()) return false;
    write_header(empty_file_rate);
    return true;
  }
  void close() {
    if (file_.is_open()) file_.close();
  }
  void append(DWORD sample_rate, const int16_t* samples, size_t count) {
    if (!file_.is_open()) return;
    if (sample_rate_ == 0) sample_rate_ = sample_rate;
    std::vector<int16_t> converted;
    if (sample_rate != sample_rate_) {
      converted = convert_sample_rate(samples, count, sample_rate, sample_rate_);
      samples = converted.data();
      count = converted.size();
    }
    std::string bytes(count * 2, '\0');
    for (size_t i = 0; i < count; ++i) put_u16(&bytes[i * 2], static_cast<uint16_t>(samples[i]));
    file_.seekp(wave_header_size + data_bytes_);
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    data_bytes_ += static_cast<uint32_t>(bytes.size());
    write_header(sample_rate_);
  }

 private:
  // A file without speech is still a valid WAV file, at the speech engine's usual rate.
  static constexpr DWORD empty_file_rate = 11025;

  void write_header(DWORD sample_rate) {
    char header[wave_header_size];
    make_wave_header(header, sample_rate, data_bytes_);
    file_.seekp(0);
    file_.write(header, wave_header_size);
    file_.flush();
  }

  std::fstream file_;
  uint32_t data_bytes_ = 0;
  DWORD sample_rate_ = 0;
};

struct AudioOutput {
  std::mutex lock;
  bool keeping = false;
  std::deque<AudioBuffer> buffers;
  size_t kept_samples = 0;
  WaveFile wave_file;
};

AudioOutput& output() {
  static auto* audio = new AudioOutput;
  return *audio;
}

// Lock held.
void keep_buffer(AudioOutput& audio, AudioBuffer buffer) {
  audio.kept_samples += buffer.samples.size();
  audio.buffers.push_back(std::move(buffer));
  while (audio.kept_samples > audio_output_sample_limit && audio.buffers.size() > 1) {
    audio.kept_samples -= audio.buffers.front().samples.size();
    audio.buffers.pop_front();
  }
}

std::atomic<PlayedAudioObserver> played_audio_observer{nullptr};

}  // namespace

void observe_played_audio(PlayedAudioObserver observer) { played_audio_observer.store(observer); }

void play_audio(DWORD sample_rate, const int16_t* samples, size_t count) {
  if (count == 0 || sample_rate == 0) return;
  if (PlayedAudioObserver observer = played_audio_observer.load(std::memory_order_relaxed)) observer(count);
  AudioOutput& audio = output();
  std::lock_guard hold(audio.lock);
  audio.wave_file.append(sample_rate, samples, count);
  if (audio.keeping)
    keep_buffer(audio, {sample_rate, std::vector<int16_t>(samples, samples + count),
                        GetCurrentProcessId()});
}

void keep_played_audio(bool keep) {
  AudioOutput& audio = output();
  std::lock_guard hold(audio.lock);
  audio.keeping = keep;
  if (keep) return;
  audio.buffers.clear();
  audio.kept_samples = 0;
}

std::vector<AudioBuffer> take_audio_output() {
  AudioOutput& audio = output();
  std::lock_guard hold(audio.lock);
  std::vector<AudioBuffer> taken(std::make_move_iterator(audio.buffers.begin()),
                                 std::make_move_iterator(audio.buffers.end()));
  audio.buffers.clear();
  audio.kept_samples = 0;
  return taken;
}

bool write_audio_output_to(const std::string& linux_path) {
  AudioOutput& audio = output();
  std::lock_guard hold(audio.lock);
  return audio.wave_file.open(linux_path);
}

void stop_writing_audio_output() {
  AudioOutput& audio = output();
  std::lock_guard hold(audio.lock);
  audio.wave_file.close();
}

}  // namespace host
