// The registered clients of the page server and the page events posted to them.
#include "page_server.h"

namespace {

// A registration whose window was destroyed; window 0 (registered without a handle) never is.
bool window_is_gone(HWND window) { return window != nullptr && !IsWindow(window); }

}  // namespace

// A client id already present keeps its first window, unless that window no longer exists:
// then the registration was a dead one, as notify_clients would drop it.
void PageServer::register_client(DWORD client_id, HWND window) {
  EnterCriticalSection(&clients_lock_);
  auto found = clients_.find(client_id);
  if (found == clients_.end()) clients_.emplace(client_id, window);
  else if (window_is_gone(found->second)) found->second = window;
  LeaveCriticalSection(&clients_lock_);
}

void PageServer::unregister_client(DWORD client_id) {
  EnterCriticalSection(&clients_lock_);
  clients_.erase(client_id);
  LeaveCriticalSection(&clients_lock_);
}

std::map<DWORD, HWND> PageServer::clients() const {
  EnterCriticalSection(&clients_lock_);
  std::map<DWORD, HWND> copy = clients_;
  LeaveCriticalSection(&clients_lock_);
  return copy;
}

// Posted, never sent, so that the browser thread does not wait for a reader.
void PageServer::notify_clients(LPARAM event) {
  EnterCriticalSection(&clients_lock_);
  for (auto client = clients_.begin(); client != clients_.end();) {
    if (window_is_gone(client->second)) {
      client = clients_.erase(client);
      continue;
    }
    if (client->second != nullptr) PostMessageW(client->second, WM_PAGE_EVENT, 0, event);
    ++client;
  }
  LeaveCriticalSection(&clients_lock_);
}
