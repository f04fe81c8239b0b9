#include "device_root_fixture.h"

#include <host/locale_settings.h>

#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace {

using CrtStreams = DeviceRootTest;

std::string utf16_bytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

const std::string byte_order_mark = "\xFF\xFE";

// Every line fgetws gives until it reports the end.
std::vector<std::u16string> wide_lines(FILE* stream, int buffer_size = 64) {
  std::vector<std::u16string> lines;
  char16_t buffer[64];
  while (fgetws(buffer, buffer_size, stream)) lines.emplace_back(buffer);
  return lines;
}

using Lines = std::vector<std::u16string>;

TEST_F(CrtStreams, AFileNobodyMayReadCannotBeOpenedToRead) {
  write_linux_file("locked.txt", "text");
  ASSERT_EQ(chmod(linux_path("locked.txt").c_str(), 0), 0);
  for (const char16_t* mode : {u"r", u"rb", u"r+"}) {
    SCOPED_TRACE(std::string(mode, mode + std::char_traits<char16_t>::length(mode)));
    errno = 0;
    EXPECT_EQ(_wfopen(u"\\locked.txt", mode), nullptr);
    EXPECT_EQ(errno, EACCES);
  }
}

TEST_F(CrtStreams, WideReadOfAUtf16FileWithMarkReadsItsLines) {
  write_linux_file("windows/u.ini",
                   byte_order_mark + utf16_bytes(u"[a]\r\nk=\u00E9\u65E5\r\nlast"));
  FILE* stream = _wfopen(u"\\Windows\\U.INI", u"r");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(wide_lines(stream), (Lines{u"[a]\r\n", u"k=\u00E9\u65E5\r\n", u"last"}));
  EXPECT_TRUE(feof(stream));
  EXPECT_EQ(fclose(stream), 0);
}

TEST_F(CrtStreams, WideReadOfAn8BitFileWidensTheAnsiCodePage) {
  write_linux_file("a.ini", "caf\xE9 \x80\nsecond");
  FILE* stream = _wfopen(u"\\a.ini", u"r");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(wide_lines(stream), (Lines{u"caf\u00E9 \u20AC\n", u"second"}));
  fclose(stream);
}

// On a double-byte ANSI code page each character reads as MultiByteToWideChar gives it: a lead
// and a trail byte as one character, a lead byte before a zero byte or at the end of the file
// alone (the zero byte is taken with it), and a byte without a character as the page's
// default.
TEST_F(CrtStreams, WideReadOfADoubleByteFileReadsAsTheCodePageConverts) {
  host::set_ansi_code_page(932);
  auto widened = [](const std::string& bytes) {
    char16_t wide[8] = {};
    int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide, 8);
    return std::u16string(wide, length > 0 ? length : 0);
  };
  const std::string kanji = "\x93\xFA", half_width = "\xB1", undefined = "\xA0";
  write_linux_file("j.ini", kanji + half_width + undefined + "a\n" + std::string("\x93\0b\n", 4) + "\x93");
  FILE* stream = _wfopen(u"\\j.ini", u"r");
  ASSERT_NE(stream, nullptr);
  Lines lines = wide_lines(stream);
  fclose(stream);
  std::u16string lone_lead = widened("\x93").substr(0, 1);
  std::u16string first = u"\u65E5" + widened(half_width) + widened(undefined) + u"a\n";
  host::set_ansi_code_page(1252);
  EXPECT_EQ(lines, (Lines{first, lone_lead + u"b\n", lone_lead}));
}

TEST_F(CrtStreams, ALineLongerThanTheBufferIsReadInParts) {
  write_linux_file("a.ini", "abcdef\n");
  FILE* stream = _wfopen(u"\\a.ini", u"rt");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(wide_lines(stream, 4), (Lines{u"abc", u"def", u"\n"}));
  fclose(stream);
}

// The way the system's INI reader opens a file: as text, a look at the first two bytes, and
// for a UTF-16 file a second open as binary that goes on after the mark.
TEST_F(CrtStreams, MarkCheckThenBinaryReopenReadsUtf16) {
  write_linux_file("u.ini", byte_order_mark + utf16_bytes(u"key=value\r\n"));
  FILE* stream = _wfopen(u"\\u.ini", u"r");
  ASSERT_NE(stream, nullptr);
  unsigned char mark[2];
  ASSERT_EQ(fread(mark, 1, 2, stream), 2u);
  EXPECT_EQ(mark[0], 0xFF);
  EXPECT_EQ(mark[1], 0xFE);
  fclose(stream);
  stream = _wfopen(u"\\u.ini", u"rb");
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(fseek(stream, 2, SEEK_SET), 0);
  EXPECT_EQ(wide_lines(stream), (Lines{u"key=value\r\n"}));
  fclose(stream);
}

