// The maintenance link's files: the folder policy every client path passes, listing with and
// without contents, deleting, and storing a file in place of another.
#include "remote_link_fixture.h"

#include <host/file_hooks.h>

#include <cstring>

#include "atlas_files.h"
#include "remote_server_internal.h"

using namespace remote_testing;

namespace {

using RemoteFiles = RemoteLinkTest;

// The path checks, straight on a path field.
TEST_F(RemoteFiles, PathsMustNameAFileDirectlyInOneOfTheProgramFolders) {
  struct Case {
    const char16_t* path;
    int wildcards;
    int accepted;
  } cases[] = {
      {SETTINGS_FOLDER u"\\a.dmp", 0, 1},
      {DEFAULTS_FOLDER u"\\a.dmp", 0, 1},
      {u"\\SAYRO\\settings\\a.dmp", 0, 1},  // folders compare without regard to case
      {SETTINGS_FOLDER u"\\*.dmp", 1, 1},    // wildcards in listing and deletion patterns
      {SETTINGS_FOLDER u"\\*.dmp", 0, 0},    // but not in a file to store or import
      {SETTINGS_FOLDER u"\\a?.dmp", 0, 0},
      {SETTINGS_FOLDER u"\\..", 0, 0},
      {SETTINGS_FOLDER u"\\.", 1, 0},
      {SETTINGS_FOLDER u"\\..\\..\\Windows\\a.dmp", 0, 0},
      {SETTINGS_FOLDER u"\\sub\\a.dmp", 0, 0},
      {SETTINGS_FOLDER u"\\a/b.dmp", 0, 0},
      {SETTINGS_FOLDER u"\\", 0, 0},
      {u"\\Sayro\\a.dmp", 0, 0},
      {u"\\Windows\\a.dmp", 0, 0},
      {u"a.dmp", 0, 0},
      {u"", 0, 0},
      {u"\\Temp\\quorvel_imports\\a.atl", 0, 1},  // the reader's import folder
      {u"\\Temp\\a.atl", 0, 0},
      {SETTINGS_FOLDER u"\\\\a.dmp", 0, 0},  // repeated separators
      {u"\\Sayro\\\\Settings\\a.dmp", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
    WCHAR path[REMOTE_PATH_CHARACTERS] = {};
    std::vector<BYTE> field = path_field(c.path);
    EXPECT_EQ(c.accepted, take_program_path(field.data(), path, c.wildcards));
    if (c.accepted) {
      EXPECT_EQ(std::u16string(c.path), std::u16string(path));
    }
  }
}

TEST_F(RemoteFiles, AnEmptyFolderSettingMatchesNoPath) {
  settingspath[0] = 0;
  WCHAR path[REMOTE_PATH_CHARACTERS];
  EXPECT_EQ(0, take_program_path(path_field(u"\\a.dmp").data(), path, 0));
  EXPECT_EQ(0, take_program_path(path_field(SETTINGS_FOLDER u"\\a.dmp").data(), path, 0));
}

TEST_F(RemoteFiles, APathFieldWithoutItsZeroIsReadOnlyToItsEnd) {
  std::u16string full = SETTINGS_FOLDER u"\\";
  full.append(REMOTE_PATH_CHARACTERS - full.size(), u'x');  // fills the field, no zero
  std::vector<BYTE> field = path_field(full);
  WCHAR path[REMOTE_PATH_CHARACTERS + 8];
  std::fill(std::begin(path), std::end(path), u'#');
  ASSERT_EQ(1, take_program_path(field.data(), path, 0));
  EXPECT_EQ(full.substr(0, REMOTE_PATH_CHARACTERS - 1), std::u16string(path));
}

// A listing as the client reads it: the names with more = 1, then the closing record.
std::vector<std::u16string> read_listing(RemoteClient& client, std::vector<std::string>* contents) {
  std::vector<std::u16string> names;
  REMOTE_FILE_ENTRY entry;
  while (client.receive(&entry, sizeof entry)) {
    EXPECT_EQ(REMOTE_LINK_MAGIC, entry.magic);
    if (entry.more == 0) return names;
    names.push_back(entry.name);
    if (contents == nullptr) continue;
    std::string content;
    for (DWORD count = client.receive_word(); count != 0 && count <= 512; count = client.receive_word()) {
      std::string piece(count, '\0');
      EXPECT_TRUE(client.receive(piece.data(), static_cast<int>(count)));
      content += piece;
    }
    contents->push_back(content);
  }
  ADD_FAILURE() << "the listing did not end";
  return names;
}

TEST_F(RemoteFiles, AListingOfFoldersOnlyIsOneClosingRecord) {
  CreateDirectoryW(SETTINGS_FOLDER u"\\one", nullptr);
  CreateDirectoryW(SETTINGS_FOLDER u"\\two", nullptr);
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_LIST));
  ASSERT_TRUE(client->send_path(SETTINGS_FOLDER u"\\*"));
  EXPECT_TRUE(read_listing(*client, nullptr).empty());
  ASSERT_TRUE(client->send_request(REMOTE_VERSION));
  EXPECT_EQ(REMOTE_LINK_MAGIC, client->receive_word()) << "armed for the next request";
}

