// The window procedure of the agent's hidden window.
#pragma once

#include <windows.h>

struct AgentState;

LRESULT CALLBACK agent_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Unmaps and closes the request block.
void agent_release_block(AgentState& state);
