// The audio output keeps the buffers played in order, writes a WAV file that is whole after
// every buffer, and converts sample rates.
#include <host/audio_output.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

uint32_t u32_at(const std::string& bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

int16_t sample_at(const std::string& bytes, size_t index) {
  int16_t value;
  std::memcpy(&value, bytes.data() + 44 + index * 2, 2);
  return value;
}

class AudioOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    host::keep_played_audio(true);
    host::take_audio_output();
  }
  void TearDown() override {
    host::keep_played_audio(false);
    host::stop_writing_audio_output();
    std::filesystem::remove(path_);
  }
  std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                ("audio_output_" + std::to_string(getpid()) + ".wav");
};

TEST_F(AudioOutput, KeepsTheBuffersInTheOrderPlayed) {
  const int16_t first[] = {1, 2, 3};
  const int16_t second[] = {-4, -5};
  host::play_audio(11025, first, 3);
  host::play_audio(8000, second, 2);

  auto played = host::take_audio_output();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].sample_rate, 11025u);
  EXPECT_EQ(played[0].samples, (std::vector<int16_t>{1, 2, 3}));
  EXPECT_EQ(played[0].process_id, GetCurrentProcessId());
  EXPECT_EQ(played[1].sample_rate, 8000u);
  EXPECT_EQ(played[1].samples, (std::vector<int16_t>{-4, -5}));
  EXPECT_TRUE(host::take_audio_output().empty()) << "taking the output empties it";
}

TEST_F(AudioOutput, KeepsNothingUnlessATestAsksAndStillWritesTheWavFile) {
  const int16_t samples[] = {1, 2, 3};
  host::play_audio(11025, samples, 3);
  host::keep_played_audio(false);
  ASSERT_TRUE(host::write_audio_output_to(path_.string()));
  host::play_audio(11025, samples, 3);
  EXPECT_TRUE(host::take_audio_output().empty()) << "switching off drops what was kept";
  EXPECT_EQ(u32_at(read_bytes(path_), 40), 6u) << "the WAV file has the buffer";
  host::keep_played_audio(true);
  host::play_audio(11025, samples, 2);
  auto played = host::take_audio_output();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].samples, (std::vector<int16_t>{1, 2}));
}

TEST_F(AudioOutput, KeepsOnlyTheMostRecentSamples) {
  std::vector<int16_t> block(host::audio_output_sample_limit / 2, 7);
  for (int i = 0; i < 3; ++i) host::play_audio(8000, block.data(), block.size());
  auto played = host::take_audio_output();
  EXPECT_EQ(played.size(), 2u);
}

TEST_F(AudioOutput, WavFileHoldsEveryBufferAndIsWholeAfterEach) {
  ASSERT_TRUE(host::write_audio_output_to(path_.string()));
  std::string bytes = read_bytes(path_);
  ASSERT_EQ(bytes.size(), 44u) << "a valid file without samples";
  EXPECT_EQ(u32_at(bytes, 40), 0u);
  const int16_t first[] = {100, -100, 200};
  host::play_audio(11025, first, 3);
  bytes = read_bytes(path_);
  ASSERT_EQ(bytes.size(), 44u + 6u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u32_at(bytes, 4), 36u + 6u);
  EXPECT_EQ(u32_at(bytes, 24), 11025u) << "the rate of the first buffer";
  EXPECT_EQ(u32_at(bytes, 40), 6u);

  const int16_t second[] = {-32768, 32767};
  host::play_audio(11025, second, 2);
  host::stop_writing_audio_output();
  bytes = read_bytes(path_);
  ASSERT_EQ(bytes.size(), 44u + 10u);
  EXPECT_EQ(u32_at(bytes, 40), 10u);
  EXPECT_EQ(sample_at(bytes, 0), 100);
  EXPECT_EQ(sample_at(bytes, 1), -100);
  EXPECT_EQ(sample_at(bytes, 3), -32768);
  EXPECT_EQ(sample_at(bytes, 4), 32767);
}

TEST_F(AudioOutput, WavFileConvertsALaterBufferToItsRate) {
  ASSERT_TRUE(host::write_audio_output_to(path_.string()));
  const int16_t first[] = {1};
  const int16_t doubled[] = {10, 20, 30, 40};
  host::play_audio(8000, first, 1);
  EXPECT_EQ(u32_at(read_bytes(path_), 24), 8000u) << "the first buffer sets the rate";
  host::play_audio(16000, doubled, 4);
  host::stop_writing_audio_output();
  std::string bytes = read_bytes(path_);
  ASSERT_EQ(u32_at(bytes, 40), 6u) << "one sample, then two at half the rate";
  EXPECT_EQ(sample_at(bytes, 1), 15);
  EXPECT_EQ(sample_at(bytes, 2), 35);
}

