// Sample rate conversion for 16-bit mono speech: a box average when lowering the rate (which
// also keeps most of what lies above the new rate's limit out), a linear blend when raising it.
// The positions advance by whole and remainder steps, so that no sample needs a 64-bit division
// (a library call on a 32-bit CPU); sums that fit take 32-bit arithmetic, with the same results.
#include <host/audio_output.h>

#include <algorithm>
#include <numeric>

namespace host {
namespace {

// Boxes of up to this many samples sum in 32 bits.
constexpr size_t longest_32_bit_box = 65535;

// The average of samples [first, end), truncated toward zero.
int16_t box_average(const int16_t* samples, size_t first, size_t end) {
  size_t length = end - first;
  if (length == 1) return samples[first];
  if (length <= longest_32_bit_box) {
    int32_t sum = 0;
    for (size_t k = first; k < end; ++k) sum += samples[k];
    return static_cast<int16_t>(sum / static_cast<int32_t>(length));
  }
  int64_t sum = 0;
  for (size_t k = first; k < end; ++k) sum += samples[k];
  return static_cast<int16_t>(sum / static_cast<int64_t>(length));
}

// A position in the input counted in whole samples and 1/`to` parts of one, stepped by
// from/to samples an output sample.
class InputPosition {
 public:
  InputPosition(DWORD from, DWORD to) : to_(to), whole_step_(from / to), part_step_(from % to) {}
  size_t whole() const { return whole_; }
  DWORD part() const { return static_cast<DWORD>(part_); }
  void advance() {
    whole_ += whole_step_;
    part_ += part_step_;
    if (part_ >= to_) {
      part_ -= to_;
      ++whole_;
    }
  }

 private:
  uint64_t to_;
  size_t whole_step_;
  uint64_t part_step_;
  size_t whole_ = 0;
  uint64_t part_ = 0;
};

size_t converted_count(size_t count, DWORD from, DWORD to) {
  return static_cast<size_t>(static_cast<uint64_t>(count) * to / from);
}

// A whole ratio: each output sample averages the next `ratio` input samples.
std::vector<int16_t> lower_by_whole_ratio(const int16_t* samples, size_t count, size_t ratio) {
  std::vector<int16_t> out(count / ratio);
  if (ratio == 2) {
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<int16_t>((samples[2 * i] + samples[2 * i + 1]) / 2);
    return out;
  }
  for (size_t i = 0; i < out.size(); ++i) out[i] = box_average(samples, i * ratio, (i + 1) * ratio);
  return out;
}

std::vector<int16_t> lower_rate(const int16_t* samples, size_t count, DWORD from, DWORD to) {
  if (from % to == 0) return lower_by_whole_ratio(samples, count, from / to);
  std::vector<int16_t> out(converted_count(count, from, to));
  InputPosition position(from, to);
  for (size_t i = 0; i < out.size(); ++i) {
    size_t first = position.whole();
    position.advance();
    size_t end = std::min(count, position.whole());
    if (end <= first) end = first + 1;
    out[i] = box_average(samples, first, end);
  }
  return out;
}

// The blend of a sample and the next at `part`/`to` of the way, truncated toward zero.
int16_t blend(int32_t sample, int32_t next, DWORD part, DWORD to) {
  if (to <= 65536) {
    auto parts = static_cast<int32_t>(to), taken = static_cast<int32_t>(part);
    return static_cast<int16_t>((sample * (parts - taken) + next * taken) / parts);
  }
  auto parts = static_cast<int64_t>(to), taken = static_cast<int64_t>(part);
  return static_cast<int16_t>((sample * (parts - taken) + next * taken) / parts);
}

std::vector<int16_t> raise_rate(const int16_t* samples, size_t count, DWORD from, DWORD to) {
  std::vector<int16_t> out(converted_count(count, from, to));
  InputPosition position(from, to);
  for (size_t i = 0; i < out.size(); ++i, position.advance()) {
    size_t k = position.whole();
    int32_t next = k + 1 < count ? samples[k + 1] : samples[k];
    out[i] = blend(samples[k], next, position.part(), to);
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

PieceRateConverter::PieceRateConverter(DWORD from_rate, DWORD to_rate)
    : from_rate_(from_rate), to_rate_(to_rate), period_(0) {
  if (from_rate != 0 && to_rate != 0 && from_rate >= to_rate)
    period_ = from_rate / std::gcd(from_rate, to_rate);
}

void PieceRateConverter::add(const int16_t* samples, size_t count, std::vector<int16_t>& out) {
  waiting_.insert(waiting_.end(), samples, samples + count);
  if (period_ != 0) convert(waiting_.size() - waiting_.size() % period_, out);
}

void PieceRateConverter::finish(std::vector<int16_t>& out) { convert(waiting_.size(), out); }

void PieceRateConverter::convert(size_t count, std::vector<int16_t>& out) {
  if (count == 0) return;
  std::vector<int16_t> converted =
      convert_sample_rate(waiting_.data(), count, from_rate_, to_rate_);
  out.insert(out.end(), converted.begin(), converted.end());
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace host
