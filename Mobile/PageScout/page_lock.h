// The lock that orders the page server's requests against the reading of documents: the
// dispatcher holds it for the whole of one request, the document reads on the browser thread
// hold it while they rebuild the page model.
#pragma once

#include <windows.h>

// Taken and given back by a scoped hold; recursive on one thread.
class PageLockHold {
 public:
  PageLockHold();
  ~PageLockHold();
  PageLockHold(const PageLockHold&) = delete;
  PageLockHold& operator=(const PageLockHold&) = delete;
};