TEST_F(AudioOutput, WavFileInAMissingFolderIsRefused) {
  EXPECT_FALSE(host::write_audio_output_to((path_ / "no" / "such.wav").string()));
}

TEST(SampleRateConversion, KeepsLengthInProportionAndAveragesWhenLowering) {
  struct Case {
    DWORD from, to;
    std::vector<int16_t> in, out;
  };
  const Case cases[] = {
      {22050, 11025, {10, 20, 30, 50, -8, -4}, {15, 40, -6}},
      {8000, 16000, {0, 100}, {0, 50, 100, 100}},
      {11025, 11025, {5, 6}, {5, 6}},
      {22050, 8000, std::vector<int16_t>(2205, 9), std::vector<int16_t>(800, 9)},
      {8000, 11025, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    EXPECT_EQ(host::convert_sample_rate(c.in.data(), c.in.size(), c.from, c.to), c.out);
  }
}

// The conversion as plain arithmetic, every position computed afresh with 64-bit divisions:
// the stepped conversion must give the same samples.
std::vector<int16_t> convert_by_division(const std::vector<int16_t>& in, uint64_t from,
                                         uint64_t to) {
  size_t count = in.size();
  std::vector<int16_t> out(count * to / from);
  for (size_t i = 0; i < out.size(); ++i) {
    if (from > to) {
      size_t first = i * from / to;
      size_t end = std::min<size_t>(count, (i + 1) * from / to);
      if (end <= first) end = first + 1;
      int64_t sum = 0;
      for (size_t k = first; k < end; ++k) sum += in[k];
      out[i] = static_cast<int16_t>(sum / static_cast<int64_t>(end - first));
    } else {
      size_t k = i * from / to;
      int64_t fraction = static_cast<int64_t>(i * from % to);
      int64_t next = k + 1 < count ? in[k + 1] : in[k];
      out[i] = static_cast<int16_t>(
          (in[k] * (static_cast<int64_t>(to) - fraction) + next * fraction) /
          static_cast<int64_t>(to));
    }
  }
  return out;
}

// Speech-like samples over the whole range, extremes included, with odd and even sums.
std::vector<int16_t> test_signal(size_t count) {
  std::vector<int16_t> samples(count);
  uint32_t state = 12345;
  for (size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    samples[i] = static_cast<int16_t>(state >> 16);
  }
  for (size_t i = 0; i + 1 < count && i < 8; i += 2)
    samples[i] = samples[i + 1] = i % 4 ? 32767 : -32768;
  return samples;
}

TEST(SampleRateConversion, GivesTheSamplesOfPlainDivisionOnTheEnginesRatesAndOthers) {
  const DWORD rates[][2] = {{22050, 11025}, {22050, 8000}, {22050, 16000}, {44100, 11025},
                            {16000, 8000},  {11025, 8000}, {8000, 11025}, {11025, 22050},
                            {8000, 22050},  {8000, 16000}, {22050, 44100}, {96000, 8000},
                            {8000, 96000},  {48000, 1000}, {1000, 3001}};
  for (size_t count : {1u, 2u, 3u, 2205u, 22051u}) {
    std::vector<int16_t> in = test_signal(count);
    for (const auto& rate : rates) {
      SCOPED_TRACE(std::to_string(rate[0]) + " to " + std::to_string(rate[1]) + ", " +
                   std::to_string(count) + " samples");
      EXPECT_EQ(host::convert_sample_rate(in.data(), in.size(), rate[0], rate[1]),
                convert_by_division(in, rate[0], rate[1]));
    }
  }
}

TEST(SampleRateConversion, PiecesGiveTheSamplesOfTheWholeRun) {
  const DWORD rates[][2] = {{22050, 11025}, {22050, 8000}, {11025, 8000}, {11025, 11025},
                            {8000, 11025},  {11025, 22050}};
  std::vector<int16_t> in = test_signal(9000);
  for (const auto& rate : rates) {
    for (size_t piece : {1u, 7u, 441u, 512u, 4000u}) {
      SCOPED_TRACE(std::to_string(rate[0]) + " to " + std::to_string(rate[1]) + ", pieces of " +
                   std::to_string(piece));
      host::PieceRateConverter converter(rate[0], rate[1]);
      std::vector<int16_t> out;
      size_t given_before_end = 0;
      for (size_t at = 0; at < in.size(); at += piece) {
        converter.add(in.data() + at, std::min(piece, in.size() - at), out);
        if (at + piece < in.size()) given_before_end = out.size();
      }
      converter.finish(out);
      EXPECT_EQ(out, host::convert_sample_rate(in.data(), in.size(), rate[0], rate[1]));
      if (rate[0] >= rate[1] && piece >= 441) {
        EXPECT_GT(given_before_end, out.size() / 2) << "lowering gives samples as they come";
      }
    }
  }
}

}  // namespace
