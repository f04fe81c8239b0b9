// What the page server's status answer reads of the browser side: the busy flag, the
// compatible-page test and the browser's ready state. The COM object fills it.
#pragma once

#include <windows.h>

class PageStatusSource {
 public:
  virtual ~PageStatusSource() = default;
  // True while a page is loading (or none was read yet): only register, unregister and status
  // are served then.
  virtual bool is_busy() = 0;
  virtual bool is_compatible_page() = 0;
  // The browser's ready state, 0 to 4.
  virtual DWORD ready_state() = 0;
};
