// Event selection on the loopback address: which network events are recorded, when they may be
// recorded again, and what an accepted socket takes over from its listener.
//
// To show that an event was NOT recorded without waiting for time to pass, a witness connection
// with its own event object is used: the witness is watched again only after its recv, so its
// second byte is seen in a look at the sockets that began after everything done before the first
// byte's recv; bytes already sent on the watched socket are seen in that same look.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <cstring>
#include <vector>

#include "loopback.h"

using namespace winsock_testing;

namespace {

constexpr DWORD SAFETY_LIMIT_MS = 5000;

class NetworkEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    listening = listen_on_free_port(&port);
    ASSERT_NE(INVALID_SOCKET, listening);
    event = WSACreateEvent();
    ASSERT_EQ(0, WSAEventSelect(listening, event, FD_READ | FD_WRITE | FD_ACCEPT | FD_CLOSE));
    make_witness();
  }
  void TearDown() override {
    for (SOCKET s : sockets) closesocket(s);
    closesocket(listening);
    WSACloseEvent(event);
    WSACloseEvent(witness_event);
    WSACleanup();
  }
  SOCKET keep(SOCKET s) {
    sockets.push_back(s);
    return s;
  }
  // A second listener whose single connection only tells when the host has looked.
  void make_witness() {
    u_short witness_port;
    SOCKET witness_listener = keep(listen_on_free_port(&witness_port));
    witness_client = keep(connect_client(witness_port));
    witness = keep(accept(witness_listener, nullptr, nullptr));
    witness_event = WSACreateEvent();
    ASSERT_EQ(0, WSAEventSelect(witness, witness_event, FD_READ));
  }
  // Returns once the host has looked at the sockets after everything done so far.
  void settle() {
    witness_round();
    witness_round();
  }
  void witness_round() {
    ASSERT_EQ(1, send(witness_client, "w", 1, 0));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(witness_event, SAFETY_LIMIT_MS));
    WSANETWORKEVENTS seen;
    WSAEnumNetworkEvents(witness, witness_event, &seen);
    char byte;
    ASSERT_EQ(1, recv(witness, &byte, 1, 0));
  }
  // The events recorded for `s` once the host has looked (the event object is reset).
  long recorded(SOCKET s) {
    settle();
    WSANETWORKEVENTS seen = {};
    EXPECT_EQ(0, WSAEnumNetworkEvents(s, event, &seen));
    return seen.lNetworkEvents;
  }
  SOCKET accept_one() {
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, SAFETY_LIMIT_MS));
    return keep(accept(listening, nullptr, nullptr));
  }

  SOCKET listening = INVALID_SOCKET;
  u_short port = 0;
  WSAEVENT event = nullptr;
  SOCKET witness_client = INVALID_SOCKET;
  SOCKET witness = INVALID_SOCKET;
  WSAEVENT witness_event = nullptr;
  std::vector<SOCKET> sockets;
};

TEST_F(NetworkEvents, AcceptIsRecordedAgainOnlyAfterAccept) {
  keep(connect_client(port));
  keep(connect_client(port));
  EXPECT_EQ(FD_ACCEPT, recorded(listening));
  EXPECT_EQ(0, recorded(listening)) << "a second waiting connection records nothing before accept";
  ASSERT_NE(INVALID_SOCKET, keep(accept(listening, nullptr, nullptr)));
  EXPECT_EQ(FD_ACCEPT, recorded(listening)) << "the connection still waiting is recorded again";
}

TEST_F(NetworkEvents, TheAcceptedSocketInheritsTheSelectionAndIsNonBlocking) {
  SOCKET client = keep(connect_client(port));
  SOCKET served = accept_one();
  ASSERT_NE(INVALID_SOCKET, served);
  EXPECT_EQ(FD_WRITE, recorded(served)) << "write is recorded right after the accept";
  char byte;
  SetLastError(0);
  EXPECT_EQ(SOCKET_ERROR, recv(served, &byte, 1, 0));
  EXPECT_EQ(WSAEWOULDBLOCK, WSAGetLastError());
  ASSERT_EQ(3, send(client, "abc", 3, 0));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, SAFETY_LIMIT_MS)) << "the same event object";
  EXPECT_EQ(FD_READ, recorded(served));
}

TEST_F(NetworkEvents, ReadIsRecordedAgainOnlyAfterRecvAndWhileBytesRemain) {
  SOCKET client = keep(connect_client(port));
  SOCKET served = accept_one();
  recorded(served);
  ASSERT_EQ(4, send(client, "abcd", 4, 0));
  EXPECT_EQ(FD_READ, recorded(served));
  ASSERT_EQ(2, send(client, "ef", 2, 0));
  EXPECT_EQ(0, recorded(served)) << "more bytes record nothing before a recv";
  char got[4];
  ASSERT_EQ(2, recv(served, got, 2, 0));
  EXPECT_EQ(FD_READ, recorded(served)) << "bytes remain after the recv";
  ASSERT_EQ(4, recv(served, got, 4, 0));
  EXPECT_EQ(0, recorded(served)) << "nothing remains";
}

TEST_F(NetworkEvents, CloseIsRecordedOnceWhenThePeerGoes) {
  SOCKET client = connect_client(port);
  SOCKET served = accept_one();
  recorded(served);
  closesocket(client);
  EXPECT_EQ(FD_CLOSE, recorded(served));
  char byte;
  EXPECT_EQ(0, recv(served, &byte, 1, 0));
  EXPECT_EQ(0, recorded(served));
}

TEST_F(NetworkEvents, WriteIsRecordedAgainAfterASendThatWouldBlock) {
  SOCKET client = keep(connect_client(port));
  SOCKET served = accept_one();
  EXPECT_EQ(FD_WRITE, recorded(served));
  std::vector<char> block(16384, 'x');
  int sent_total = 0;
  int sent = 0;
  while ((sent = send(served, block.data(), static_cast<int>(block.size()), 0)) > 0) {
    sent_total += sent;
    ASSERT_LT(sent_total, 64 * 1024 * 1024) << "the send buffer never filled";
  }
  ASSERT_EQ(WSAEWOULDBLOCK, WSAGetLastError());
  EXPECT_EQ(0, recorded(served)) << "no room yet";
  for (int drained = 0; drained < sent_total;) {
    int got = recv(client, block.data(), static_cast<int>(block.size()), 0);
    ASSERT_GT(got, 0);
    drained += got;
  }
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, SAFETY_LIMIT_MS));
  EXPECT_EQ(FD_WRITE, recorded(served));
}

TEST_F(NetworkEvents, EnumeratingHandsOverTheEventsOnceAndResetsTheEventObject) {
  keep(connect_client(port));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, SAFETY_LIMIT_MS));
  WSANETWORKEVENTS seen;
  std::memset(&seen, 0xAB, sizeof seen);
  ASSERT_EQ(0, WSAEnumNetworkEvents(listening, event, &seen));
  EXPECT_EQ(FD_ACCEPT, seen.lNetworkEvents);
  EXPECT_EQ(0, seen.iErrorCode[FD_ACCEPT_BIT]);
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(event, 0));
  ASSERT_EQ(0, WSAEnumNetworkEvents(listening, nullptr, &seen));
  EXPECT_EQ(0, seen.lNetworkEvents);
  SetLastError(0);
  EXPECT_EQ(SOCKET_ERROR, WSAEnumNetworkEvents(0x7777, nullptr, &seen));
  EXPECT_EQ(WSAENOTSOCK, WSAGetLastError());
}

}  // namespace
