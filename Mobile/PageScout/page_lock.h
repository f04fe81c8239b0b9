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

// Gives the lock up for its scope, however often this thread holds it, and takes it back as
// often at its end: for a request that waits on the browser thread, which itself takes the lock.
// Nothing read from the page model before the gap may be used after it.
class PageLockGap {
 public:
  PageLockGap();
  ~PageLockGap();
  PageLockGap(const PageLockGap&) = delete;
  PageLockGap& operator=(const PageLockGap&) = delete;

 private:
  int given_up_ = 0;
};
