// The writers' own rules: which follow the recording switch, how an over-long string or palette
// is cut to one node, and how font names are cut and padded.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "record_reader.h"
#include "record_writers.h"

namespace {

struct SwitchCase {
  const char* name;
  std::function<bool(RecordChain&)> write;
  bool forced;
};

TEST(RecordWriters, OnlyTextAndPaletteAreWrittenWhileRecordingIsOff) {
  const int16_t advance = 4;
  const uint32_t entry = 0x1F;
  const SwitchCase cases[] = {
      {"surface", [](RecordChain& c) { return append_surface(c, SurfaceFields{}); }, false},
      {"delete", [](RecordChain& c) { return append_delete(c, 1); }, false},
      {"blit", [](RecordChain& c) { return append_blit(c, BlitFields{}); }, false},
      {"fill", [](RecordChain& c) { return append_fill(c, FillFields{}); }, false},
      {"checksum", [](RecordChain& c) { return append_checksum(c, ChecksumFields{}); }, false},
      {"font family",
       [](RecordChain& c) { return append_font_family(c, FontFields{}, u"", u"Tahoma"); }, false},
      {"text",
       [&](RecordChain& c) { return append_text(c, TextFields{}, u"x", &advance, 1); }, true},
      {"palette", [&](RecordChain& c) { return append_palette(c, &entry, 1); }, true},
  };
  for (const SwitchCase& row : cases) {
    SCOPED_TRACE(row.name);
    RecordChain chain;
    chain.reset();
    chain.set_recording(false);
    EXPECT_EQ(row.write(chain), row.forced);
    EXPECT_EQ(chain.has_waiting_records(), row.forced);
  }
}

TEST(RecordWriters, OverLongStringIsCutAlikeInAdvancesAndStringAndFitsOneNode) {
  RecordChain chain;
  chain.reset();
  ASSERT_TRUE(append_fill(chain, FillFields{}));
  const size_t long_count = 40000;
  std::u16string string(long_count, u'w');
  for (size_t i = 0; i < long_count; ++i) string[i] = static_cast<char16_t>(u'a' + i % 26);
  std::vector<int16_t> advances(long_count, 7);
  ASSERT_TRUE(append_text(chain, TextFields{}, string.data(), advances.data(), long_count));

  Fetched first = fetch_once(chain);
  EXPECT_EQ(first.count, 1u) << "the fill keeps its node";
  EXPECT_EQ(first.more, 1u);
  Fetched text = fetch_once(chain);
  ASSERT_EQ(text.records.size(), 3u);
  const size_t kept = longest_text_in_a_node();
  EXPECT_EQ(kept, (RecordChain::node_capacity - 52) / 4);
  EXPECT_EQ(word_at(text.records[0], 4), kept);
  EXPECT_EQ(word_at(text.records[1], 4), kept);
  EXPECT_EQ(text.records[0].bytes.size(), 6 + 2 * kept);
  EXPECT_EQ(text.records[1].bytes.size(), 6 + 2 * kept);
  EXPECT_EQ(word_at(text.records[1], 6 + 2 * (kept - 1)), string[kept - 1]);
  EXPECT_LE(text.bytes, RecordChain::node_capacity);
  EXPECT_EQ(text.records[2].type, OSM_MSG_TEXT);
}

TEST(RecordWriters, TextWithoutItsStringIsRefused) {
  RecordChain chain;
  chain.reset();
  const int16_t advance = 3;
  EXPECT_FALSE(append_text(chain, TextFields{}, nullptr, &advance, 1));
  EXPECT_FALSE(append_text(chain, TextFields{}, u"a", nullptr, 1));
  EXPECT_FALSE(chain.has_waiting_records());
  EXPECT_TRUE(append_text(chain, TextFields{}, nullptr, nullptr, 0)) << "an empty string";
}

TEST(RecordWriters, FontNamesAreCutOrPaddedToThirtyOneUnits) {
  RecordChain chain;
  chain.reset();
  const std::u16string long_name = u"An extraordinarily long font family name";
  ASSERT_TRUE(append_font_family(chain, FontFields{}, nullptr, long_name.c_str()));
  Fetched fetched = fetch_once(chain);
  ASSERT_EQ(fetched.records.size(), 3u);
  const FetchedRecord& style = fetched.records[0];
  const FetchedRecord& face = fetched.records[1];
  EXPECT_EQ(word_at(style, 4), 31);
  EXPECT_EQ(word_at(face, 4), 31);
  for (size_t i = 0; i < 31; ++i) {
    EXPECT_EQ(word_at(style, 6 + 2 * i), 0) << "a missing style name is all zeros";
    EXPECT_EQ(word_at(face, 6 + 2 * i), long_name[i]);
  }
  EXPECT_EQ(fetched.records[2].bytes.at(17), 1);
}

TEST(RecordWriters, PaletteIsCutToWhatOneNodeHolds) {
  RecordChain chain;
  chain.reset();
  std::vector<uint32_t> entries(40000, 0x00ABCDEF);
  ASSERT_TRUE(append_palette(chain, entries.data(), entries.size()));
  Fetched fetched = fetch_once(chain);
  ASSERT_EQ(fetched.records.size(), 1u);
  EXPECT_EQ(word_at(fetched.records[0], 4), largest_palette_in_a_node());
  EXPECT_EQ(largest_palette_in_a_node(), (RecordChain::node_capacity - 8) / 4);
  EXPECT_LE(fetched.bytes, RecordChain::node_capacity);
}

}  // namespace
