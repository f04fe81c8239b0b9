// Sample rate conversion for 16-bit mono speech: a box average when lowering the rate (which
// also keeps most of what lies above the new rate's limit out), a linear blend when raising it.
#include <host/audio_output.h>

#include <algorithm>

namespace host {
namespace {

std::vector<int16_t> lower_rate(const int16_t* samples, size_t count, DWORD from, DWORD to) {
  size_t out_count = static_cast<size_t>(static_cast<uint64_t>(count) * to / from);
  std::vector<int16_t> out(out_count);
  for (size_t i = 0; i < out_count; ++i) {
    size_t first = static_cast<size_t>(static_cast<uint64_t>(i) * from / to);
    size_t end = std::min(count, static_cast<size_t>(static_cast<uint64_t>(i + 1) * from / to));
    if (end <= first) end = first + 1;
    int64_t sum = 0;
    for (size_t k = first; k < end; ++k) sum += samples[k];
    out[i] = static_cast<int16_t>(sum / static_cast<int64_t>(end - first));
  }
  return out;
}

std::vector<int16_t> raise_rate(const int16_t* samples, size_t count, DWORD from, DWORD to) {
  size_t out_count = static_cast<size_t>(static_cast<uint64_t>(count) * to / from);
  std::vector<int16_t> out(out_count);
  for (size_t i = 0; i < out_count; ++i) {
    uint64_t position = static_cast<uint64_t>(i) * from;  // in units of 1/to input samples
    size_t k = static_cast<size_t>(position / to);
    int64_t fraction = static_cast<int64_t>(position % to);
    int64_t next = k + 1 < count ? samples[k + 1] : samples[k];
    out[i] = static_cast<int16_t>(
        (samples[k] * (static_cast<int64_t>(to) - fraction) + next * fraction) /
        static_cast<int64_t>(to));
  }
  return out;
}

}  // namespace

std::vector<int16_t> convert_sample_rate(const int16_t* samples, size_t count, DWORD from_rate,
                                         DWORD to_rate) {
  if (count == 0 || from_rate == 0 || to_rate == 0) return {};
  if (from_rate == to_rate) return std::vector<int16_t>(samples, samples + count);
  return from_rate > to_rate ? lower_rate(samples, count, from_rate, to_rate)
                             : raise_rate(samples, count, from_rate, to_rate);
}

}  // namespace host
