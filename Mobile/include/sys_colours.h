// The system colours as detection and the model read them: the situation library keeps one
// record (`sysc`) and hands it to the model, which reads its count, its highest valid index
// and the colours by index in the model's colour form.
#pragma once

#include <windows.h>

#include <stddef.h>

constexpr int SYSTEM_COLOUR_COUNT = 71;
constexpr int SHELL_COLOUR_COUNT = 41;

// Named slots: black, white and copies of system colours by index.
enum SYS_COLOUR_SLOT {
  SLOT_BLACK,
  SLOT_WHITE,
  SLOT_WINDOW,
  SLOT_WINDOW_TEXT,
  SLOT_HIGHLIGHT,
  SLOT_HIGHLIGHT_TEXT,
  SLOT_BUTTON_FACE,
  SLOT_BUTTON_SHADOW,
  SLOT_GREY_TEXT,
  SLOT_BUTTON_TEXT,
  SLOT_BUTTON_HIGHLIGHT,
  NAMED_COLOUR_SLOTS
};

struct SYS_COLOURS {
  int count;                             // SYSTEM_COLOUR_COUNT
  int highest_index;                     // the highest index the platform has; -1 none
  DWORD colours[SYSTEM_COLOUR_COUNT];    // model form; 0xFE000000 for one the platform lacks
  DWORD shell[SHELL_COLOUR_COUNT];       // the shell colour scheme, model form
  DWORD named[NAMED_COLOUR_SLOTS];       // model form
  COLORREF raw[SYSTEM_COLOUR_COUNT];     // as the platform gave them, for restoring
  BYTE exists[SYSTEM_COLOUR_COUNT];      // 1 where the platform has the colour
  int loaded;                            // 1 once loaded
};
static_assert(offsetof(SYS_COLOURS, highest_index) == 4);
static_assert(offsetof(SYS_COLOURS, colours) == 8);
static_assert(offsetof(SYS_COLOURS, shell) == 8 + 4 * SYSTEM_COLOUR_COUNT);
static_assert(sizeof(SYS_COLOURS) == 860);
