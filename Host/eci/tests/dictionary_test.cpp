// Dictionaries: entries kept in key order, files written and read back tolerantly, and whole
// words replaced in what is spoken.
#include "engine_binding.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace eci_test {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

class Dictionaries : public EngineTest {
 protected:
  Entries entries(EciHandle instance, EciDictHandle dictionary) {
    Entries found;
    const char* key = nullptr;
    const char* translation = nullptr;
    for (int result = engine_.eciDictFindFirst(instance, dictionary, 0, &key, &translation);
         result == eci_dict_ok && found.size() < 100;
         result = engine_.eciDictFindNext(instance, dictionary, 0, &key, &translation))
      found.emplace_back(key, translation);
    return found;
  }
  std::string read_file(const std::string& name) {
    std::ifstream file(root_->path() / "Windows" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
};

TEST_F(Dictionaries, EntriesAreAddedReplacedFoundInKeyOrderAndRemoved) {
  EciHandle instance = make_instance();
  EciDictHandle dictionary = engine_.eciNewDict(instance);
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(entries(instance, dictionary), Entries{});

  EXPECT_EQ(engine_.eciUpdateDict(instance, dictionary, 0, "kiwi", "kee wee"), eci_dict_ok);
  EXPECT_EQ(engine_.eciUpdateDict(instance, dictionary, 0, "SQL", "sequel"), eci_dict_ok);
  EXPECT_EQ(engine_.eciUpdateDict(instance, dictionary, 0, "apple", "appel"), eci_dict_ok);
  EXPECT_EQ(engine_.eciUpdateDict(instance, dictionary, 0, "apple", "apple pie"), eci_dict_ok);
  EXPECT_EQ(entries(instance, dictionary),
            (Entries{{"SQL", "sequel"}, {"apple", "apple pie"}, {"kiwi", "kee wee"}}));

  EXPECT_EQ(engine_.eciUpdateDict(instance, dictionary, 0, "apple", nullptr), eci_dict_ok);
  EXPECT_EQ(engine_.eciUpdateDict(instance, dictionary, 0, "pear", nullptr), eci_dict_no_entry);
  EXPECT_EQ(entries(instance, dictionary), (Entries{{"SQL", "sequel"}, {"kiwi", "kee wee"}}));
}

TEST_F(Dictionaries, KeysAndTranslationsThatCannotBeKeptAreRefused) {
  EciHandle instance = make_instance();
  EciDictHandle dictionary = engine_.eciNewDict(instance);
  struct Case {
    const char* key;
    const char* translation;
  };
  for (Case c :
       {Case{"two words", "x"}, {"", "x"}, {nullptr, "x"}, {"tab", "a\tb"}, {"line", "a\nb"}}) {
    SCOPED_TRACE(c.key ? c.key : "null");
    EXPECT_EQ(engine_.eciUpdateDict(instance, dictionary, 0, c.key, c.translation),
              eci_dict_invalid);
  }
  EXPECT_EQ(engine_.eciUpdateDict(instance, dictionary, 1, "key", "x"), eci_dict_invalid)
      << "only volume 0";
  EXPECT_EQ(entries(instance, dictionary), Entries{});
}

TEST_F(Dictionaries, RemovingEachFirstEntryInTurnEmptiesTheDictionary) {
  EciHandle instance = make_instance();
  EciDictHandle dictionary = engine_.eciNewDict(instance);
  for (const char* key : {"c", "a", "b"}) engine_.eciUpdateDict(instance, dictionary, 0, key, "x");
  const char* key = nullptr;
  const char* translation = nullptr;
  int removed = 0;
  while (removed < 10 &&
         engine_.eciDictFindFirst(instance, dictionary, 0, &key, &translation) == eci_dict_ok) {
    ASSERT_EQ(engine_.eciUpdateDict(instance, dictionary, 0, key, nullptr), eci_dict_ok);
    ++removed;
  }
  EXPECT_EQ(removed, 3);
}

TEST_F(Dictionaries, SavedFileLoadsBackTheSameEntries) {
  EciHandle instance = make_instance();
  EciDictHandle saved = engine_.eciNewDict(instance);
  engine_.eciUpdateDict(instance, saved, 0, "caf\xE9", "kaffay");
  engine_.eciUpdateDict(instance, saved, 0, "GPS", "G P S");
  std::string path = device_file("dict00001.txt");
  ASSERT_EQ(engine_.eciSaveDict(instance, saved, 0, path.c_str()), eci_dict_ok);
  EXPECT_EQ(read_file("dict00001.txt"), "GPS\tG P S\r\ncaf\xE9\tkaffay\r\n");

  EciDictHandle loaded = engine_.eciNewDict(instance);
  engine_.eciUpdateDict(instance, loaded, 0, "old", "gone after loading");
  ASSERT_EQ(engine_.eciLoadDict(instance, loaded, 0, path.c_str()), eci_dict_ok);
  EXPECT_EQ(entries(instance, loaded), entries(instance, saved));
}

TEST_F(Dictionaries, FileIsReadTolerantly) {
  std::string long_key(300, 'k');
  std::string long_translation(300, 't');
  root_->write_file("Windows/odd.txt",
                    "good\tone\r\n"
                    "no tab on this line\n"
                    "\tempty key\n"
                    "two words\tx\n"
                    "two\ttabs\there\n"
                    "empty\t\n" +
                        long_key + "\tcut key\n" + "cut\t" + long_translation);
  EciHandle instance = make_instance();
  EciDictHandle dictionary = engine_.eciNewDict(instance);
  ASSERT_EQ(engine_.eciLoadDict(instance, dictionary, 0, device_file("odd.txt").c_str()),
            eci_dict_ok);
  EXPECT_EQ(entries(instance, dictionary), (Entries{{"cut", long_translation.substr(0, 255)},
                                                    {"empty", ""},
                                                    {"good", "one"},
                                                    {long_key.substr(0, 255), "cut key"}}));
}

TEST_F(Dictionaries, MissingFileLeavesTheDictionaryEmptyAndFails) {
  EciHandle instance = make_instance();
  EciDictHandle dictionary = engine_.eciNewDict(instance);
  engine_.eciUpdateDict(instance, dictionary, 0, "was", "here");
  EXPECT_EQ(engine_.eciLoadDict(instance, dictionary, 0, device_file("none.txt").c_str()),
            eci_dict_file_error);
  EXPECT_EQ(entries(instance, dictionary), Entries{});
  EXPECT_NE(engine_.eciProgStatus(instance) & eci_status_file, 0);

  EXPECT_EQ(engine_.eciSaveDict(instance, dictionary, 0, "\\No Such Folder\\dict.txt"),
            eci_dict_file_error);
}

TEST_F(Dictionaries, CurrentDictionaryReplacesWholeWordsOfItsLanguageOnly) {
  EciHandle instance = make_instance();
  EXPECT_EQ(engine_.eciGetDict(instance), nullptr);
  EciDictHandle dictionary = engine_.eciNewDict(instance);
  engine_.eciUpdateDict(instance, dictionary, 0, "world", "planet");
  ASSERT_EQ(engine_.eciSetDict(instance, dictionary), eci_dict_ok);
  EXPECT_EQ(engine_.eciGetDict(instance), dictionary);

  speak(instance, "Hello world, worldwide world.");
  auto transcript = host::take_transcript();
  ASSERT_EQ(transcript.size(), 1u);
  EXPECT_EQ(transcript[0].text, "Hello planet, worldwide planet.");

  ASSERT_GE(engine_.eciSetParam(instance, eci_param_language, 0x10001), 0);
  EXPECT_EQ(engine_.eciGetDict(instance), nullptr) << "British English has none of its own";
  speak(instance, "world");
  transcript = host::take_transcript();
  ASSERT_EQ(transcript.size(), 1u);
  EXPECT_EQ(transcript[0].text, "world");
}

TEST_F(Dictionaries, DeletedDictionaryIsNoLongerCurrentOrUsable) {
  EciHandle instance = make_instance();
  EciDictHandle dictionary = engine_.eciNewDict(instance);
  engine_.eciSetDict(instance, dictionary);
  EXPECT_EQ(engine_.eciDeleteDict(instance, dictionary), eci_dict_ok);
  EXPECT_EQ(engine_.eciGetDict(instance), nullptr);
  EXPECT_EQ(engine_.eciUpdateDict(instance, dictionary, 0, "a", "b"), eci_dict_invalid);
  EXPECT_EQ(engine_.eciDeleteDict(instance, dictionary), eci_dict_invalid);
}

}  // namespace
}  // namespace eci_test
