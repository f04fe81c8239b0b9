// The line an edit reader modelled last, remembered so that the next model of the same line
// asks the control only for the points its change may have moved and makes only the
// characters it moved: the line's text, the points of its positions, and the model's
// characters made from them. The readers made one from another on the same window share one
// memory and each model updates it in place; it is a cache, which every use checks against the
// line (its start, the control's font, the first point asked again).
#pragma once

#include <windows.h>

#include "mchar.h"

// A position's point as the control gave it (mapped to the screen), or that it gave none.
struct KnownPoint {
  POINT at;
  BYTE state;  // KNOWN_POINT_* below
};
constexpr BYTE KNOWN_POINT_UNASKED = 0;
constexpr BYTE KNOWN_POINT_AT = 1;
constexpr BYTE KNOWN_POINT_NONE = 2;

// What is remembered of a line. Arrays are indexed by the position in the line.
struct LineMemory {
  long references = 0;
  bool in_use = false;  // a model is being made from it (its arrays change)
  long capacity = 0;    // the characters the arrays have room for
  DWORD start = 0;      // the control position of the line's first character
  long count = 0;       // the line's characters; 0 when nothing is known
  HFONT font = nullptr; // the control's font when its points were asked
  long first = 0;       // the first position modelled (a range-limited reader starts later)
  WCHAR* text = nullptr;         // count characters
  KnownPoint* points = nullptr;  // first to count: every one asked
  // The model's characters (before the selection's marks) from `first` up to `made`, the look
  // they were made with, and the union of their rectangles from `first` through each (an empty
  // rectangle while none had one).
  MCHAR* chars = nullptr;
  RECT* unions = nullptr;
  long made = 0;
  MCHAR look = {};
  long height = 0;
  long stand_in = 0;         // the width taken by a character without a next point
  long first_stand_in = 0;   // the first character that took it; `made` when none
  // The first position after `first` whose character does not go on along the row of the one
  // before it (beginning where it ends, with its top and bottom, neither empty); `made` when
  // every one does.
  long row_break = 0;
  void* storage = nullptr;   // the arrays' one block
};

class KnownLine {
 public:
  KnownLine() = default;
  ~KnownLine() { forget(); }
  KnownLine(const KnownLine&) = delete;
  KnownLine& operator=(const KnownLine&) = delete;

  // Shares the memory of `other` (nothing known when it has none).
  void share(const KnownLine& other);
  void forget();
  // The memory to make a model with, room for `count` characters made with what was known kept;
  // a memory of its own when the shared one is in use. Null when memory runs out (nothing is
  // known then). Marked in use, and held, until `done` is given it.
  LineMemory* begin(long count);
  static void done(LineMemory* memory);

  bool known() const { return memory_ != nullptr && memory_->count > 0; }
  const LineMemory* memory() const { return memory_; }

 private:
  LineMemory* memory_ = nullptr;
};

// The model's characters from `skip` to `count` into the memory, of its text and points: each
// reaches to the next one's point; where there is none (past the text) or it lies to the left
// (a wrapped line), `stand_in` stands in. Those made before (up to `made`) are kept where their
// look and height are the same, up to the first that took a stand-in width another than this
// one. The point at `skip` must be known. Where the row first breaks is kept with them.
void make_line_characters(LineMemory& memory, long skip, long count, const MCHAR& look, long height, long stand_in);
