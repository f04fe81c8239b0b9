// Message boxes answered from a script: tests queue the answers (IDOK, IDYES, ...) and read
// back which message boxes were asked.
#pragma once

#include <windows.h>

#include <host/recorders.h>

#include <string>
#include <vector>

namespace host {

struct MessageBoxCall {
  HWND owner;
  std::u16string text;
  std::u16string caption;
  UINT type;
  int answer;
};

// Answers for the next message boxes, in order. Without one, a message box answers with
// its default button.
void script_message_box_answers(const std::vector<int>& answers);
// The message boxes asked since the last call, oldest first: the most recent
// recorded_events_limit of them (host/recorders.h).
std::vector<MessageBoxCall> take_message_box_calls();

}  // namespace host
