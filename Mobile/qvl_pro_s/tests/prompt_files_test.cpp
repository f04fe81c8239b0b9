// Prompt files in a fresh device root: lines, variants, encodings, label matching, and what
// a load leaves behind.
#include <gtest/gtest.h>

#include <host/device_root.h>
#include <host/locale_settings.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qvl_pro_s.h"

namespace {

namespace fs = std::filesystem;
using Codes = std::vector<DWORD>;

// A UTF-16 little-endian file's bytes, with or without the byte-order mark.
std::string utf16_file(const std::u16string& text, bool byte_order_mark = true) {
  std::string bytes = byte_order_mark ? "\xFF\xFE" : "";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

class PromptFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("qvl_pro_s_files_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Lang");
    host::set_device_root(root.string());
    DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr);
  }
  void TearDown() override {
    qvlpro_DeletePrompts();
    host::reset_locale_settings();
    fs::remove_all(root);
  }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(root / "Lang" / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  void remove(const std::string& name) { fs::remove(root / "Lang" / name); }
  static int load(int language, int type = 0) {
    return qvlpro_LoadPrompts(language, u"\\Lang", 0, type);
  }
  static std::u16string wide(int number) { return qvlpro_GetPromptW(number); }
  static Codes codes(int number) {
    Codes result;
    for (const DWORD* code = qvlpro_GetPromptD(number); *code != 0; ++code) result.push_back(*code);
    return result;
  }

  fs::path root;
};

struct LineCase {
  const char* line;  // with its line break
  int number;        // the prompt the line is about
  const char16_t* wide;
};

const LineCase line_cases[] = {
    {"SYSTEM_BATTERY_PERCENT = Battery\r\n", 0, u"Battery"},
    {"SYSTEM_BACKUP_BATTERY_PERCENT= no blank\r\n", 1, u""},
    {"SYSTEM_VOLUME_PERCENT  = two blanks\r\n", 2, u""},
    {"SYSTEM_SIGNAL_STRENGTH =A=first=S=second=B=third\n", 3, u"second"},
    {"SYSTEM_VOLUME_PERCENT_LR =A=only a=B=only b\r", 4, u""},
    {";SYSTEM_STORAGE_AVAILABLE = commented\r\n", 5, u""},
    {"SYSTEM_PROGRAM_MEMORY_AVAILABLE = semi;colon = kept=A=too\r\n", 6,
     u"semi;colon = kept=A=too"},
    {"SYSTEM_BATTERY_LIFETIME = \"  quoted  \"\r\n", 7, u"  quoted  "},
    {"SYSTEM_DOWNLOAD_PROGRESS = \" \"\r\n", 8, u" "},
    {"percent =   trailing blanks   \r\n", 9, u"trailing blanks"},
    {"foci_pixels_desc = !PAUSE! then word!\r\n", 10, u""},
    {"foci_percent_desc = \r\n", 11, u""},
    {"foci_char_desc =S=  [beep] spaced  =A=other\r\n", 12, u"[beep] spaced"},
    {"text_delete = \"\"\r\n", 13, u""},
    {"font_now = \"half quoted\r\n", 14, u"\"half quoted"},
    {"bcolour_now =A=a=b=S=c\r\n", 17, u"c"},
    {"no_such_label = x\r\n", -1, nullptr},
    {"silence = late\r\n", 1060, u"late"},
    {"null = \r\n", 1061, u""},
    {"colour_now = last line without a line break", 16, u""},
};
// Prompts 0, 3, 6, 7, 8, 9, 11, 12, 13, 14, 17, 1060 and 1061; an empty valid value counts.
constexpr int line_cases_set = 13;

std::string file_of(const LineCase* begin, const LineCase* end) {
  std::string text;
  for (const LineCase* row = begin; row != end; ++row) text += row->line;
  return text;
}

