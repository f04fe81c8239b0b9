// The maintenance link's server on the loopback address: its start and failures, the requests
// that need no files, the connection's rules and the reader's part in reload and import.
#include "remote_link_fixture.h"

#include "detection_thread.h"
#include "reader_contract.h"
#include "remote_server_internal.h"

using namespace remote_testing;

namespace {

using RemoteServer = RemoteLinkTest;

TEST_F(RemoteServer, VersionAnswersTheFormatAndEchoSendsTheHeaderBack) {
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_VERSION));
  REMOTE_ANSWER answer = {};
  ASSERT_TRUE(client->receive_answer(&answer));
  EXPECT_EQ(REMOTE_LINK_MAGIC, answer.magic);
  EXPECT_EQ(2007u, answer.word);
  ASSERT_TRUE(client->send_request(REMOTE_ECHO));
  ASSERT_TRUE(client->receive_answer(&answer));
  EXPECT_EQ(REMOTE_LINK_MAGIC, answer.magic);
  EXPECT_EQ(static_cast<DWORD>(REMOTE_ECHO), answer.word);
}

TEST_F(RemoteServer, AWrongMagicOrAnUnknownCommandClosesWithoutAnAnswer) {
  struct Case {
    const char* name;
    DWORD magic;
    DWORD command;
  } cases[] = {
      {"wrong magic", REMOTE_LINK_MAGIC ^ 1, REMOTE_VERSION},
      {"command 10", REMOTE_LINK_MAGIC, 10},
      {"command above", REMOTE_LINK_MAGIC, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto client = connect();
    ASSERT_TRUE(client->send_request(c.command, c.magic));
    EXPECT_TRUE(client->closed_by_server());
  }
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_VERSION));
  EXPECT_EQ(REMOTE_LINK_MAGIC, client->receive_word()) << "the server still serves";
}

TEST_F(RemoteServer, InformationNamesThePlatformVersionAndTheTwoFolders) {
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_INFORMATION));
  REMOTE_INFORMATION_RECORD record;
  ASSERT_TRUE(client->receive(&record, sizeof record));
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof version;
  ASSERT_TRUE(GetVersionExW(&version));
  EXPECT_EQ(REMOTE_LINK_MAGIC, record.magic);
  EXPECT_EQ(2u, record.kind);
  EXPECT_EQ(version.dwMajorVersion, record.major_version);
  EXPECT_EQ(version.dwMinorVersion, record.minor_version);
  EXPECT_EQ(std::u16string(SETTINGS_FOLDER), std::u16string(record.settingspath));
  EXPECT_EQ(std::u16string(DEFAULTS_FOLDER), std::u16string(record.defaultspath));
}

TEST_F(RemoteServer, ASecondStartWhileRunningGivesZero) {
  EXPECT_EQ(0, StartRemoteServer(port));
  EXPECT_EQ(static_cast<DWORD>(REMOTE_RUNNING), RemoteServerStatus());
}

TEST_F(RemoteServer, AConnectionTakesThePlaceOfTheOneBefore) {
  auto first = connect();
  ASSERT_TRUE(first->send_request(REMOTE_VERSION));
  EXPECT_EQ(REMOTE_LINK_MAGIC, first->receive_word());
  first->receive_word();
  auto second = connect();
  EXPECT_TRUE(first->closed_by_server());
  ASSERT_TRUE(second->send_request(REMOTE_VERSION));
  EXPECT_EQ(REMOTE_LINK_MAGIC, second->receive_word());
}

TEST_F(RemoteServer, ReloadAsksTheReaderAndAnswersNothingNotEvenAfterReloadImportDone) {
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_RELOAD));
  MSG posted;
  ASSERT_TRUE(take_posted(reader_window, WM_READER_EVENT, &posted));
  EXPECT_EQ(static_cast<WPARAM>(RSIT_RELOAD_MAPS), posted.wParam);
  reload_import_done();
  // The next thing the client reads is the echo's answer: nothing came before it.
  ASSERT_TRUE(client->send_request(REMOTE_ECHO));
  REMOTE_ANSWER answer = {};
  ASSERT_TRUE(client->receive_answer(&answer));
  EXPECT_EQ(static_cast<DWORD>(REMOTE_ECHO), answer.word);
}

TEST_F(RemoteServer, ImportAsksTheReaderAndReadsNothingMoreUntilTheReaderAnswers) {
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_IMPORT));
  ASSERT_TRUE(client->send_path(SETTINGS_FOLDER u"\\new.dmp"));
  MSG posted;
  ASSERT_TRUE(take_posted(reader_window, WM_READER_EVENT, &posted));
  EXPECT_EQ(static_cast<WPARAM>(RSIT_IMPORT_FILE), posted.wParam);
  EXPECT_EQ(std::u16string(SETTINGS_FOLDER u"\\new.dmp"), std::u16string(get_import_filename()));
  // Sent before the answer: read only once the import is answered, and answered after it.
  ASSERT_TRUE(client->send_request(REMOTE_VERSION));
  reload_import_done();
  REMOTE_ANSWER answer = {};
  ASSERT_TRUE(client->receive_answer(&answer));
  EXPECT_EQ(REMOTE_LINK_MAGIC, answer.magic);
  EXPECT_EQ(REMOTE_IMPORT_DONE, answer.word);
  ASSERT_TRUE(client->receive_answer(&answer));
  EXPECT_EQ(2007u, answer.word);
}

