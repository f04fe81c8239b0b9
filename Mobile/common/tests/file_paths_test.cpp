#include "file_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string text(const WCHAR* s) { return s; }

struct SplitCase {
  const WCHAR* path;
  const WCHAR* folder;
  const WCHAR* name;
  const WCHAR* extension;
};

TEST(FilePaths, SplitPathGivesFolderNameAndExtensionOfTheLastComponent) {
  const SplitCase cases[] = {
      {u"\\Windows\\voice.ini", u"\\Windows\\", u"voice", u".ini"},
      {u"\\Windows\\a.b\\file", u"\\Windows\\a.b\\", u"file", u""},
      {u"\\Windows\\a.b\\file.tar.gz", u"\\Windows\\a.b\\", u"file.tar", u".gz"},
      {u"name.txt", u"", u"name", u".txt"},
      {u"\\Windows\\", u"\\Windows\\", u"", u""},
      {u"plain", u"", u"plain", u""},
      {u"", u"", u"", u""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(std::string(c.path, c.path + text(c.path).size()));
    WCHAR drive[8] = u"x", folder[64], name[64], extension[64];
    split_path(c.path, drive, folder, name, extension);
    EXPECT_EQ(text(drive), u"");
    EXPECT_EQ(text(folder), c.folder);
    EXPECT_EQ(text(name), c.name);
    EXPECT_EQ(text(extension), c.extension);
  }
}

TEST(FilePaths, SplitPathFillsOnlyTheOutputsAsked) {
  WCHAR name[64];
  split_path(u"\\a\\b.c", nullptr, nullptr, name, nullptr);
  EXPECT_EQ(text(name), u"b");
}

struct MakeCase {
  const WCHAR* drive;
  const WCHAR* folder;
  const WCHAR* name;
  const WCHAR* extension;
  const WCHAR* path;
};

TEST(FilePaths, MakePathJoinsThePartsWithSeparators) {
  const MakeCase cases[] = {
      {nullptr, nullptr, u"name", u"ext", u"\\name.ext"},
      {nullptr, u"\\Windows\\", u"voice", u"ini", u"\\Windows\\voice.ini"},
      {nullptr, u"\\Windows", u"voice", u"ini", u"\\Windows\\voice.ini"},
      {u"C:", u"Windows", u"voice", u"ini", u"\\Windows\\voice.ini"},
      {u"C:", u"\\Windows", nullptr, nullptr, u"\\Windows"},
      {nullptr, u"Windows", u"voice", nullptr, u"Windows\\voice"},
      {nullptr, u"\\Windows\\", u"voice", u".ini", u"\\Windows\\voice.ini"},
      {nullptr, u"\\Windows\\", u"voice.", u"ini", u"\\Windows\\voice.ini"},
      {nullptr, nullptr, nullptr, nullptr, u""},
  };
  for (const MakeCase& c : cases) {
    SCOPED_TRACE(std::string(c.path, c.path + text(c.path).size()));
    WCHAR out[128] = u"stale";
    make_path(out, c.drive, c.folder, c.name, c.extension);
    EXPECT_EQ(text(out), c.path);
  }
}

TEST(FilePaths, SplitThenMakeGivesThePathBack) {
  const WCHAR* paths[] = {u"\\Windows\\voice.ini", u"\\Windows\\a.b\\file", u"\\x\\y.z"};
  for (const WCHAR* path : paths) {
    WCHAR drive[8], folder[64], name[64], extension[64], out[128];
    split_path(path, drive, folder, name, extension);
    make_path(out, drive, folder, name, extension);
    EXPECT_EQ(text(out), path);
  }
}

}  // namespace
