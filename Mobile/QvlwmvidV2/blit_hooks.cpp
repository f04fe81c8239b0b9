// Hooks of the blit entries: the identify state and the pixel probe answer blits themselves,
// glyphs inside a text bracket are collected, everything else becomes records.
#include "drawing_hooks.h"

#include "hook_support.h"

namespace {

constexpr ROP4 source_copy_rop4 = 0xCCCC;
constexpr uint8_t pattern_copy = 0xF0;

// A 1 x 1 or 2 x 2 pattern blit at the identify point.
bool is_identify_blit(const IdentifyState& identify, const RECTL* rect, ROP4 rop4) {
  if (rect == nullptr || (rop4 & 0xFF) != pattern_copy) return false;
  LONG width = rect->right - rect->left, height = rect->bottom - rect->top;
  return rect->left == identify.point.x && rect->top == identify.point.y && width == height &&
         (width == 1 || width == 2);
}

// True when the identify state or the probe answered the blit (with `answer`).
bool answered_without_driver(InterceptorState& state, SURFOBJ* target, SURFOBJ* source,
                             RECTL* rect, BRUSHOBJ* brush, ROP4 rop4, BOOL& answer) {
  if (state.identify.armed) {
    if (is_identify_blit(state.identify, rect, rop4)) {
      state.identify.caught = target;
      state.identify.armed = false;
    }
    answer = TRUE;
    return true;
  }
  switch (state.probe.take_blit(rect, rop4, brush, source)) {
    case ProbeAnswer::not_armed: return false;
    case ProbeAnswer::caught: answer = TRUE; return true;
    case ProbeAnswer::refused: answer = FALSE; return true;
  }
  return false;
}

const POINTL* top_left(const RECTL* rect, POINTL& point) {
  if (rect == nullptr) return nullptr;
  point = POINTL{rect->left, rect->top};
  return &point;
}

// True when a blit is a glyph of the text open on this thread and neither the identify state
// nor the probe may answer it first: then it needs none of the hooks' lock, since only this
// thread touches its text (the identify state and the probe are armed under locks of their own
// and send the blit the long way).
bool is_glyph_without_lock(InterceptorState& state) {
  return state.text.in_text() && !state.identify.armed.load(std::memory_order_relaxed) &&
         !state.probe.is_armed_now();
}

// Every other blit, under the hooks' lock: answered by the identify state or the probe, or
// drawn and then collected as a glyph or recorded.
[[gnu::noinline]] BOOL blit_under_lock(InterceptorState& state, SURFOBJ* target,
                                       SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                                       XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point,
                                       POINTL* mask_point, BRUSHOBJ* brush,
                                       POINTL* brush_origin, ROP4 rop4) {
  ScopedLock hold(state.lock);
  BOOL answer = FALSE;
  if (answered_without_driver(state, target, source, target_rect, brush, rop4, answer))
    return answer;
  if (state.driver.DrvBitBlt == nullptr) return FALSE;
  BOOL done = state.driver.DrvBitBlt(target, source, mask, clip, xlate, target_rect,
                                     source_point, mask_point, brush, brush_origin, rop4);
  if (collect_glyph(state, target, clip, target_rect, brush)) return done;
  if (!done || is_own_clip(clip) || target_rect == nullptr) return done;
  check_contents(state, target, source);
  record(state, DrawingOperation{target, source, *target_rect, clip, source_point, rop4,
                                 brush_colour(brush, 0)});
  return done;
}

}  // namespace

// A text's glyphs are most of the blits: they take the short way. A glyph is collected whether
// or not the driver draws it; it is collected first, while what was checked still holds.
BOOL hook_bit_blt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                  XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point, POINTL* mask_point,
                  BRUSHOBJ* brush, POINTL* brush_origin, ROP4 rop4) {
  InterceptorState& state = interceptor();
  RunningHook running(state);
  if (!is_glyph_without_lock(state))
    return blit_under_lock(state, target, source, mask, clip, xlate, target_rect, source_point,
                           mask_point, brush, brush_origin, rop4);
  auto draw = state.driver.DrvBitBlt;
  if (draw == nullptr) return FALSE;
  if (!is_own_clip(clip) && target_rect != nullptr)
    state.text.glyph(target, clip, *target_rect, brush);
  return draw(target, source, mask, clip, xlate, target_rect, source_point, mask_point, brush,
              brush_origin, rop4);
}

