// Reading the situations of the situation library from another program: the area tree of each
// situation that detection made, as text, for a view of the analysis beside the screen (the
// simulated phone) and for checks of what a situation holds. qvl_sit.dll exports the functions
// below by these names; a reader loads the library and finds them with GetProcAddress.
//
// The tree's text has one line per area, indented by two spaces a level: the area type's name,
// the area's text in double quotes when it has one (characters above 0x7F as "?"), and each
// state that is set as " s<index>=<value>" (index in the library's state order).
#pragma once

#include <windows.h>

#ifdef __cplusplus
class Situation;
#else
typedef struct Situation Situation;
#endif

// sit_view_tree(situation, text, room): the situation's area tree into `text` (zero-terminated,
// cut to room - 1 characters; nothing written when room is 0); the length of the whole tree.
// Taken under the library's detection lock.
typedef int (*SIT_VIEW_TREE)(Situation* situation, char* text, int room);
// sit_view_next(after, tick, text, room): the oldest situation on the library's list that
// detection made after the tick `after` (its creation tick, on the phone's clock) and that has an
// area tree: its creation tick into *tick and its tree as sit_view_tree writes it; the length of
// the whole tree, or -1 when there is no such situation.
typedef int (*SIT_VIEW_NEXT)(DWORD after, DWORD* tick, char* text, int room);

// The reader's own thread changes the situations' trees (its models of controls come and go)
// under no lock that keeps another reader of them out, so sit_view_next has the reader's thread
// write the tree: it sends WM_READER_EVENT with RSIT_VIEW_SITUATION and a request, which the
// reader window answers with sit_view_answer. A window that does not answer (no reader runs)
// leaves the tree to be written on the caller's thread; a reader that does not answer in time,
// or that finds the detection holding its lock (the reader's thread never waits for it there),
// gives no situation this time.
typedef struct SIT_VIEW_REQUEST {
  DWORD after;
  DWORD* tick;
  char* text;
  int room;
  int length;     // as sit_view_next answers
  BOOL answered;  // set by sit_view_answer
} SIT_VIEW_REQUEST;
EXTERN_C void sit_view_answer(SIT_VIEW_REQUEST* request);