TEST_F(RemoteFiles, AListingNamesTheFilesWithTheirSizes) {
  write_device_file(SETTINGS_FOLDER u"\\a.dmp", "12345");
  write_device_file(SETTINGS_FOLDER u"\\b.dmp", "");
  write_device_file(SETTINGS_FOLDER u"\\c.txt", "x");
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_LIST));
  ASSERT_TRUE(client->send_path(SETTINGS_FOLDER u"\\*.dmp"));
  std::vector<std::u16string> names = read_listing(*client, nullptr);
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::u16string>{u"a.dmp", u"b.dmp"}), names);
}

TEST_F(RemoteFiles, AListingOutsideTheFoldersAnswersAsForNothingFound) {
  write_device_file(u"\\Windows\\secret.txt", "secret");
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_LIST_CONTENTS));
  ASSERT_TRUE(client->send_path(SETTINGS_FOLDER u"\\..\\..\\Windows\\*"));
  std::vector<std::string> contents;
  EXPECT_TRUE(read_listing(*client, &contents).empty());
}

TEST_F(RemoteFiles, ContentsFollowEachRecordInPiecesOf512EndedByZero) {
  std::string big(1000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  write_device_file(DEFAULTS_FOLDER u"\\big.dmp", big);
  write_device_file(DEFAULTS_FOLDER u"\\empty.dmp", "");
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_LIST_CONTENTS));
  ASSERT_TRUE(client->send_path(DEFAULTS_FOLDER u"\\*.dmp"));
  REMOTE_FILE_ENTRY entry;
  std::map<std::u16string, std::vector<DWORD>> counts;
  std::map<std::u16string, std::string> bytes;
  while (client->receive(&entry, sizeof entry) && entry.more == 1) {
    std::u16string name = entry.name;
    EXPECT_EQ(name == u"big.dmp" ? 1000u : 0u, entry.size_low);
    for (DWORD count = client->receive_word(); ; count = client->receive_word()) {
      counts[name].push_back(count);
      if (count == 0 || count > 512) break;
      std::string piece(count, '\0');
      ASSERT_TRUE(client->receive(piece.data(), static_cast<int>(count)));
      bytes[name] += piece;
    }
  }
  EXPECT_EQ(0u, entry.more);
  EXPECT_EQ((std::vector<DWORD>{512, 488, 0}), counts[u"big.dmp"]);
  EXPECT_EQ(big, bytes[u"big.dmp"]);
  EXPECT_EQ((std::vector<DWORD>{0}), counts[u"empty.dmp"]);
}

// The answers of a deletion: the notices, then the outcome.
std::vector<DWORD> read_deletion(RemoteClient& client) {
  std::vector<DWORD> words;
  REMOTE_ANSWER answer;
  while (client.receive_answer(&answer)) {
    EXPECT_EQ(REMOTE_LINK_MAGIC, answer.magic);
    words.push_back(answer.word);
    if (answer.word != REMOTE_DELETED_NOTICE) break;
  }
  return words;
}

