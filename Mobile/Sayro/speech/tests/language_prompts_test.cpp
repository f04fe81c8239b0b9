// Language prompts: loading a language's prompt file, the names of languages from the
// language name prompts, and the word-matching score of two names.
#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <string>

#include "heap_strings.h"
#include "language_prompts.h"
#include "qvl_pro_s.h"

namespace {

struct ScoreCase {
  const char16_t* a;
  const char16_t* b;
  DWORD score;
};

TEST(NameMatchScore, CountsCommonWordsLessPenaltiesAndNeverGoesBelowZero) {
  const ScoreCase cases[] = {
      {u"English", u"eNGLISH", SAME_NAME_SCORE},
      {u"Chinese Mandarin", u"Chinese Cantonese", 65471},
      {u"Chinese Mandarin", u"chinese", 65536 - 32},
      {u"English", u"German", 0},
      {u"Spanish", u"Swedish", 0},  // a same first letter still scores below zero
      {u"  US  English ", u"English", 65536 - 32},
      {u"Portuguese Brazil", u"portuguese (Brazil)", 65536 - 3 * 32},
      {u"", u"English", 0},
  };
  for (const ScoreCase& test : cases) {
    SCOPED_TRACE(std::string(test.a, test.a + std::char_traits<char16_t>::length(test.a)));
    EXPECT_EQ(name_match_score(test.a, test.b), test.score);
  }
}

class LanguagePrompts : public ::testing::Test {
 protected:
  void SetUp() override {
    root.write_file("Lang/PRO00044.INI",
                    "language_ = 00049 German\r\n"
                    "language_1 = 00044 English\r\n"
                    "language_2 = 00007\r\n"
                    "language_3 = 00033 Standard French\r\n"
                    "language_4 = 00033 French Canadian\r\n"
                    "LANG_UNKNOWN = Unknown language\r\n");
    root.write_file("Lang/PRO00049.INI", "; no prompt in this file\r\n");
    loaded_prompt_language = NO_PROMPT_LANGUAGE;
    ASSERT_GT(load_prompts_for_language(44, u"\\Lang"), 0);
  }
  void TearDown() override { qvlpro_DeletePrompts(); }

  static std::u16string take(WCHAR* text) {
    std::u16string result = text != nullptr ? text : u"(null)";
    DeleteString(&text);
    return result;
  }
  static WCHAR* heap(const WCHAR* text) {
    WCHAR* copy = nullptr;
    NewString(&copy, text);
    return copy;
  }

  host::testing::TemporaryDeviceRoot root{"language_prompts"};
};

TEST_F(LanguagePrompts, APromptFileThatSetsNothingLeavesThePromptLanguage) {
  EXPECT_EQ(loaded_prompt_language, 44u);
  EXPECT_EQ(load_prompts_for_language(49, u"\\Lang"), 0);
  EXPECT_EQ(load_prompts_for_language(50, u"\\Lang"), 0);  // no file at all
  EXPECT_EQ(loaded_prompt_language, 44u);
}

TEST_F(LanguagePrompts, LanguageNamesComeFromTheFirstPromptOfTheirNumber) {
  EXPECT_EQ(take(language_name(49)), u"German");
  EXPECT_EQ(take(language_name(44)), u"English");
  EXPECT_EQ(take(language_name(33)), u"Standard French");
  EXPECT_EQ(take(language_name(7)), u"Unknown language");  // its text is too short
  EXPECT_EQ(take(language_name(1)), u"Unknown language");
}

TEST_F(LanguagePrompts, BestNameMatchKeepsANameThatSharesAWordAndReplacesOneThatDoesNot) {
  EXPECT_EQ(take(best_name_match(44, nullptr)), u"English");
  EXPECT_EQ(take(best_name_match(1, nullptr)), u"(null)");
  EXPECT_EQ(take(best_name_match(44, heap(u"Anglais"))), u"English");
  EXPECT_EQ(take(best_name_match(44, heap(u"British English"))), u"British English");
  EXPECT_EQ(take(best_name_match(1, heap(u"Klingon"))), u"Klingon");
  // The first French prompt shares a word; the second does not and replaces the name.
  EXPECT_EQ(take(best_name_match(33, heap(u"Standard"))), u"French Canadian");
  EXPECT_EQ(take(best_name_match(33, heap(u"Canadian French"))), u"Canadian French");
}

TEST_F(LanguagePrompts, AGivenNameIsFreedWhenReplaced) {
  WCHAR* given = heap(u"Anglais");
  WCHAR* result = best_name_match(44, given);
  EXPECT_NE(result, given);
  EXPECT_EQ(take(result), u"English");
  // The given name was freed: the same name given again and kept comes back as it went in.
  WCHAR* kept = heap(u"English UK");
  EXPECT_EQ(best_name_match(44, kept), kept);
  DeleteString(&kept);
}

}  // namespace