TEST_F(RemoteServer, AnImportOutsideTheFoldersIsNotPostedAndClosesTheClient) {
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_IMPORT));
  ASSERT_TRUE(client->send_path(u"\\Windows\\new.dmp"));
  EXPECT_TRUE(client->closed_by_server());
  MSG posted;
  EXPECT_FALSE(PeekMessageW(&posted, reader_window, WM_READER_EVENT, WM_READER_EVENT, PM_REMOVE));
}

TEST_F(RemoteServer, AStreamRequestGoesToTheDetectionWindowWithoutAnAnswer) {
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_STREAM));
  MSG posted;
  ASSERT_TRUE(take_posted(reader_window, WM_OSM_STREAM, &posted));
  EXPECT_EQ(static_cast<WPARAM>(STREAM_REQUEST), posted.wParam);
  // The reader is not ready: no stream begins, so the echo sent now is not read; a new
  // connection is served at once.
  ASSERT_TRUE(client->send_request(REMOTE_ECHO));
  auto next = connect();
  EXPECT_TRUE(client->closed_by_server());
  ASSERT_TRUE(next->send_request(REMOTE_VERSION));
  EXPECT_EQ(REMOTE_LINK_MAGIC, next->receive_word());
}

TEST_F(RemoteServer, AStreamToTheClientWithoutAClientWritesNothing) {
  ASSERT_FALSE(remote_client_connected());
  StreamOutput(nullptr, STREAM_TO_CLIENT);
  auto client = connect();
  ASSERT_TRUE(client->send_request(REMOTE_ECHO));
  EXPECT_EQ(REMOTE_LINK_MAGIC, client->receive_word());
  EXPECT_EQ(static_cast<DWORD>(REMOTE_ECHO), client->receive_word());
}

TEST(RemoteServerStart, APortInUseFailsAtTheBindStepWithTheSocketError) {
  WSADATA data;
  ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
  SOCKET holder = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in where = {};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(0, bind(holder, reinterpret_cast<sockaddr*>(&where), sizeof where));
  ASSERT_EQ(0, listen(holder, 1));
  int length = sizeof where;
  getsockname(holder, reinterpret_cast<sockaddr*>(&where), &length);
  ASSERT_EQ(1, StartRemoteServer(ntohs(where.sin_port)));
  unsigned long error = 0;
  EXPECT_EQ(6u, RemoteServerError(&error, RECEIVE_LIMIT_MS));
  EXPECT_EQ(0x80072740ul, error);
  EXPECT_EQ(static_cast<DWORD>(REMOTE_STOPPED), RemoteServerStatus());
  unsigned long cleared = 1;
  EXPECT_EQ(0u, RemoteServerError(&cleared, 0)) << "read once, then cleared";
  EXPECT_EQ(0u, cleared);
  closesocket(holder);
  WSACleanup();
}

TEST(RemoteServerStart, SocketErrorsBecomeResults) {
  EXPECT_EQ(static_cast<HRESULT>(0x80072740), socket_error_result(10048));
  EXPECT_EQ(static_cast<HRESULT>(0x80072733), socket_error_result(10035));
  EXPECT_EQ(static_cast<HRESULT>(0), socket_error_result(0));
  EXPECT_EQ(static_cast<HRESULT>(-5), socket_error_result(-5));
}

}  // namespace

namespace {

// Connects to the address and port; true when a server accepted.
bool reachable(const char* address, u_short port) {
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in where = {};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = inet_addr(address);
  where.sin_port = htons(port);
  bool connected = connect(probe, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0;
  closesocket(probe);
  return connected;
}

void set_listen_address(const char16_t* address) {
  HKEY key;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, REMOTE_ADDRESS_KEY, 0, nullptr, 0,
                                           KEY_ALL_ACCESS, nullptr, &key, nullptr));
  DWORD size = static_cast<DWORD>((std::char_traits<char16_t>::length(address) + 1) * 2);
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, REMOTE_ADDRESS_VALUE, 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(address), size));
  RegCloseKey(key);
}

TEST(RemoteServerStart, TheReadersRegistryValueNamesTheAddressToListenOn) {
  WSADATA data;
  ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
  set_listen_address(u"127.0.0.2");
  u_short port = free_port();
  ASSERT_EQ(1, StartRemoteServer(port));
  unsigned long error = 1;
  EXPECT_EQ(0u, RemoteServerError(&error, RECEIVE_LIMIT_MS));
  EXPECT_TRUE(reachable("127.0.0.2", port));
  EXPECT_FALSE(reachable("127.0.0.1", port)) << "loopback only by default, else the address named";
  StopRemoteServer();
  for (int waited = 0; RemoteServerStatus() != REMOTE_STOPPED && waited < 500; ++waited) Sleep(10);
  HKEY key;
  RegOpenKeyExW(HKEY_CURRENT_USER, REMOTE_ADDRESS_KEY, 0, KEY_ALL_ACCESS, &key);
  RegDeleteValueW(key, REMOTE_ADDRESS_VALUE);
  RegCloseKey(key);
  WSACleanup();
}

}  // namespace