TEST_F(RemoteFiles, DeletingSendsANoticePerFileThenTheOutcome) {
  write_device_file(SETTINGS_FOLDER u"\\a.dmp", "a");
  write_device_file(SETTINGS_FOLDER u"\\b.dmp", "b");
  write_device_file(SETTINGS_FOLDER u"\\c.dmp", "c");
  SetFileAttributesW(SETTINGS_FOLDER u"\\c.dmp", FILE_ATTRIBUTE_READONLY);
  write_device_file(SETTINGS_FOLDER u"\\keep.txt", "k");
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_DELETE));
  ASSERT_TRUE(client->send_path(SETTINGS_FOLDER u"\\*.dmp"));
  EXPECT_EQ((std::vector<DWORD>{2, 2, 2, 1}), read_deletion(*client));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(SETTINGS_FOLDER u"\\c.dmp"));
  EXPECT_EQ("k", read_device_file(SETTINGS_FOLDER u"\\keep.txt"));
}

TEST_F(RemoteFiles, DeletingNothingAnswersOneAndOutsideTheFoldersZero) {
  write_device_file(u"\\Sayro\\outside.dmp", "o");
  struct Case {
    const char16_t* pattern;
    std::vector<DWORD> answers;
  } cases[] = {
      {SETTINGS_FOLDER u"\\*.none", {1}},
      {u"\\Sayro\\*.dmp", {0}},
      {u"nobackslash", {0}},
  };
  auto client = connect();
  for (const Case& c : cases) {
    ASSERT_TRUE(client->send_request(REMOTE_DELETE));
    ASSERT_TRUE(client->send_path(c.pattern));
    EXPECT_EQ(c.answers, read_deletion(*client));
  }
  EXPECT_EQ("o", read_device_file(u"\\Sayro\\outside.dmp"));
}

FILETIME file_time(DWORD low, DWORD high) { return FILETIME{low, high}; }

REMOTE_TRANSFER transfer_record(const std::u16string& target, DWORD size, DWORD chunk, DWORD attributes) {
  REMOTE_TRANSFER record = {};
  std::memcpy(record.target, target.data(), target.size() * 2);
  record.creation_time = file_time(0x11111111, 0x01D00000);
  record.last_access_time = file_time(0x22222222, 0x01D00001);
  record.last_write_time = file_time(0x33333333, 0x01D00002);
  record.attributes = attributes;
  record.size = size;
  record.chunk_size = chunk;
  return record;
}

bool send_transfer(RemoteClient& client, const REMOTE_TRANSFER& record, const std::string& content) {
  return client.send_request(REMOTE_STORE) && client.send_bytes(&record, sizeof record) &&
         (content.empty() || client.send_bytes(content.data(), static_cast<int>(content.size())));
}

TEST_F(RemoteFiles, StoringReplacesAReadOnlyFileWithTheRecordsTimesAndAttributes) {
  const std::u16string target = SETTINGS_FOLDER u"\\map.dmp";
  write_device_file(target, "old content");
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
  std::string content(700, 'n');
  auto client = connect();
  REMOTE_TRANSFER record = transfer_record(target, 700, 256, FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(send_transfer(*client, record, content));
  REMOTE_ANSWER answer = {};
  ASSERT_TRUE(client->receive_answer(&answer));
  EXPECT_EQ(1u, answer.word);
  EXPECT_EQ(content, read_device_file(target));
  WIN32_FIND_DATAW data = {};
  HANDLE found = FindFirstFileW(target.c_str(), &data);
  ASSERT_NE(INVALID_HANDLE_VALUE, found);
  FindClose(found);
  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_READONLY), data.dwFileAttributes & ~FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(record.creation_time.dwLowDateTime, data.ftCreationTime.dwLowDateTime);
  EXPECT_EQ(record.last_write_time.dwHighDateTime, data.ftLastWriteTime.dwHighDateTime);
  EXPECT_EQ(record.last_write_time.dwLowDateTime, data.ftLastWriteTime.dwLowDateTime);
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(SETTINGS_FOLDER u"\\remote.tmp"));
  ASSERT_TRUE(client->send_request(REMOTE_VERSION));
  EXPECT_EQ(REMOTE_LINK_MAGIC, client->receive_word()) << "armed for the next request";
}

TEST_F(RemoteFiles, FlagsOtherThanPlainFileAttributesAreDropped) {
  const std::u16string target = DEFAULTS_FOLDER u"\\new.dmp";
  auto client = connect();
  const DWORD asked = 0x80000000 | 0x04000000 | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN;
  ASSERT_TRUE(send_transfer(*client, transfer_record(target, 3, 3, asked), "abc"));
  EXPECT_EQ(REMOTE_LINK_MAGIC, client->receive_word());
  EXPECT_EQ(1u, client->receive_word());
  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN),
            GetFileAttributesW(target.c_str()) & ~FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ("abc", read_device_file(target));
}