TEST_F(PromptFiles, EachKindOfLineSetsItsPromptOrNothing) {
  write("PRO00044.INI", file_of(std::begin(line_cases), std::end(line_cases)));
  EXPECT_EQ(load(44), line_cases_set);
  for (const auto& row : line_cases) {
    if (row.number < 0) continue;
    SCOPED_TRACE(row.line);
    EXPECT_EQ(wide(row.number), row.wide);
  }
}

TEST_F(PromptFiles, OnlyPromptsBelow1060KeepA32BitForm) {
  write("PRO00044.INI", file_of(std::begin(line_cases), std::end(line_cases)));
  ASSERT_EQ(load(44), line_cases_set);
  EXPECT_EQ(codes(0), (Codes{'B', 'a', 't', 't', 'e', 'r', 'y'}));
  EXPECT_EQ(codes(12), (Codes{0x10120, ' ', 's', 'p', 'a', 'c', 'e', 'd'}));
  EXPECT_EQ(codes(11), Codes{});
  EXPECT_EQ(codes(1060), Codes{});
  EXPECT_EQ(wide(1060), u"late");
}

TEST_F(PromptFiles, LabelsOfAFamilyMatchOnlyTheirOwnLines) {
  write("PRO00044.INI", "AREA_TYPE1 = one\r\nAREA_TYPE = stem\r\nAREA_TYPE3c = last\r\n");
  EXPECT_EQ(load(44), 3);
  EXPECT_EQ(wide(3548), u"stem");
  EXPECT_EQ(wide(3549), u"one");
  EXPECT_EQ(wide(3608), u"last");
}

TEST_F(PromptFiles, LabelLookupTakesTheFirstLabelThatBeginsWithTheText) {
  write("PRO00044.INI",
        "SYSTEM_BATTERY_PERCENT = zero\r\nAREA_TYPE = stem\r\nAREA_TYPE3c = last\r\n");
  ASSERT_EQ(load(44), 3);
  EXPECT_EQ(std::u16string(qvlpro_GetPromptFromLabelW(u"AREA_TYPE")), u"stem");
  EXPECT_EQ(std::u16string(qvlpro_GetPromptFromLabelW(u"AREA_TYPE3c")), u"last");
  EXPECT_EQ(std::u16string(qvlpro_GetPromptFromLabelW(u"AREA_TYPE3")), u"");
  EXPECT_EQ(std::u16string(qvlpro_GetPromptFromLabelW(u"SYSTEM_BA")), u"zero");
  EXPECT_EQ(std::u16string(qvlpro_GetPromptFromLabelW(u"")), u"zero");
  EXPECT_EQ(qvlpro_GetPromptFromLabelW(u"area_type"), nullptr);
  EXPECT_EQ(qvlpro_GetPromptFromLabelW(nullptr), nullptr);
}

