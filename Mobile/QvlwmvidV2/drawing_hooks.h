// The hooks that go into the display driver's entry table. Each calls the driver's own entry
// (interceptor().driver) first and, when that succeeded, describes the drawing as records:
// surfaces seen, rectangles filled or copied, lines as 1-pixel rectangles, gradients, and text
// collected between the text escapes.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "interceptor_state.h"

// The hook table: hooks in the 16 watched slots, null elsewhere.
DRVENABLEDATA interceptor_hook_table();
// The slots whose hook goes in only when the driver has the entry (gradients, alpha blending).
DRVENABLEDATA hooks_needing_driver_entry();

// Connects the escape handlers, the surface table's services and the text capture to
// interceptor(); the library does this at load, tests before they call the hooks.
void connect_drawing_hooks();

// The surface the screen draws on, caught by drawing one pixel at (0, 0) of the screen DC.
const SURFOBJ* identify_surface_of(HDC dc);

// Counts a hook as running, so that unloading waits for it (an interlocked operation inline: a
// glyph's blit runs it twice).
class RunningHook {
 public:
  explicit RunningHook(InterceptorState& state) : state_(state) { state_.active_hooks.fetch_add(1); }
  ~RunningHook() { state_.active_hooks.fetch_sub(1); }
  RunningHook(const RunningHook&) = delete;
  RunningHook& operator=(const RunningHook&) = delete;

 private:
  InterceptorState& state_;
};

// Counts a hook as running and holds the interceptor's lock meanwhile (inline: every drawing
// call but a glyph's blit opens one).
class HookScope {
 public:
  explicit HookScope(InterceptorState& state) : running_(state), hold_(state.lock) {}
  ~HookScope() = default;
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;

 private:
  RunningHook running_;
  ScopedLock<HookLock> hold_;
};

DHPDEV hook_enable_pdev(DEVMODEW* pdm, LPWSTR log_address, ULONG patterns, HSURF* pattern_surfaces,
                        ULONG caps_bytes, ULONG* caps, ULONG info_bytes, DEVINFO* info, HDEV hdev,
                        LPWSTR device_name, HANDLE driver);
VOID hook_disable_pdev(DHPDEV dhpdev);
HSURF hook_enable_surface(DHPDEV dhpdev);
VOID hook_disable_surface(DHPDEV dhpdev);
HBITMAP hook_create_device_bitmap(DHPDEV dhpdev, SIZEL size, ULONG format);
VOID hook_delete_device_bitmap(DHSURF dhsurf);
BOOL hook_stroke_path(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform,
                      BRUSHOBJ* brush, POINTL* brush_origin, LINEATTRS* attributes, MIX mix);
BOOL hook_paint(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brush_origin, MIX mix);
BOOL hook_bit_blt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                  XLATEOBJ* xlate, RECTL* target_rect, POINTL* source_point, POINTL* mask_point,
                  BRUSHOBJ* brush, POINTL* brush_origin, ROP4 rop4);
BOOL hook_copy_bits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate,
                    RECTL* target_rect, POINTL* source_point);
BOOL hook_any_blt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                  XLATEOBJ* xlate, POINTL* halftone_origin, RECTL* target_rect, RECTL* source_rect,
                  POINTL* mask_point, BRUSHOBJ* brush, POINTL* brush_origin, ROP4 rop4, ULONG mode,
                  ULONG flags);
BOOL hook_transparent_blt(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate,
                          RECTL* target_rect, RECTL* source_rect, ULONG transparent_colour);
ULONG hook_get_modes(HANDLE driver, ULONG bytes, DEVMODEW* modes);
ULONG hook_escape(DHPDEV dhpdev, SURFOBJ* surface, ULONG code, ULONG in_size, PVOID in,
                  ULONG out_size, PVOID out);
BOOL hook_gradient_fill(SURFOBJ* target, CLIPOBJ* clip, XLATEOBJ* xlate, TRIVERTEX* vertices,
                        ULONG vertex_count, PVOID mesh, ULONG mesh_count, RECTL* extents,
                        POINTL* dither_origin, ULONG mode);
BOOL hook_alpha_blend(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* xlate,
                      RECTL* target_rect, RECTL* source_rect, BLENDOBJ* blend);