BOOL hook_copy_bits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate,
                    RECTL* target_rect, POINTL* source_point) {
  InterceptorState& state = interceptor();
  HookScope scope(state);
  bool glyph = collect_glyph(state, target, clip, target_rect, nullptr);
  if (state.driver.DrvCopyBits == nullptr) return FALSE;
  BOOL done = state.driver.DrvCopyBits(target, source, clip, xlate, target_rect, source_point);
  if (glyph || !done || is_own_clip(clip) || target_rect == nullptr) return done;
  check_contents(state, target, source);
  record(state, DrawingOperation{target, source, *target_rect, clip, source_point,
                                 source_copy_rop4, OSM_COLOUR_PLAIN_COPY});
  return done;
}

BOOL hook_any_blt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                  XLATEOBJ* xlate, POINTL* halftone_origin, RECTL* target_rect, RECTL* source_rect,
                  POINTL* mask_point, BRUSHOBJ* brush, POINTL* brush_origin, ROP4 rop4, ULONG mode,
                  ULONG flags) {
  InterceptorState& state = interceptor();
  HookScope scope(state);
  bool glyph = collect_glyph(state, target, clip, target_rect, brush);
  if (state.driver.DrvAnyBlt == nullptr) return FALSE;
  BOOL done = state.driver.DrvAnyBlt(target, source, mask, clip, xlate, halftone_origin,
                                     target_rect, source_rect, mask_point, brush, brush_origin,
                                     rop4, mode, flags);
  if (glyph || !done || is_own_clip(clip) || target_rect == nullptr) return done;
  check_contents(state, target, source);
  state.last_colour = brush_colour(brush, state.last_colour);
  POINTL point;
  record(state, DrawingOperation{target, source, *target_rect, clip, top_left(source_rect, point),
                                 rop4, state.last_colour});
  return done;
}

BOOL hook_transparent_blt(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate,
                          RECTL* target_rect, RECTL* source_rect, ULONG transparent_colour) {
  InterceptorState& state = interceptor();
  HookScope scope(state);
  bool glyph = collect_glyph(state, target, clip, target_rect, nullptr);
  if (state.driver.DrvTransparentBlt == nullptr) return FALSE;
  BOOL done = state.driver.DrvTransparentBlt(target, source, clip, xlate, target_rect,
                                             source_rect, transparent_colour);
  if (glyph || !done || is_own_clip(clip) || target_rect == nullptr) return done;
  check_contents(state, target, source);
  POINTL point;
  record(state, DrawingOperation{target, source, *target_rect, clip, top_left(source_rect, point),
                                 source_copy_rop4, transparent_colour | OSM_COLOUR_TRANSPARENT});
  return done;
}

BOOL hook_alpha_blend(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate,
                      RECTL* target_rect, RECTL* source_rect, BLENDOBJ* blend) {
  InterceptorState& state = interceptor();
  HookScope scope(state);
  if (state.driver.DrvAlphaBlend == nullptr) return FALSE;
  BOOL done = state.driver.DrvAlphaBlend(target, source, clip, xlate, target_rect, source_rect,
                                         blend);
  if (!done || is_own_clip(clip) || target_rect == nullptr || blend == nullptr) return done;
  if (blend->BlendFunction.SourceConstantAlpha <= 128) return done;
  check_contents(state, target, source);
  POINTL point;
  record(state, DrawingOperation{target, source, *target_rect, clip, top_left(source_rect, point),
                                 source_copy_rop4, 0});
  return done;
}
