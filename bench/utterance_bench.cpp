// The first link of the chain from a situation to speech: an utterance built from one model
// line of 200 characters, every character looked up in a character table and given its
// reading kind under a text record. Reports speech items made per second.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "char_table_writer.h"
#include "char_tables.h"
#include "testing/device_root_fixture.h"
#include "utterance.h"

namespace {

constexpr int LINE_LENGTH = 200;

std::vector<CharTableSourceEntry> letter_table() {
  std::vector<CharTableSourceEntry> entries;
  for (char16_t letter = u'a'; letter <= u'z'; ++letter)
    entries.push_back({letter, 2, 2, std::u16string(u"small ") + letter, u"letter"});
  for (char16_t digit = u'0'; digit <= u'9'; ++digit)
    entries.push_back({digit, 0, 3, std::u16string(u"digit ") + digit, u"number"});
  entries.push_back({u' ', 0, 10, u"space", u"blank"});
  entries.push_back({u',', 0, 5, u"comma", u"comma"});
  return entries;
}

// A model line of words, digits and punctuation.
std::vector<MCHAR> model_line() {
  const char16_t* text = u"the quick brown fox, 1234 jumps over the lazy dog ";
  std::vector<MCHAR> line;
  for (int index = 0; index < LINE_LENGTH; ++index) {
    MCHAR character = default_mchar;
    character.code = character.displayed_code = text[index % 50];
    line.push_back(character);
  }
  return line;
}

void BM_UtteranceFromModelLine(benchmark::State& state) {
  host::testing::TemporaryDeviceRoot root{"utterance_bench"};
  std::vector<BYTE> table = make_char_table(letter_table());
  root.write_file("Lang/Chr00044.udt", std::string(table.begin(), table.end()));
  LevelTable levels_table;
  StyleTable styles;
  CharTableSet tables(u"\\Lang", choose_reading_kind);
  reader_level_table = &levels_table;
  reader_style_table = &styles;
  reader_char_tables = &tables;
  const std::vector<MCHAR> line = model_line();
  levels text = default_style_levels[STYLE_TEXT];
  int64_t items = 0;
  for (auto _ : state) {
    UString utterance;
    for (const MCHAR& character : line) utterance.add_mchar(&character, &text, 0, 0, 44);
    utterance.flush();
    for (DWORD index = 0; ItemBlock* block = utterance.block(index); ++index) items += block->count;
  }
  state.SetItemsProcessed(items);
  reader_level_table = nullptr;
  reader_style_table = nullptr;
  reader_char_tables = nullptr;
}
BENCHMARK(BM_UtteranceFromModelLine);

}  // namespace

BENCHMARK_MAIN();
