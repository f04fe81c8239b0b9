// Scripted controls for tests: windows of a control's class name (a list view, a tree view, a
// toolbar...) whose state messages a script answers, for the controls the window system does
// not have. The window system's own messages go to the default window procedure.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <vector>

namespace host::testing {

using ControlScript = std::function<LRESULT(UINT message, WPARAM wparam, LPARAM lparam)>;

// A visible top window of the class (registered on first use) at 0,0, 100 by 60 pixels.
HWND create_scripted_control(const char16_t* class_name, DWORD style, ControlScript script,
                             const char16_t* text = u"", DWORD ex_style = 0);
// Destroys every scripted control and forgets the messages.
void destroy_scripted_controls();
// The state messages the scripts were sent, in order; and forgetting them.
const std::vector<UINT>& scripted_messages();
void clear_scripted_messages();

// A script answering from a table of messages and results; 0 for the others.
ControlScript answers_from(std::map<UINT, LRESULT> table);

}  // namespace host::testing
