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

// Little-endian bytes of a 16-bit and a 32-bit value, for records written out by hand.
void put16(std::vector<uint8_t>& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}
void put32(std::vector<uint8_t>& bytes, uint32_t value) {
  put16(bytes, static_cast<uint16_t>(value));
  put16(bytes, static_cast<uint16_t>(value >> 16));
}

// The three records of a text, every byte, written into a node that held other bytes before
// (a node handed out whole is written again without being cleared).
TEST(RecordWriters, TextRecordsAreWrittenWholeOverAnEarlierNodesBytes) {
  RecordChain chain;
  chain.reset();
  std::vector<uint32_t> earlier(64, 0xA5A5A5A5u);
  ASSERT_TRUE(append_palette(chain, earlier.data(), earlier.size()));
  fetch_once(chain);
  const TextFields fields{0x10001, 3, 4, 5, 6, 7, 0x8009, 10, 11, 12, 13, 14, 0xFF00F800,
                          0x00112233};
  const int16_t advances[] = {5, 9};
  ASSERT_TRUE(append_text(chain, fields, u"ab", advances, 2));
  Fetched fetched = fetch_once(chain);
  ASSERT_EQ(fetched.records.size(), 3u);

  std::vector<uint8_t> advances_record, string_record, text_record;
  for (uint16_t word : {uint16_t{OSM_MSG_ADVANCES}, uint16_t{6}, uint16_t{2}, uint16_t{5},
                        uint16_t{9}})
    put16(advances_record, word);
  for (uint16_t word : {uint16_t{OSM_MSG_STRING}, uint16_t{6}, uint16_t{2}, uint16_t{u'a'},
                        uint16_t{u'b'}})
    put16(string_record, word);
  put16(text_record, OSM_MSG_TEXT);
  put16(text_record, sizeof(OSM_TEXT_MSG));
  put32(text_record, 0x10001);
  for (uint16_t word : {3, 4, 5, 6, 7, 0x8009, 10, 11, 12, 13, 14}) put16(text_record, word);
  put32(text_record, 0xFF00F800);
  put32(text_record, 0x00112233);
  text_record.resize(sizeof(OSM_TEXT_MSG), 0);  // reserved bytes: zero
  EXPECT_EQ(fetched.records[0].bytes, advances_record);
  EXPECT_EQ(fetched.records[1].bytes, string_record);
  EXPECT_EQ(fetched.records[2].bytes, text_record);
}

TEST(RecordWriters, NoRoomForATextWhereTheChainCannotGrow) {
  RecordChain chain;
  chain.set_data_allocator([](size_t) -> void* { return nullptr; }, [](void*) {});
  {
    TextRecordsRoom room(chain, 4);
    EXPECT_EQ(room.advances(), nullptr);
    EXPECT_EQ(room.string(), nullptr);
    EXPECT_EQ(room.text(), nullptr);
  }
  const int16_t advance = 3;
  EXPECT_FALSE(append_text(chain, TextFields{}, u"a", &advance, 1));
  EXPECT_FALSE(chain.has_waiting_records());
  EXPECT_FALSE(append_text(chain, TextFields{}, nullptr, nullptr, 0)) << "not even an empty one";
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
