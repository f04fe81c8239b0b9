// The record of the browser's page requests (host/page_requests.h).
#include <host/page_requests.h>

#include "kernel/internal/recorder.h"

namespace host {
namespace {

Recorder<PageRequest>& page_requests() {
  static auto* record = new Recorder<PageRequest>;
  return *record;
}

}  // namespace

void record_page_request(PageRequest request) {
  request.time = GetTickCount();
  page_requests().add(std::move(request));
}

std::vector<PageRequest> take_page_requests() { return page_requests().take(); }

}  // namespace host
