// Whether the reader is in a wait of its own for the screen to settle (after an action, before
// acting on an element chosen from a list, or holding a situation seen while it was drawn), for
// the tests on the running phone that wait for the reader to come to rest before they take what
// it said.
#include <windows.h>

#include "reader_state.h"

extern "C" DWORD sayro_action_waiting(void) { return action_wait.waiting != 0 || situation_held != 0 ? 1 : 0; }
