// The CLIPOBJ that the engine hands to a driver for one drawing: the part of the clip region
// where the drawing lies, with its complexity, and the enumeration of its rectangles through
// the engine callbacks in any of the five directions.
#pragma once

#include <vector>

#include <winddi.h>

#include "gdi/regions/region.h"

namespace host::gdi {

class EngineClip {
 public:
  // `clip` is the whole clip region and `drawing` the bounds of what is drawn, both in the
  // surface's coordinates.
  EngineClip(const Region& clip, const RECTL& drawing);
  ~EngineClip();
  EngineClip(const EngineClip&) = delete;
  EngineClip& operator=(const EngineClip&) = delete;

  // True when nothing of the drawing is inside the clip region.
  bool is_empty() const { return empty_; }
  CLIPOBJ* get() { return &data_.object; }

  // The engine's object behind a CLIPOBJ it made; null for anything else (a driver or a
  // filter may pass its own values).
  static EngineClip* from(CLIPOBJ* pco);
  ULONG enum_start(bool all, ULONG direction, ULONG limit);
  bool enumerate(ULONG bytes, ULONG* out);

 private:
  struct Data {
    CLIPOBJ object;
    EngineClip* owner;
  };
  Data data_{};
  bool empty_ = false;
  std::vector<RECTL> rects_;        // the clip region, top to bottom, left to right
  std::vector<RECTL> enumeration_;  // in the order asked for by enum_start
  size_t next_ = 0;
  bool started_ = false;
};

}  // namespace host::gdi