// Labels 0, 1 and 2: SYSTEM_BATTERY_PERCENT, SYSTEM_BACKUP_BATTERY_PERCENT and
// SYSTEM_VOLUME_PERCENT.
TEST_F(PromptFiles, OfTwoLinesWithOneLabelTheOneFoundFromTheSearchPositionWins) {
  struct {
    const char* name;
    std::string text;
    const char16_t* prompts[3];
  } cases[] = {
      {"the search goes on after the previous label's line",
       "SYSTEM_BACKUP_BATTERY_PERCENT = one-first\r\n"
       "SYSTEM_VOLUME_PERCENT = two\r\n"
       "SYSTEM_BATTERY_PERCENT = zero\r\n"
       "SYSTEM_BACKUP_BATTERY_PERCENT = one-second\r\n",
       {u"zero", u"one-second", u"two"}},
      {"the search wraps round after the last line",
       "SYSTEM_VOLUME_PERCENT = two\r\n"
       "SYSTEM_BATTERY_PERCENT = zero\r\n"
       "SYSTEM_BACKUP_BATTERY_PERCENT = one\r\n",
       {u"zero", u"one", u"two"}},
      {"a label's first line in file order when searched from the start",
       "SYSTEM_BATTERY_PERCENT = zero-first\r\n"
       "SYSTEM_BATTERY_PERCENT = zero-second\r\n",
       {u"zero-first", u"", u""}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    write("PRO00044.INI", row.text);
    load(44);
    for (int number = 0; number < 3; ++number) EXPECT_EQ(wide(number), row.prompts[number]);
  }
}

TEST_F(PromptFiles, Utf16FilesWithTheByteOrderMarkKeepTheirCharacters) {
  write("PRO00044.INI",
        utf16_file(u"SYSTEM_BATTERY_PERCENT = Gr\u00fc\u00dfe \u4e00!PRODUCTNAME![beep]\r\n"
                   u"silence = \U0001F600\r\n"));
  EXPECT_EQ(load(44), 2);
  EXPECT_EQ(wide(0), u"Gr\u00fc\u00dfe \u4e00!PRODUCTNAME![beep]");
  EXPECT_EQ(codes(0), (Codes{'G', 'r', 0xFC, 0xDF, 'e', ' ', 0x4E00, 0x1001F, 0x10120}));
  EXPECT_EQ(wide(1060), u"\U0001F600");
  EXPECT_EQ(qvlpro_IsUnicode(44, u"\\Lang", 0), 1);
}

TEST_F(PromptFiles, EightBitFilesAreReadInTheDoubleByteCodePage) {
  host::set_ansi_code_page(932);
  write("PRO00044.INI", "SYSTEM_BATTERY_PERCENT = \x83\x5B\x83\x5C [beep]\r\n");
  EXPECT_EQ(load(44), 1);
  EXPECT_EQ(wide(0), u"\u30BC\u30BD [beep]");
  EXPECT_EQ(codes(0), (Codes{0x30BC, 0x30BD, ' ', 0x10120}));
}

TEST_F(PromptFiles, AValueLongerThanTheBufferIsCut) {
  write("PRO00044.INI", "SYSTEM_BATTERY_PERCENT = " + std::string(3000, 'a') + "\r\n" +
                            "silence = " + std::string(3000, 'b') + "\r\n");
  EXPECT_EQ(load(44), 2);
  EXPECT_EQ(wide(0), std::u16string(2047, u'a'));
  EXPECT_EQ(codes(0), Codes(2047, 'a'));
  EXPECT_EQ(wide(1060), std::u16string(2047, u'b'));
}

TEST_F(PromptFiles, AFileThatSetsNothingLeavesTheLoadedLanguageInPlace) {
  struct {
    const char* name;
    const char* file;  // null: no file
    std::string bytes;
  } cases[] = {
      {"missing file", nullptr, ""},
      {"empty file (a mapping of nothing fails)", "PRO00045.INI", ""},
      {"unknown labels only", "PRO00045.INI", "NOT_A_LABEL = x\r\n"},
      {"invalid markup only", "PRO00045.INI", "SYSTEM_BATTERY_PERCENT = [nothing]\r\n"},
      {"UTF-16 without byte-order mark", "PRO00045.INI",
       utf16_file(u"SYSTEM_BATTERY_PERCENT = x\r\n", false)},
  };
  write("PRO00044.INI", "SYSTEM_BATTERY_PERCENT = Battery\r\nsilence = quiet\r\n");
  ASSERT_EQ(load(44), 2);
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    remove("PRO00045.INI");
    if (row.file != nullptr) write(row.file, row.bytes);
    EXPECT_EQ(load(45), 0);
    EXPECT_EQ(wide(0), u"Battery");
    EXPECT_EQ(codes(0).size(), 7u);
    EXPECT_EQ(wide(1060), u"quiet");
  }
}

