// Message boxes answered from a script: tests queue the answers (IDOK, IDYES, ...) and read
// back which message boxes were asked. Without a queued answer a box is shown on the screen
// and answered by the keys once the phone has asked for that (show_message_boxes); else it
// answers with its default button unseen.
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

// Answers for the next message boxes, in order.
void script_message_box_answers(const std::vector<int>& answers);
// Whether a box without a queued answer is shown and answered by the keys (the phone's user),
// or answers with its default button unseen (as the host starts).
void show_message_boxes(bool show);
// The message boxes asked since the last call, oldest first: the most recent
// recorded_events_limit of them (host/recorders.h).
std::vector<MessageBoxCall> take_message_box_calls();

}  // namespace host
