// Hooks of the entries that fill and stroke: paint, lines of a path, gradients.
#include "drawing_hooks.h"

#include "hook_support.h"

namespace {

constexpr ROP4 gradient_rop4 = 0xF0F0;

struct LineWalk {
  InterceptorState* state;
  SURFOBJ* surface;
  CLIPOBJ* clip;
  ROP4 rop4;
  uint32_t colour;
};

void record_line_rectangle(const RECTL& rect, void* context) {
  auto& walk = *static_cast<LineWalk*>(context);
  record(*walk.state, DrawingOperation{walk.surface, nullptr, rect, walk.clip, nullptr, walk.rop4,
                                       walk.colour});
}

POINTL pixel_of(const POINTFIX& point) { return POINTL{point.x >> 4, point.y >> 4}; }

// Every segment of the path: from the previous end to each point, and back to the subpath's
// first point when it is closed.
void record_path_lines(InterceptorState& state, PATHOBJ* path, LineWalk& walk) {
  state.engine.path_enum_start(path);
  POINTL previous{0, 0}, subpath_start{0, 0};
  bool have_previous = false;
  BOOL more;
  do {
    PATHDATA data{};
    more = state.engine.path_enum(path, &data);
    for (ULONG i = 0; i < data.count && data.pptfx != nullptr; ++i) {
      POINTL point = pixel_of(data.pptfx[i]);
      if (i == 0 && (data.flags & PD_BEGINSUBPATH)) {
        subpath_start = point;
      } else if (have_previous) {
        for_each_segment_rectangle(previous, point, record_line_rectangle, &walk);
      }
      previous = point;
      have_previous = true;
    }
    if ((data.flags & PD_CLOSEFIGURE) && have_previous)
      for_each_segment_rectangle(previous, subpath_start, record_line_rectangle, &walk);
  } while (more);
}

}  // namespace

BOOL hook_paint(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* brush_origin, MIX mix) {
  InterceptorState& state = interceptor();
  HookScope scope(state);
  if (state.driver.DrvPaint == nullptr) return FALSE;
  BOOL done = state.driver.DrvPaint(surface, clip, brush, brush_origin, mix);
  if (!done || clip == nullptr || is_own_clip(clip)) return done;
  check_contents(state, surface, nullptr);
  uint32_t colour = (brush != nullptr ? brush->iSolidColor : 0) | OSM_COLOUR_BRUSH;
  record(state, DrawingOperation{surface, nullptr, clip->rclBounds, clip, nullptr,
                                 rop4_of_mix(mix), colour});
  return done;
}

BOOL hook_stroke_path(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform,
                      BRUSHOBJ* brush, POINTL* brush_origin, LINEATTRS* attributes, MIX mix) {
  InterceptorState& state = interceptor();
  HookScope scope(state);
  if (state.driver.DrvStrokePath == nullptr) return FALSE;
  BOOL done = state.driver.DrvStrokePath(surface, path, clip, transform, brush, brush_origin,
                                         attributes, mix);
  if (!done || path == nullptr || is_own_clip(clip)) return done;
  if (state.engine.path_enum_start == nullptr || state.engine.path_enum == nullptr) return done;
  state.last_colour = brush_colour(brush, state.last_colour);
  LineWalk walk{&state, surface, clip, rop4_of_mix(mix), state.last_colour};
  record_path_lines(state, path, walk);
  return done;
}

BOOL hook_gradient_fill(SURFOBJ* target, CLIPOBJ* clip, XLATEOBJ* xlate, TRIVERTEX* vertices,
                        ULONG vertex_count, PVOID mesh, ULONG mesh_count, RECTL* extents,
                        POINTL* dither_origin, ULONG mode) {
  InterceptorState& state = interceptor();
  HookScope scope(state);
  if (state.driver.DrvGradientFill == nullptr) return FALSE;
  BOOL done = state.driver.DrvGradientFill(target, clip, xlate, vertices, vertex_count, mesh,
                                           mesh_count, extents, dither_origin, mode);
  if (!done || is_own_clip(clip) || vertices == nullptr || mesh == nullptr) return done;
  if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) return done;
  check_contents(state, target, nullptr);
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  for (ULONG i = 0; i < mesh_count; ++i) {
    if (rects[i].UpperLeft >= vertex_count || rects[i].LowerRight >= vertex_count) continue;
    const TRIVERTEX& a = vertices[rects[i].UpperLeft];
    const TRIVERTEX& b = vertices[rects[i].LowerRight];
    RECTL bounds{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x < b.x ? b.x : a.x,
                 a.y < b.y ? b.y : a.y};
    record(state, DrawingOperation{target, nullptr, bounds, clip, nullptr, gradient_rop4,
                                   gradient_average(a, b)});
  }
  return done;
}
