// The socket calls on the loopback address: data both ways, blocking and non-blocking modes,
// the platform's error codes.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <cstring>
#include <string>

#include "loopback.h"

using namespace winsock_testing;

namespace {

constexpr DWORD SENTINEL = 0xDEADBEEF;

class SocketCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    ASSERT_EQ(MAKEWORD(2, 2), data.wVersion);
    listening = listen_on_free_port(&port);
    ASSERT_NE(INVALID_SOCKET, listening);
  }
  void TearDown() override {
    closesocket(listening);
    WSACleanup();
  }
  SOCKET listening = INVALID_SOCKET;
  u_short port = 0;
};

TEST_F(SocketCalls, BytesPassBothWaysOverLoopback) {
  SOCKET client = connect_client(port);
  ASSERT_NE(INVALID_SOCKET, client);
  SOCKET served = accept(listening, nullptr, nullptr);
  ASSERT_NE(INVALID_SOCKET, served);
  ASSERT_EQ(5, send(client, "hello", 5, 0));
  char got[8] = {};
  ASSERT_EQ(5, recv(served, got, sizeof got, 0));
  EXPECT_EQ(std::string("hello"), got);
  ASSERT_EQ(2, send(served, "ok", 2, 0));
  ASSERT_EQ(2, recv(client, got, sizeof got, 0));
  EXPECT_EQ(0, std::memcmp(got, "ok", 2));
  // The end of the stream reads as 0.
  ASSERT_EQ(0, shutdown(served, SD_SEND));
  EXPECT_EQ(0, recv(client, got, sizeof got, 0));
  closesocket(served);
  closesocket(client);
}

TEST_F(SocketCalls, APortThatIsListenedOnIsInUse) {
  SOCKET second = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in where = loopback_address(port);
  SetLastError(SENTINEL);
  EXPECT_EQ(SOCKET_ERROR, bind(second, reinterpret_cast<sockaddr*>(&where), sizeof where));
  EXPECT_EQ(WSAEADDRINUSE, WSAGetLastError());
  closesocket(second);
}

// Connections that closed leave the port free for a new listener at once.
TEST_F(SocketCalls, AClosedListenersPortCanBeBoundAgainAfterItsConnectionsClosed) {
  SOCKET client = connect_client(port);
  SOCKET served = accept(listening, nullptr, nullptr);
  ASSERT_NE(INVALID_SOCKET, served);
  closesocket(served);
  closesocket(client);
  closesocket(listening);
  listening = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in where = loopback_address(port);
  EXPECT_EQ(0, bind(listening, reinterpret_cast<sockaddr*>(&where), sizeof where));
}

TEST_F(SocketCalls, AddressReuseIsNotOffered) {
  BOOL on = TRUE;
  SetLastError(SENTINEL);
  EXPECT_EQ(SOCKET_ERROR, setsockopt(listening, SOL_SOCKET, SO_REUSEADDR,
                                     reinterpret_cast<const char*>(&on), sizeof on));
  EXPECT_EQ(WSAENOPROTOOPT, WSAGetLastError());
}

TEST_F(SocketCalls, ANonBlockingReceiveWithNothingThereWouldBlock) {
  SOCKET client = connect_client(port);
  SOCKET served = accept(listening, nullptr, nullptr);
  u_long on = 1;
  ASSERT_EQ(0, ioctlsocket(served, FIONBIO, &on));
  char got[4];
  SetLastError(SENTINEL);
  EXPECT_EQ(SOCKET_ERROR, recv(served, got, sizeof got, 0));
  EXPECT_EQ(WSAEWOULDBLOCK, WSAGetLastError());
  send(client, "abc", 3, 0);
  u_long waiting = 0;
  for (int tries = 0; tries < 500 && waiting < 3; ++tries) {
    ioctlsocket(served, FIONREAD, &waiting);
    if (waiting < 3) Sleep(10);
  }
  EXPECT_EQ(3u, waiting);
  closesocket(served);
  closesocket(client);
}

TEST_F(SocketCalls, CallsOnUnknownSocketsOrBeforeStartUpFail) {
  SetLastError(SENTINEL);
  EXPECT_EQ(SOCKET_ERROR, closesocket(0x7777));
  EXPECT_EQ(WSAENOTSOCK, WSAGetLastError());
  char byte;
  SetLastError(SENTINEL);
  EXPECT_EQ(SOCKET_ERROR, recv(0x7777, &byte, 1, 0));
  EXPECT_EQ(WSAENOTSOCK, WSAGetLastError());

  ASSERT_EQ(0, WSACleanup());  // the fixture's start-up is undone: the listener is closed
  SetLastError(SENTINEL);
  EXPECT_EQ(INVALID_SOCKET, socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  EXPECT_EQ(WSANOTINITIALISED, WSAGetLastError());
  WSADATA data;
  ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
  SetLastError(SENTINEL);
  EXPECT_EQ(SOCKET_ERROR, closesocket(listening));
  EXPECT_EQ(WSAENOTSOCK, WSAGetLastError());
}

TEST_F(SocketCalls, ConnectingToAPortNobodyListensOnIsRefused) {
  closesocket(listening);
  listening = INVALID_SOCKET;
  SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in where = loopback_address(port);
  SetLastError(SENTINEL);
  EXPECT_EQ(SOCKET_ERROR, connect(client, reinterpret_cast<sockaddr*>(&where), sizeof where));
  EXPECT_EQ(WSAECONNREFUSED, WSAGetLastError());
  closesocket(client);
}

TEST(SocketAddresses, DottedAddressesAreReadOrRefused) {
  struct Case {
    const char* text;
    unsigned long expected;
  } cases[] = {
      {"127.0.0.1", htonl(0x7F000001)}, {"0.0.0.0", 0},   {"192.168.1.20", htonl(0xC0A80114)},
      {"256.0.0.1", INADDR_NONE},       {"1.2.3", INADDR_NONE}, {"1.2.3.4x", INADDR_NONE},
      {"", INADDR_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, inet_addr(c.text));
  }
  EXPECT_EQ(0x3412, htons(0x1234));
  EXPECT_EQ(0x78563412ul, htonl(0x12345678));
}

}  // namespace
