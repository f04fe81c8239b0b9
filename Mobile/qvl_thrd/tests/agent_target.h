// What the agent tests and their target program agree on.
#pragma once

#include <windows.h>

#define target_class_name u"AgentTargetWindow"
// wParam points to two words: the second gets the first plus one; answers lParam plus 1000.
constexpr UINT target_fill_wparam = WM_APP + 1;
constexpr LRESULT target_fill_answer = 1000;
// lParam points to a record whose words 6 and 7 give a text buffer and its size in characters;
// "agent" is written into it (cut to fit) and its length answered.
constexpr UINT target_fill_text_record = WM_APP + 2;
