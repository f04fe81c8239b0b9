#include "test_window.h"

namespace {

const WCHAR class_name[] = u"QvlwmvidV2TestWindow";

void register_class_once() {
  static bool registered = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.lpszClassName = class_name;
    return RegisterClassW(&window_class) != 0;
  }();
  (void)registered;
}

}  // namespace

TestWindow::TestWindow() {
  register_class_once();
  window_ = CreateWindowW(class_name, u"reader", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                          nullptr);
}

TestWindow::~TestWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

std::vector<MSG> TestWindow::take_posted(UINT message) {
  std::vector<MSG> posted;
  MSG msg;
  while (PeekMessageW(&msg, window_, message, message, PM_REMOVE)) posted.push_back(msg);
  return posted;
}
