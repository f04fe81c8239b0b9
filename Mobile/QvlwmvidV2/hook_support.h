// What the drawing hooks share: the content checks before a record, the records of one
// operation, glyph collection inside a text bracket, colour words of brushes.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <drawing_records.h>

#include "interceptor_state.h"
#include "operation_records.h"

inline bool is_own_clip(const CLIPOBJ* clip) { return clip == INTERCEPTOR_OWN_CLIP; }

// A brush's colour word, or `otherwise` without a brush.
inline uint32_t brush_colour(const BRUSHOBJ* brush, uint32_t otherwise) {
  return brush != nullptr ? brush->iSolidColor | OSM_COLOUR_BRUSH : otherwise;
}

// The destination as drawn, the source (when there is one) as read.
inline void check_contents(InterceptorState& state, const SURFOBJ* destination,
                           const SURFOBJ* source) {
  state.surfaces.check_content(state.chain, destination, true);
  if (source != nullptr) state.surfaces.check_content(state.chain, source, false);
}

inline void record(InterceptorState& state, const DrawingOperation& operation) {
  record_operation(state.chain, state.engine, operation);
}

// Inside a text bracket opened on this thread, a glyph blit is collected (unless it is the
// interceptor's own); another thread's blits meanwhile are drawing of their own.
inline bool collect_glyph(InterceptorState& state, const SURFOBJ* target, CLIPOBJ* clip,
                          const RECTL* rect, const BRUSHOBJ* brush) {
  if (!state.text.in_text()) return false;
  if (!is_own_clip(clip) && rect != nullptr) state.text.glyph(target, clip, *rect, brush);
  return true;
}