TEST_F(RemoteFiles, AHugeChunkSizeIsReceivedInPiecesOfTheCap) {
  const std::u16string target = SETTINGS_FOLDER u"\\large.dmp";
  std::string content(150000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  auto client = connect();
  ASSERT_TRUE(send_transfer(*client, transfer_record(target, 150000, 0xFFFFFFF0, 0), content));
  EXPECT_EQ(REMOTE_LINK_MAGIC, client->receive_word());
  EXPECT_EQ(1u, client->receive_word());
  EXPECT_EQ(content, read_device_file(target));
}

TEST_F(RemoteFiles, ASizeOfZeroStoresAnEmptyFileAtOnce) {
  const std::u16string target = SETTINGS_FOLDER u"\\empty.dmp";
  write_device_file(target, "was here");
  auto client = connect();
  ASSERT_TRUE(send_transfer(*client, transfer_record(target, 0, 0, FILE_ATTRIBUTE_NORMAL), ""));
  EXPECT_EQ(REMOTE_LINK_MAGIC, client->receive_word());
  EXPECT_EQ(1u, client->receive_word());
  EXPECT_EQ("", read_device_file(target));
}

TEST_F(RemoteFiles, RefusedTransfersCloseTheClientAndKeepTheOldFile) {
  const std::u16string target = SETTINGS_FOLDER u"\\keep.dmp";
  write_device_file(target, "old");
  struct Case {
    const char* name;
    REMOTE_TRANSFER record;
  } cases[] = {
      {"chunk size 0 with content to come", transfer_record(target, 10, 0, 0)},
      {"outside the folders", transfer_record(u"\\Windows\\keep.dmp", 3, 3, 0)},
      {"a wildcard name", transfer_record(SETTINGS_FOLDER u"\\*.dmp", 3, 3, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto client = connect();
    ASSERT_TRUE(send_transfer(*client, c.record, ""));
    EXPECT_TRUE(client->closed_by_server());
  }
  EXPECT_EQ("old", read_device_file(target));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(u"\\Windows\\keep.dmp"));
}

// A store's temporary path is its target's folder followed by "remote.tmp". A folder part that
// leaves no room for that name, or that repeats its separator, is refused as a path outside the
// folders (the client is closed); the fields beside the temporary path stay as they were. The
// longest target that leaves room is stored.
TEST_F(RemoteFiles, AStoreTargetWhoseFolderLeavesNoRoomForTheTemporaryIsRefused) {
  const std::u16string folder = SETTINGS_FOLDER u"\\";
  const size_t field_characters = REMOTE_PATH_CHARACTERS - 1;  // the longest the field keeps
  std::u16string backslashes = SETTINGS_FOLDER;
  backslashes.append(field_characters - 1 - backslashes.size(), u'\\');
  backslashes += u"x";
  std::u16string longest = folder;
  longest.append(field_characters - folder.size(), u'n');
  struct Case {
    const char* name;
    std::u16string target;
    bool stored;
  } cases[] = {
      {"a folder part of 258 characters, nearly all backslashes", backslashes, false},
      {"a doubled separator before the name", SETTINGS_FOLDER u"\\\\twice.dmp", false},
      {"a doubled separator inside the folder", u"\\Sayro\\\\Settings\\inside.dmp", false},
      {"the longest name the field keeps", longest, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto client = connect();
    // A listing leaves its pattern in the import path, which the store must not touch.
    const std::u16string pattern = SETTINGS_FOLDER u"\\*.none";
    ASSERT_TRUE(client->send_request(REMOTE_LIST));
    ASSERT_TRUE(client->send_path(pattern));
    EXPECT_TRUE(read_listing(*client, nullptr).empty());
    ASSERT_TRUE(send_transfer(*client, transfer_record(c.target, 3, 3, 0), "abc"));
    if (c.stored) {
      REMOTE_ANSWER answer = {};
      ASSERT_TRUE(client->receive_answer(&answer));
      EXPECT_EQ(1u, answer.word);
      EXPECT_EQ("abc", read_device_file(c.target));
      EXPECT_EQ(folder + u"remote.tmp", std::u16string(remote_server.transfer.temporary));
    } else {
      EXPECT_TRUE(client->closed_by_server());
      const WCHAR* temporary = remote_server.transfer.temporary;
      EXPECT_NE(temporary + MAX_PATH, std::find(temporary, temporary + MAX_PATH, 0))
          << "the temporary path ends inside its field";
    }
    EXPECT_EQ(0, remote_server.import_pending);
    EXPECT_EQ(pattern, std::u16string(remote_server.import_path));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(SETTINGS_FOLDER u"\\remote.tmp"));
  }
}

// With a settings folder of 248 characters the temporary path fills MAX_PATH exactly; one more
// character and a store there is refused.
TEST_F(RemoteFiles, AStoreIsRefusedWhenTheProgramFolderItselfLeavesNoRoomForTheTemporary) {
  struct Case {
    size_t folder_characters;
    bool stored;
  } cases[] = {{248, true}, {249, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder_characters);
    std::u16string folder = u"\\Sayro\\";
    folder.append(c.folder_characters - folder.size(), u'L');
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    wcscpy(settingspath, folder.c_str());
    const std::u16string target = folder + u"\\a";
    auto client = connect();
    ASSERT_TRUE(send_transfer(*client, transfer_record(target, 3, 3, 0), "abc"));
    if (c.stored) {
      EXPECT_EQ(REMOTE_LINK_MAGIC, client->receive_word());
      EXPECT_EQ(1u, client->receive_word());
      EXPECT_EQ("abc", read_device_file(target));
      EXPECT_EQ(static_cast<size_t>(MAX_PATH - 1),
                std::char_traits<char16_t>::length(remote_server.transfer.temporary));
    } else {
      EXPECT_TRUE(client->closed_by_server());
      EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(target.c_str()));
    }
    EXPECT_EQ(0, remote_server.import_pending);
  }
}

// Listing and deleting refuse repeated separators as they refuse paths outside the folders.
TEST_F(RemoteFiles, ListingAndDeletingRefuseRepeatedSeparators) {
  write_device_file(SETTINGS_FOLDER u"\\a.dmp", "a");
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_LIST));
  ASSERT_TRUE(client->send_path(SETTINGS_FOLDER u"\\\\*.dmp"));
  EXPECT_TRUE(read_listing(*client, nullptr).empty());
  ASSERT_TRUE(client->send_request(REMOTE_DELETE));
  ASSERT_TRUE(client->send_path(SETTINGS_FOLDER u"\\\\*.dmp"));
  EXPECT_EQ((std::vector<DWORD>{0}), read_deletion(*client));
  EXPECT_EQ("a", read_device_file(SETTINGS_FOLDER u"\\a.dmp"));
}

