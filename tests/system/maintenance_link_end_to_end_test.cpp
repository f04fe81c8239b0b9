// The maintenance link on the booted phone: the reader started with "-remote_train" (the command
// line of the setup's shortcut Train.lnk) listens on the loopback address; a maintenance client
// there asks for the link's version and the reader's information and gets them; the reader's
// "-q" ends the link.
#include "reader_on_the_phone.h"
#include "remote_client.h"
#include "test_record.h"

namespace {

using remote_testing::RemoteClient;

class MaintenanceLinkOnThePhone : public phone_test::ReaderOnThePhone {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    ReaderOnThePhone::SetUp();
  }
  void TearDown() override {
    ReaderOnThePhone::TearDown();
    WSACleanup();
  }
  std::u16string reader_arguments() const override { return u"-remote_train"; }
};

using phone_test::narrow;

TEST_F(MaintenanceLinkOnThePhone, AClientGetsTheVersionAndTheReadersFoldersAndTheLinkEndsWithTheReader) {
  readers_lines(spoken());  // the start-up's speech is over
  RemoteClient client(static_cast<u_short>(REMOTE_DEFAULT_PORT));
  ASSERT_TRUE(client.connected()) << "the reader listens on the loopback port " << REMOTE_DEFAULT_PORT;

  ASSERT_TRUE(client.send_request(REMOTE_VERSION));
  REMOTE_ANSWER version = {};
  ASSERT_TRUE(client.receive_answer(&version)) << "the version's answer";
  EXPECT_EQ(version.magic, REMOTE_LINK_MAGIC);
  EXPECT_EQ(version.word, REMOTE_FORMAT_VERSION);

  ASSERT_TRUE(client.send_request(REMOTE_INFORMATION));
  REMOTE_INFORMATION_RECORD information = {};
  ASSERT_TRUE(client.receive(&information, sizeof information)) << "the information record";
  OSVERSIONINFOW platform = {};
  platform.dwOSVersionInfoSize = sizeof platform;
  ASSERT_TRUE(GetVersionExW(&platform));
  EXPECT_EQ(information.magic, REMOTE_LINK_MAGIC);
  EXPECT_EQ(information.kind, REMOTE_INFORMATION_KIND);
  EXPECT_EQ(information.major_version, platform.dwMajorVersion);
  EXPECT_EQ(information.minor_version, platform.dwMinorVersion);
  EXPECT_EQ(narrow(information.settingspath), "\\Program Files\\Pellor\\Sayro\\Settings");
  EXPECT_EQ(narrow(information.defaultspath), "\\Windows\\Defaults") << "where the package puts the defaults";

  phone::stop_reader();
  EXPECT_TRUE(client.closed_by_server()) << "the reader's end closed the client's connection";
  RemoteClient late(static_cast<u_short>(REMOTE_DEFAULT_PORT));
  EXPECT_FALSE(late.connected()) << "nothing listens once the reader has ended";
}

}  // namespace
