// Finding the graphics system's text call on the caller's stack at the text bracket's begin: a
// block with the string and its box, and a block with the call's y value and device context.
// This follows the device's call layout; the host offers the same through its text-call
// facility, which the interceptor uses instead.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

struct TextStackBlocks {
  size_t first = 0;   // word index of the string block, 0 when not found
  size_t second = 0;  // word index of the y value and device context block, 0 when not found
};

struct TextStackLimits {
  LONG screen_width;
  LONG screen_height;
  // True when the platform gives text metrics with a positive height for the word as a DC.
  bool (*has_text_metrics)(uint32_t dc);
};

// Searches words 1 upward of the `words` words at `stack`. The string block: word 0 the
// non-zero length of the zero-terminated string word 8 points to, words 3 and 5 within the
// screen's width, words 4 and 6 within its height; unreadable positions are skipped. The
// second block: words 3 to 6 within the screen, word 7 a DC with text metrics, word 0 non-zero
// and below the screen height; an unreadable position ends its search.
TextStackBlocks find_text_blocks(const uint32_t* stack, size_t words,
                                 const TextStackLimits& limits);

// The string block's count and string at a found position; false when a read faults or the
// count exceeds the string's length (the text is then not captured).
bool read_text_block(const uint32_t* stack, size_t first, const WCHAR*& string, UINT& count);