TEST_F(RemoteFiles, AFailedWriteAnswersZeroKeepsTheOldFileAndLeavesNoTemporary) {
  const std::u16string target = SETTINGS_FOLDER u"\\keep.dmp";
  write_device_file(target, "old");
  auto client = connect();
  host::shorten_next_file_write(1);
  ASSERT_TRUE(send_transfer(*client, transfer_record(target, 6, 3, 0), "abcdef"));
  REMOTE_ANSWER answer = {};
  ASSERT_TRUE(client->receive_answer(&answer));
  EXPECT_EQ(0u, answer.word);
  EXPECT_TRUE(client->closed_by_server());
  EXPECT_EQ("old", read_device_file(target));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(SETTINGS_FOLDER u"\\remote.tmp"));
}

TEST_F(RemoteFiles, AClientThatLeavesDuringATransferLeavesNoTemporary) {
  const std::u16string target = SETTINGS_FOLDER u"\\half.dmp";
  {
    auto client = connect();
    ASSERT_TRUE(send_transfer(*client, transfer_record(target, 100, 10, 0), "0123456789"));
    ASSERT_TRUE(client->send_request(REMOTE_VERSION, 0));  // eight more bytes of content
  }
  // The next client is served once the first one's end was handled.
  auto next = connect();
  ASSERT_TRUE(next->send_request(REMOTE_VERSION));
  EXPECT_EQ(REMOTE_LINK_MAGIC, next->receive_word());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(SETTINGS_FOLDER u"\\remote.tmp"));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(target.c_str()));
}

}  // namespace
