// Where a window lies on the screen and what of it can be seen, read from the window system's
// tree: its rectangle cut by the client areas of its ancestors, less the visible windows above
// it at every level and, for the client area, its own visible children (windows always clip
// their children on this platform).
#include <host/window_surface.h>

#include <atomic>

#include "gdi/regions/region.h"
#include "gwes/internal/window.h"

namespace host {
namespace {

std::atomic<WindowSurfaceQuery> registered{nullptr};

LONG width_of(const RECT& r) { return r.right - r.left; }
LONG height_of(const RECT& r) { return r.bottom - r.top; }

// Lock held. The window rectangle and the client area in screen coordinates.
RECT screen_window_rect(const gwes::Window* window) {
  POINT origin = gwes::window_origin(window);
  return RECT{origin.x, origin.y, origin.x + width_of(window->rect),
              origin.y + height_of(window->rect)};
}

RECT screen_client_rect(const gwes::Window* window) {
  POINT origin = gwes::client_origin(window);
  RECT client = gwes::client_rect_in_window(window);
  return RECT{origin.x, origin.y, origin.x + width_of(client), origin.y + height_of(client)};
}

// Lock held.
gdi::Region visible_part(const gwes::Window* window, const RECT& area, bool clip_children) {
  using gdi::Region;
  using gdi::RegionOp;
  Region visible(area);
  for (const gwes::Window* above = window; above->parent != nullptr; above = above->parent) {
    const gwes::Window* parent = above->parent;
    if (parent != gwes::desktop()) visible = visible.intersected(screen_client_rect(parent));
    for (const gwes::Window* sibling : parent->children) {
      if (sibling == above) break;  // siblings are kept topmost first
      if (gwes::is_visible(sibling))
        visible = Region::combine(visible, Region(screen_window_rect(sibling)), RegionOp::subtract);
    }
  }
  if (clip_children)
    for (const gwes::Window* child : window->children)
      if (gwes::is_visible(child))
        visible = Region::combine(visible, Region(screen_window_rect(child)), RegionOp::subtract);
  return visible;
}

bool from_window_tree(HWND handle, bool whole_window, WindowSurface& surface) {
  KernelGuard guard(kernel_lock());
  const gwes::Window* window = gwes::find_window(handle);
  if (window == nullptr || window == gwes::desktop()) return false;
  surface.origin = whole_window ? screen_window_rect(window) : screen_client_rect(window);
  surface.visible.clear();
  if (gwes::is_visible(window))
    surface.visible = visible_part(window, surface.origin, !whole_window).rects();
  return true;
}

}  // namespace

void set_window_surface_query(WindowSurfaceQuery query) { registered = query; }

WindowSurfaceQuery window_surface_query() { return registered.load(); }

bool window_surface(HWND window, bool whole_window, WindowSurface& surface) {
  if (WindowSurfaceQuery query = registered.load()) return query(window, whole_window, surface);
  return from_window_tree(window, whole_window, surface);
}

}  // namespace host
