#include "ini_profile.h"
#include "ini_text.h"

#include <host/device_root.h>
#include <host/file_hooks.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "device_environment.h"
#include "testing/device_root_fixture.h"

namespace {

using common_test::sentinel_error;

const WCHAR* const ini_path = u"\\Windows\\test.ini";

// UTF-16 little-endian bytes with the byte-order mark.
std::string utf16_file(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += char(c & 0xFF);
    bytes += char(c >> 8);
  }
  return bytes;
}

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Each test gets its own device root; the one of the test program comes back afterwards.
class IniProfile : public testing::Test {
 protected:
  void SetUp() override {
    saved_root_ = host::device_root();
    root_ = std::make_unique<host::testing::TemporaryDeviceRoot>("ini_profile");
  }
  void TearDown() override {
    host::clear_file_hooks();
    root_.reset();
    host::set_device_root(saved_root_);
  }

  void write_ini(const std::string& bytes, const char* name = "test.ini") const {
    root_->write_file(std::string("Windows/") + name, bytes);
  }
  std::filesystem::path root_path() const { return root_->path(); }
  bool exists(const char* name) const {
    return std::filesystem::exists(root_->path() / "Windows" / name);
  }
  std::string file(const char* name = "test.ini") const {
    std::ifstream in(root_->path() / "Windows" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::u16string read(const WCHAR* section, const WCHAR* key, const WCHAR* fallback = u"-",
                      DWORD size = 256, DWORD* length = nullptr) const {
    WCHAR buffer[256] = {};
    DWORD result = ReadIniString(section, key, fallback, buffer, size, ini_path);
    if (length) *length = result;
    return buffer;
  }
  // The zero-separated list a listing call leaves in the buffer, zeros shown as '|'.
  std::u16string listing(const WCHAR* section, DWORD size, DWORD& result) const {
    WCHAR buffer[256];
    for (WCHAR& c : buffer) c = u'#';
    result = ReadIniString(section, nullptr, u"-", buffer, size, ini_path);
    std::u16string shown(buffer, size);
    for (char16_t& c : shown) c = c ? c : u'|';
    return shown;
  }

 private:
  std::string saved_root_;
  std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
};

struct ReadCase {
  const WCHAR* section;
  const WCHAR* key;
  const WCHAR* value;
};

TEST_F(IniProfile, KeysMatchInAnyLetterCaseOnlyAtTheLineStartAndInTheirSection) {
  write_ini("[Main]\nVolume=5\n rate=3\npitch = 7\n;tone=2\n[Other]\nlast=9\n");
  const ReadCase cases[] = {
      {u"Main", u"Volume", u"5"},  {u"MAIN", u"volume", u"5"}, {u"Main", u"rate", u"-"},
      {u"Main", u"pitch", u"-"},   {u"Main", u"tone", u"-"},   {u"Main", u"last", u"-"},
      {u"Other", u"last", u"9"},   {u"Missing", u"Volume", u"-"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(narrow(c.section) + "/" + narrow(c.key));
    DWORD length = 0;
    EXPECT_EQ(read(c.section, c.key, u"-", 256, &length), c.value);
    EXPECT_EQ(length, std::u16string(c.value).size());
  }
}

TEST_F(IniProfile, MatchingQuotesAroundAValueAreRemoved) {
  write_ini("[S]\na=\"double\"\nb='single'\nc=\"open\nd=\"mixed'\ne=tab\t\r\nf= spaced \nq=\"\n");
  const ReadCase cases[] = {
      {u"S", u"a", u"double"},    {u"S", u"b", u"single"},    {u"S", u"c", u"\"open"},
      {u"S", u"d", u"\"mixed'"},  {u"S", u"e", u"tab"},       {u"S", u"f", u" spaced "},
      {u"S", u"q", u"\""},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(narrow(c.key));
    EXPECT_EQ(read(c.section, c.key), c.value);
  }
}

TEST_F(IniProfile, AValueIsCutToTheBufferLessOne) {
  write_ini("[S]\nk=value\n");
  DWORD length = 0;
  EXPECT_EQ(read(u"S", u"k", u"-", 4, &length), u"val");
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(read(u"S", u"missing", u"fallback", 5, &length), u"fall");
  EXPECT_EQ(length, 4u);
}

TEST_F(IniProfile, AMissingFileReadsAsTheDefaults) {
  DWORD length = 7;
  EXPECT_EQ(read(u"S", u"k", u"default", 256, &length), u"default");
  EXPECT_EQ(length, 7u);
  EXPECT_EQ(read(u"S", u"k", nullptr, 256, &length), u"");
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(ReadIniInt(u"S", u"k", -7, ini_path), -7);
}

TEST_F(IniProfile, ALongLineIsReadWholeAndNeverAsANewLine) {
  std::string filler(1500, 'x');
  // The tail of the long line would read as "[Tail]" and "k=wrong" if read in parts.
  write_ini("[S]\nlong=" + filler.substr(0, 1018) + "\nk=right\n[Tail]\nk=wrong\n");
  EXPECT_EQ(read(u"S", u"k"), u"right");
  write_ini("[S]\nlong=" + filler.substr(0, 1018) + "k=wrong\nk=right\n");
  EXPECT_EQ(read(u"S", u"k"), u"right");
  WCHAR value[1024];
  EXPECT_EQ(ReadIniString(u"S", u"long", u"", value, 1024, ini_path), 1023u);
}

// A file read once answers every lookup as the file itself does (values, quotes, letter case,
// the key and section lists, cut buffers), in 8-bit and UTF-16 files, and a missing file gives
// the defaults.
TEST_F(IniProfile, AFileReadOnceAnswersAsTheFile) {
  const std::u16string text =
      u"[Main]\nVolume=5\n rate=3\nq=\"quoted\"\n;tone=2\n[Other]\nlast=9\nname=Fran\u00e7ais\r\n";
  const struct {
    const WCHAR* section;
    const WCHAR* key;
    DWORD size;
  } lookups[] = {
      {u"Main", u"Volume", 256}, {u"MAIN", u"volume", 256}, {u"Main", u"rate", 256}, {u"Main", u"q", 256},
      {u"Main", u"q", 4},        {u"Main", u"tone", 256},   {u"Main", u"last", 256}, {u"Other", u"last", 256},
      {u"Other", u"name", 256},  {u"Missing", u"k", 256},   {u"Main", nullptr, 256}, {u"Main", nullptr, 8},
      {nullptr, nullptr, 256},
  };
  for (bool wide : {false, true}) {
    write_ini(wide ? utf16_file(text) : std::string(text.begin(), text.end()));
    IniText once = ReadIniText(ini_path);
    EXPECT_TRUE(once.opened);
    for (const auto& lookup : lookups) {
      SCOPED_TRACE(std::string(wide ? "utf-16 " : "8-bit ") + narrow(lookup.section ? lookup.section : u"(none)") +
                   "/" + narrow(lookup.key ? lookup.key : u"(none)"));
      WCHAR from_file[256], from_text[256];
      for (int i = 0; i < 256; ++i) from_file[i] = from_text[i] = u'#';
      DWORD file_length = ReadIniString(lookup.section, lookup.key, u"-", from_file, lookup.size, ini_path);
      DWORD text_length = ReadIniStringFrom(once, lookup.section, lookup.key, u"-", from_text, lookup.size);
      EXPECT_EQ(text_length, file_length);
      EXPECT_EQ(std::u16string(from_text, lookup.size), std::u16string(from_file, lookup.size));
    }
    // What was read stays as it was read.
    write_ini("[Main]\nVolume=8\n");
    WCHAR value[16] = {};
    ReadIniStringFrom(once, u"Main", u"Volume", u"-", value, 16);
    EXPECT_EQ(std::u16string(value), u"5");
  }
  IniText missing = ReadIniText(u"\\Windows\\missing.ini");
  EXPECT_FALSE(missing.opened);
  WCHAR value[16] = {};
  EXPECT_EQ(ReadIniStringFrom(missing, u"S", u"k", u"default", value, 16), 7u);
  EXPECT_EQ(std::u16string(value), u"default");
}

TEST_F(IniProfile, IntegersAreTheLeadingDecimalNumberOfTheValue) {
  write_ini("[S]\na=12\nb=-3\nc=42abc\nd=abc\ne=\n");
  const struct {
    const WCHAR* key;
    int value;
  } cases[] = {{u"a", 12}, {u"b", -3}, {u"c", 42}, {u"d", 0}, {u"e", 0}, {u"missing", 99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.key));
    EXPECT_EQ(ReadIniInt(u"S", c.key, 99, ini_path), c.value);
  }
}

TEST_F(IniProfile, KeyNamesOfASectionAreListedWithADoubleZeroEnd) {
  write_ini("[A]\nfirst=1\n;comment=0\nsecond=2\nnoequals\nthird=\n[B]\nother=4\n");
  DWORD result = 0;
  EXPECT_EQ(listing(u"A", 20, result), u"first|second|third||");
  EXPECT_EQ(result, 19u);
}

TEST_F(IniProfile, SectionNamesAreListedWithoutASection) {
  write_ini("[A]\nk=1\n[Bee]\n[broken\n[C] trailing\n");
  DWORD result = 0;
  EXPECT_EQ(listing(nullptr, 10, result), u"A|Bee|C||#");
  EXPECT_EQ(result, 8u);
}

TEST_F(IniProfile, AListThatOverflowsEndsWithTwoZerosAndSizeLessTwo) {
  write_ini("[A]\nfirst=1\nsecond=2\nthird=3\n");
  DWORD result = 0;
  EXPECT_EQ(listing(u"A", 14, result), u"first|second||");
  EXPECT_EQ(result, 12u);
  EXPECT_EQ(listing(u"A", 8, result), u"first|||");
  EXPECT_EQ(result, 6u);
}

struct WriteCase {
  const char* name;
  const char* before;
  const WCHAR* section;
  const WCHAR* key;
  const WCHAR* value;
  const char* after;
};

TEST_F(IniProfile, WritingPutsTheKeyInItsPlace) {
  const WriteCase cases[] = {
      {"replaced in place", "[A]\nx=1\ny=2\n[B]\nx=3\n", u"a", u"X", u"new",
       "[A]\nX=new\ny=2\n[B]\nx=3\n"},
      {"added before the next header", "[A]\nx=1\n[B]\nz=3\n", u"A", u"y", u"2",
       "[A]\nx=1\ny=2\n\n[B]\nz=3\n"},
      {"blank lines of the section dropped", "[A]\nx=1\n\n\n[B]\nz=3\n", u"A", u"y", u"2",
       "[A]\nx=1\ny=2\n\n[B]\nz=3\n"},
      {"added at the section's end", "; top\n[A]\nx=1\n", u"A", u"y", u"2",
       "; top\n[A]\nx=1\ny=2\n"},
      {"last line without its end", "[A]\nx=1", u"A", u"y", u"2", "[A]\nx=1\ny=2\n"},
      {"section appended", "[A]\nx=1\n", u"B", u"k", u"v", "[A]\nx=1\n\n[B]\nk=v\n"},
      {"empty file", "", u"S", u"k", u"v", "[S]\nk=v\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    write_ini(c.before);
    SetLastError(sentinel_error);
    EXPECT_TRUE(WriteIniString(c.section, c.key, c.value, ini_path));
    EXPECT_EQ(file(), c.after);
    EXPECT_FALSE(exists("test.in~"));
    EXPECT_FALSE(exists("test.ini~"));
  }
}

TEST_F(IniProfile, TheFirstWriteCreatesAMissingFile) {
  EXPECT_TRUE(WriteIniString(u"S", u"k", u"v", ini_path));
  EXPECT_EQ(file(), "[S]\nk=v\n");
  EXPECT_EQ(read(u"S", u"k"), u"v");
}

TEST_F(IniProfile, AUtf16FileStaysUtf16WithItsMark) {
  write_ini(utf16_file(u"[A]\r\nx=1\r\n[B]\r\nz=3\r\n"));
  const std::u16string value = u"caf\u00E9 \u4E2D";
  ASSERT_TRUE(WriteIniString(u"A", u"y", value.c_str(), ini_path));
  EXPECT_EQ(file(), utf16_file(u"[A]\r\nx=1\r\ny=" + value + u"\r\n\r\n[B]\r\nz=3\r\n"));
  EXPECT_EQ(read(u"A", u"y"), value);
  EXPECT_EQ(read(u"B", u"z"), u"3");
}

TEST_F(IniProfile, AnEightBitFileStaysEightBit) {
  write_ini("[A]\nx=\xE9t\xE9\n");
  ASSERT_TRUE(WriteIniString(u"A", u"y", u"\u00E0", ini_path));
  EXPECT_EQ(file(), "[A]\nx=\xE9t\xE9\ny=\xE0\n");
  EXPECT_EQ(read(u"A", u"x"), u"\u00E9t\u00E9");
}

TEST_F(IniProfile, AWriteThatFailsHalfwayLeavesTheOldFile) {
  const std::string before = "[A]\nx=1\ny=2\n";
  write_ini(before);
  host::shorten_next_file_write(2);
  SetLastError(sentinel_error);
  EXPECT_FALSE(WriteIniString(u"A", u"x", u"changed", ini_path));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_WRITE_FAULT));
  EXPECT_EQ(file(), before);
  EXPECT_FALSE(exists("test.in~"));
  EXPECT_EQ(read(u"A", u"y"), u"2");
}

TEST_F(IniProfile, AFileThatCannotBeOpenedIsNotReplaced) {
  const std::string before = "[A]\nx=1\ny=2\n";
  write_ini(before);
  HANDLE held = CreateFileW(ini_path, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  SetLastError(sentinel_error);
  EXPECT_FALSE(WriteIniString(u"A", u"x", u"changed", ini_path));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  CloseHandle(held);
  EXPECT_EQ(file(), before);
  EXPECT_FALSE(exists("test.in~"));
}

TEST_F(IniProfile, AFileHeldOpenIsLeftAsItWas) {
  const std::string before = "[A]\nx=1\n";
  write_ini(before);
  HANDLE held = CreateFileW(ini_path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  SetLastError(sentinel_error);
  EXPECT_FALSE(WriteIniString(u"A", u"x", u"changed", ini_path));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  CloseHandle(held);
  EXPECT_EQ(file(), before);
  EXPECT_FALSE(exists("test.in~"));
  EXPECT_FALSE(exists("test.ini~"));
}

TEST_F(IniProfile, AnOldFileLeftUnderItsSpareNameIsTakenBack) {
  write_ini("[A]\nx=1\n", "test.ini~");
  ASSERT_TRUE(WriteIniString(u"A", u"y", u"2", ini_path));
  EXPECT_EQ(file(), "[A]\nx=1\ny=2\n");
  EXPECT_FALSE(exists("test.ini~"));
}

TEST_F(IniProfile, AStaleSpareBesideTheFileIsDropped) {
  write_ini("[A]\nx=1\n");
  write_ini("[Old]\nx=0\n", "test.ini~");
  ASSERT_TRUE(WriteIniString(u"A", u"y", u"2", ini_path));
  EXPECT_EQ(file(), "[A]\nx=1\ny=2\n");
  EXPECT_FALSE(exists("test.ini~"));
}

// Zero characters in a file neither end its lines nor get lost in a rewrite: the key written
// reads back, and the rest of the file stays byte for byte. The first case is a file the
// fuzzer made: once its zeros were dropped, the rewrite began with a UTF-16 byte-order mark
// and the key no longer read back.
TEST_F(IniProfile, ZeroCharactersNeitherEndLinesNorGetLostInARewrite) {
  using namespace std::string_literals;
  const std::string fuzzed =
      "\0\0\0\n\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0\0\0\xF6\xFF\xFF\xBF\xFF\xFF\xFF"
      "\0\0\0\0\0\0\0\0\0\0\x02\n\n\n\n[\n?x"s;
  const std::u16string wide = u"[A]\r\nx=a\0b\r\ny=2\r\n"s;
  struct Case {
    const char* name;
    std::string before;
    const WCHAR* section;
    std::string after;
  } cases[] = {
      {"fuzzed 8-bit file", fuzzed, u"Fuzz", fuzzed + "\n[Fuzz]\nk=v\n"},
      {"zero inside the section", "[A]\nx=1\0z\ny=2\n"s, u"A", "[A]\nx=1\0z\ny=2\nk=v\n"s},
      {"zero before the section", "\0\n[A]\ny=2\n"s, u"A", "\0\n[A]\ny=2\nk=v\n"s},
      {"UTF-16 file", utf16_file(wide), u"A", utf16_file(wide + u"k=v\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_ini(c.before);
    EXPECT_TRUE(WriteIniString(c.section, u"k", u"v", ini_path));
    EXPECT_EQ(file(), c.after);
    EXPECT_EQ(read(c.section, u"k"), u"v");
    if (c.section[0] == u'A') EXPECT_EQ(read(u"A", u"y"), u"2");
  }
}

// Several keys written at once leave the file byte for byte as the same keys written one by
// one: keys replaced, added to the section and appended with it, in every form of file.
TEST_F(IniProfile, KeysWrittenTogetherGiveTheFileOfKeysWrittenOneByOne) {
  using namespace std::string_literals;
  const WCHAR* const keys[] = {u"1of3", u"x", u"1OF3", u"3of3", u"k"};
  const WCHAR* const values[] = {u"10", u"changed", u"11", nullptr, u"v"};
  struct Case {
    const char* name;
    std::string before;  // "" with `missing`: no file
    bool missing;
  } cases[] = {
      {"no file", "", true},
      {"empty file", "", false},
      {"section elsewhere", "[A]\nx=1\n", false},
      {"keys spread with blank lines", "[S]\nx=1\n\n3of3=0\n\n[B]\nk=2\n", false},
      {"section last without its line end", "; top\n[B]\nz=1\n[S]\nx=1", false},
      {"section twice", "[S]\nx=1\n[S]\nk=2\n", false},
      {"zeros and 8-bit text", "\0\n[S]\nx=\xE9\0t\n[T]\ny=2\n"s, false},
      {"UTF-16 file", utf16_file(u"[T]\r\ny=\u4E2D\r\n[S]\r\nk=0\r\n"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string one_by_one;
    for (int together = 0; together < 2; ++together) {
      if (c.missing)
        std::filesystem::remove(root_path() / "Windows" / "test.ini");
      else
        write_ini(c.before);
      if (together == 1) {
        SetLastError(sentinel_error);
        EXPECT_TRUE(WriteIniStrings(u"S", keys, values, 5, ini_path));
        EXPECT_EQ(file(), one_by_one);
      } else {
        for (int k = 0; k < 5; ++k) EXPECT_TRUE(WriteIniString(u"S", keys[k], values[k], ini_path));
        one_by_one = file();
      }
      EXPECT_FALSE(exists("test.ini~"));
    }
    EXPECT_EQ(read(u"S", u"1of3"), u"11");
    EXPECT_EQ(read(u"S", u"x"), u"changed");
    EXPECT_EQ(read(u"S", u"3of3"), u"");
    EXPECT_EQ(read(u"S", u"k"), u"v");
  }
}

TEST_F(IniProfile, KeysWrittenTogetherFailWholeAndLeaveTheOldFile) {
  const std::string before = "[S]\nx=1\n";
  write_ini(before);
  const WCHAR* const keys[] = {u"x", u"y"};
  const WCHAR* const values[] = {u"2", u"3"};
  host::shorten_next_file_write(2);
  SetLastError(sentinel_error);
  EXPECT_FALSE(WriteIniStrings(u"S", keys, values, 2, ini_path));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_WRITE_FAULT));
  EXPECT_EQ(file(), before);
  EXPECT_FALSE(exists("test.in~"));
  // No key, or a null key among them, writes nothing.
  const WCHAR* const with_null[] = {u"x", nullptr};
  SetLastError(sentinel_error);
  EXPECT_FALSE(WriteIniStrings(u"S", keys, values, 0, ini_path));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(WriteIniStrings(u"S", with_null, values, 2, ini_path));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(file(), before);
}

TEST_F(IniProfile, WritingWithoutAFileNameFails) {
  SetLastError(sentinel_error);
  EXPECT_FALSE(WriteIniString(u"A", u"x", u"1", nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

}  // namespace