TEST_F(CrtStreams, UnicodeModeReadsUtf16WithoutAMark) {
  write_linux_file("u.txt", utf16_bytes(u"\u0416x\n"));
  FILE* stream = _wfopen(u"\\u.txt", u"r, ccs=UNICODE");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(wide_lines(stream), (Lines{u"\u0416x\n"}));
  fclose(stream);
}

TEST_F(CrtStreams, WideWritesAreUtf16InBinaryModeAndAnsiInTextMode) {
  FILE* binary = _wfopen(u"\\wide.ini", u"wb");
  ASSERT_NE(binary, nullptr);
  EXPECT_GE(fputws(u"\uFEFFa\u20AC\r\n", binary), 0);
  fclose(binary);
  EXPECT_EQ(read_linux_file("wide.ini"), byte_order_mark + utf16_bytes(u"a\u20AC\r\n"));

  FILE* text = _wfopen(u"\\narrow.ini", u"w");
  ASSERT_NE(text, nullptr);
  EXPECT_GE(fputws(u"a\u20AC\u0100\n", text), 0);  // U+0100 has no form in code page 1252
  fclose(text);
  EXPECT_EQ(read_linux_file("narrow.ini"), "a\x80?\n");
}

TEST_F(CrtStreams, NarrowOpenOfADevicePathStaysInsideTheRoot) {
  make_linux_folder("windows");
  FILE* out = fopen("\\WINDOWS\\Log.txt", "w");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(fprintf(out, "%d items\n", 3), 8);
  EXPECT_EQ(fclose(out), 0);
  EXPECT_EQ(read_linux_file("windows/Log.txt"), "3 items\n");

  // The standard library's names reach the same calls.
  std::FILE* in = std::fopen("\\windows\\log.txt", "r");
  ASSERT_NE(in, nullptr);
  char line[32];
  ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
  EXPECT_STREQ(line, "3 items\n");
  EXPECT_EQ(std::ftell(in), 8);
  EXPECT_EQ(std::fgets(line, sizeof line, in), nullptr);
  EXPECT_TRUE(std::feof(in));
  EXPECT_EQ(std::fclose(in), 0);
}

TEST_F(CrtStreams, PathsThatAreNotDevicePathsGoToTheCLibrary) {
  std::string path = linux_path("host.txt");
  FILE* stream = fopen(path.c_str(), "w");
  ASSERT_NE(stream, nullptr);
  fputs("host", stream);
  fclose(stream);
  EXPECT_EQ(read_linux_file("host.txt"), "host");
}

struct OpenFailure {
  const char16_t* path;
  const char16_t* mode;
  int error_number;
  DWORD last_error;
};

TEST_F(CrtStreams, OpensThatCannotSucceedReportErrnoAndTheLastError) {
  write_linux_file("locked.txt", "x");
  ASSERT_TRUE(SetFileAttributesW(u"\\locked.txt", FILE_ATTRIBUTE_READONLY));
  make_linux_folder("Folder");
  const OpenFailure cases[] = {
      {u"\\missing.txt", u"r", ENOENT, ERROR_FILE_NOT_FOUND},
      {u"\\Missing\\a.txt", u"w", ENOENT, ERROR_PATH_NOT_FOUND},
      {u"\\locked.txt", u"w", EACCES, ERROR_ACCESS_DENIED},
      {u"\\locked.txt", u"a", EACCES, ERROR_ACCESS_DENIED},
      {u"\\locked.txt", u"r+", EACCES, ERROR_ACCESS_DENIED},
      {u"\\Folder", u"r", EACCES, ERROR_ACCESS_DENIED},
      {u"\\..\\etc\\passwd", u"r", EACCES, ERROR_ACCESS_DENIED},
      {u"\\locked.txt", u"q", EINVAL, ERROR_INVALID_PARAMETER},
      {u"\\locked.txt", u"r, ccs=KLINGON", EINVAL, ERROR_INVALID_PARAMETER},
  };
  for (const OpenFailure& row : cases) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - cases));
    errno = 0;
    SetLastError(sentinel_error);
    EXPECT_EQ(_wfopen(row.path, row.mode), nullptr);
    EXPECT_EQ(errno, row.error_number);
    EXPECT_EQ(GetLastError(), row.last_error);
  }
  EXPECT_EQ(read_linux_file("locked.txt"), "x");
  FILE* reader = _wfopen(u"\\locked.txt", u"r");
  EXPECT_NE(reader, nullptr);
  if (reader) fclose(reader);
}

TEST_F(CrtStreams, WideRemoveAndRenameWorkOnDevicePaths) {
  write_linux_file("a.txt", "x");
  EXPECT_EQ(_wrename(u"\\A.TXT", u"\\b.txt"), 0);
  EXPECT_TRUE(linux_exists("b.txt"));
  EXPECT_EQ(_wremove(u"\\B.txt"), 0);
  EXPECT_FALSE(linux_exists("b.txt"));
  errno = 0;
  EXPECT_EQ(_wremove(u"\\b.txt"), -1);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
