// Event selection: event objects for sockets and the network events recorded for them.
#include "winsock/bsd_sockets.h"
#include "winsock/socket_table.h"

#include <algorithm>

using namespace host;
using namespace host::winsock;

extern "C" {

WSAEVENT WSACreateEvent(void) { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }
BOOL WSACloseEvent(WSAEVENT hEvent) { return CloseHandle(hEvent); }
BOOL WSASetEvent(WSAEVENT hEvent) { return SetEvent(hEvent); }
BOOL WSAResetEvent(WSAEVENT hEvent) { return ResetEvent(hEvent); }

DWORD WSAWaitForMultipleEvents(DWORD cEvents, const WSAEVENT* lphEvents, BOOL fWaitAll,
                               DWORD dwTimeout, BOOL) {
  return WaitForMultipleObjects(cEvents, lphEvents, fWaitAll, dwTimeout);
}

// Selecting makes the socket non-blocking, clears the recorded events and lets every selected
// event be recorded again as soon as its condition holds.
int WSAEventSelect(SOCKET s, WSAEVENT hEventObject, long lNetworkEvents) {
  {
    std::lock_guard hold(socket_table().lock);
    SocketEntry* entry = find_socket(s);
    if (entry == nullptr) return SOCKET_ERROR;
    if (lNetworkEvents != 0 && hEventObject == nullptr) {
      SetLastError(WSAEINVAL);
      return SOCKET_ERROR;
    }
    int done = bsd::set_nonblocking(entry->fd, true);
    if (done < 0) {
      SetLastError(static_cast<DWORD>(-done));
      return SOCKET_ERROR;
    }
    entry->nonblocking = true;
    entry->event = hEventObject;
    entry->selected = lNetworkEvents;
    entry->recorded = 0;
    std::fill(std::begin(entry->errors), std::end(entry->errors), 0);
    entry->read_enabled = true;
    entry->accept_enabled = true;
    entry->read_stalled = false;
  }
  rewatch_sockets();
  return 0;
}

// Hands over and clears the recorded events; resets the event object when one is given.
int WSAEnumNetworkEvents(SOCKET s, WSAEVENT hEventObject, LPWSANETWORKEVENTS lpNetworkEvents) {
  std::lock_guard hold(socket_table().lock);
  SocketEntry* entry = find_socket(s);
  if (entry == nullptr) return SOCKET_ERROR;
  if (lpNetworkEvents == nullptr) {
    SetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  if (hEventObject != nullptr && !ResetEvent(hEventObject)) {
    SetLastError(WSAEINVAL);
    return SOCKET_ERROR;
  }
  lpNetworkEvents->lNetworkEvents = entry->recorded;
  std::copy(std::begin(entry->errors), std::end(entry->errors), lpNetworkEvents->iErrorCode);
  entry->recorded = 0;
  std::fill(std::begin(entry->errors), std::end(entry->errors), 0);
  return 0;
}

}  // extern "C"
