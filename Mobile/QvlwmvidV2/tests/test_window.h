// A window of the test's own thread that collects what is posted to it.
#pragma once

#include <windows.h>

#include <vector>

class TestWindow {
 public:
  TestWindow();
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND handle() const { return window_; }
  // The messages of this number waiting in the queue, removed, oldest first.
  std::vector<MSG> take_posted(UINT message);

 private:
  HWND window_;
};
