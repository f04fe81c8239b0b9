// What the phone's browser asked of the web for its pages, for tests and the simulated phone:
// the phone's pages are files of the device root and no request leaves the phone, so each one
// the browser sends (an address typed or followed, a form sent, Back) is recorded with its
// method and body; the record keeps the most recent entries (host/recorders.h).
#pragma once

#include <windows.h>

#include <host/recorders.h>

#include <string>
#include <vector>

namespace host {

struct PageRequest {
  bool post = false;
  std::u16string address;  // with the query a form's GET put in it
  std::string body;        // the encoded fields of a form's POST
  DWORD time = 0;          // the tick count when it was sent
};

void record_page_request(PageRequest request);
// The requests since the last call, oldest first; the record is emptied.
std::vector<PageRequest> take_page_requests();

}  // namespace host
