// A second client program for the arbitration tests: its command line, what it logs and how
// the tests find it.
#pragma once

#include <windows.h>

#define PEER_CLASS u"ZymPeerWindow"
#define PEER_READY_EVENT u"ZymTest_PeerReady"
#define PEER_LOG u"ZymTest_PeerLog"

// The peer's notification message.
constexpr UINT peer_message = WM_USER + 3;

// Command line: "<kind> <answers notification 1: 0/1> <speaks when asked: 0/1>".
struct PeerLog {
  LONG attach_result;
  LONG count;
  DWORD codes[64];  // notification codes received, in order
  LONG speak_result;
};