TEST_F(PromptFiles, AFileWithoutPromptLinesEmptiesEveryPrompt) {
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"comments only", ";SYSTEM_BATTERY_PERCENT = x\r\n; note\r\n"},
      {"no line break", "SYSTEM_BATTERY_PERCENT = x"},
      {"lines without an equals sign", "SYSTEM_BATTERY_PERCENT x\r\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    write("PRO00044.INI", "SYSTEM_BATTERY_PERCENT = Battery\r\nsilence = quiet\r\n");
    ASSERT_EQ(load(44), 2);
    write("PRO00045.INI", row.bytes);
    EXPECT_EQ(load(45), 0);
    EXPECT_EQ(wide(0), u"");
    EXPECT_EQ(codes(0), Codes{});
    EXPECT_EQ(wide(1060), u"");
  }
}

TEST_F(PromptFiles, TextsOfTwoLanguagesNeverMix) {
  write("PRO00044.INI", "SYSTEM_BATTERY_PERCENT = Battery\r\nSYSTEM_VOLUME_PERCENT = Volume\r\n"
                        "silence = quiet\r\n");
  write("PRO00001.INI", "SYSTEM_BATTERY_PERCENT = Akku\r\n");
  ASSERT_EQ(load(44), 3);
  ASSERT_EQ(load(1), 1);
  EXPECT_EQ(wide(0), u"Akku");
  EXPECT_EQ(wide(2), u"");
  EXPECT_EQ(codes(2), Codes{});
  EXPECT_EQ(wide(1060), u"");
  ASSERT_EQ(load(44), 3);
  EXPECT_EQ(wide(0), u"Battery");
  EXPECT_EQ(wide(2), u"Volume");
}

TEST_F(PromptFiles, AfterDeletingThePromptsEveryGetterGivesAnEmptyText) {
  write("PRO00044.INI", file_of(std::begin(line_cases), std::end(line_cases)));
  ASSERT_EQ(load(44), line_cases_set);
  qvlpro_DeletePrompts();
  for (int number = 0; number < 6127; ++number) {
    ASSERT_EQ(wide(number), u"") << number;
    ASSERT_EQ(qvlpro_GetPromptD(number)[0], 0u) << number;
  }
  EXPECT_EQ(std::u16string(qvlpro_GetPromptFromLabelW(u"SYSTEM")), u"");
  EXPECT_EQ(load(44), line_cases_set);
  EXPECT_EQ(wide(0), u"Battery");
}

TEST_F(PromptFiles, TheFileTypeChoosesThePrefix) {
  struct {
    int type;
    const char* file;
  } cases[] = {{0, "PRO00044.INI"}, {1, "KOV00044.INI"}, {2, "VUD00044.INI"}, {7, "PRO00044.INI"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.type);
    for (const char* name : {"PRO00044.INI", "KOV00044.INI", "VUD00044.INI"}) remove(name);
    write(row.file, "SYSTEM_BATTERY_PERCENT = " + std::string(row.file) + "\r\n");
    EXPECT_EQ(load(44, row.type), 1);
    EXPECT_EQ(wide(0), std::u16string(row.file, row.file + 12));
    EXPECT_EQ(load(44, row.type == 1 ? 2 : 1), 0);
  }
}

TEST_F(PromptFiles, UnicodeFilesAreThoseThatBeginWithTheByteOrderMark) {
  struct {
    const char* name;
    std::string bytes;
    int unicode;
  } cases[] = {
      {"UTF-16 text", utf16_file(u"percent = x\r\n"), 1},
      {"the mark alone", "\xFF\xFE", 1},
      {"one byte", "\xFF", 0},
      {"the mark reversed", "\xFE\xFF\x00\x41", 0},
      {"8-bit text", "percent = x\r\n", 0},
      {"UTF-16 text without the mark", utf16_file(u"percent = x\r\n", false), 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    write("KOV00033.INI", row.bytes);
    EXPECT_EQ(qvlpro_IsUnicode(33, u"\\Lang", 1), row.unicode);
  }
  EXPECT_EQ(qvlpro_IsUnicode(34, u"\\Lang", 1), 0);
  EXPECT_EQ(qvlpro_IsUnicode(33, nullptr, 1), 0);
}

}  // namespace
