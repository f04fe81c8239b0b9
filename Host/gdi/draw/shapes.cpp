// Rectangle, RoundRect, Ellipse and Polygon: the inside with the brush, the outline with the
// pen, both in the device context's drawing mode.
#include <cmath>

#include "gdi/draw/driver_calls.h"

namespace host::gdi {
namespace {

// Points around an ellipse in the rectangle [left, right] x [top, bottom] (inclusive pixel
// centres), starting at `from` radians for `span` radians.
void ellipse_arc(std::vector<POINT>& points, double cx, double cy, double rx, double ry,
                 double from, double span) {
  int steps = std::max(4, static_cast<int>((rx + ry) * std::abs(span) / 2));
  for (int i = 0; i <= steps; ++i) {
    double angle = from + span * i / steps;
    POINT p{static_cast<LONG>(std::lround(cx + rx * std::cos(angle))),
            static_cast<LONG>(std::lround(cy + ry * std::sin(angle)))};
    if (points.empty() || points.back().x != p.x || points.back().y != p.y) points.push_back(p);
  }
}

// The outline of a rounded rectangle in surface pixels; corner sizes of 0 give its corners.
std::vector<POINT> rounded_outline(const RECTL& r, LONG corner_width, LONG corner_height) {
  double right = r.right - 1, bottom = r.bottom - 1;
  double rx = std::min<double>(corner_width, right - r.left) / 2.0;
  double ry = std::min<double>(corner_height, bottom - r.top) / 2.0;
  constexpr double quarter = M_PI / 2;
  std::vector<POINT> points;
  ellipse_arc(points, right - rx, r.top + ry, rx, ry, -quarter, quarter);
  ellipse_arc(points, right - rx, bottom - ry, rx, ry, 0, quarter);
  ellipse_arc(points, r.left + rx, bottom - ry, rx, ry, quarter, quarter);
  ellipse_arc(points, r.left + rx, r.top + ry, rx, ry, 2 * quarter, quarter);
  return points;
}

// The inside is the outline's polygon moved to pixel corners, so that its filled pixels are
// those within the outline.
BOOL draw_shape(DrawTarget& target, const std::vector<POINT>& outline) {
  EnginePath inside;
  std::vector<POINT> corners = outline;
  for (POINT& p : corners) {
    p.x = p.x * 2 + 1;
    p.y = p.y * 2 + 1;
  }
  inside.add_figure_scaled(corners, true, 2);
  EnginePath border;
  border.add_figure(outline, true);
  return fill_path(target, inside) && stroke_path(target, border);
}

BOOL rounded_shape(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  DrawTarget target(hdc);
  if (!target) return FALSE;
  RECTL r = target.to_surface(left, top, right, bottom);
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return TRUE;
  return draw_shape(target, rounded_outline(r, width, height));
}

}  // namespace
}  // namespace host::gdi

using namespace host::gdi;

BOOL WINAPI Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
  DrawTarget target(hdc);
  if (!target) return FALSE;
  RECTL r = target.to_surface(nLeftRect, nTopRect, nRightRect, nBottomRect);
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return TRUE;
  const BrushObject& brush = *target.state().brush.object;
  bool outlined = !target.state().pen.object->is_null();
  // Without an outline the inside takes its place but for the right and bottom edges.
  RECTL inside = outlined ? RECTL{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}
                          : RECTL{r.left, r.top, r.right - 1, r.bottom - 1};
  if (!brush.is_null() &&
      !pattern_blit(target, inside, brush.color(), rop3_of_mix(target.state().rop2)))
    return FALSE;
  if (!outlined) return TRUE;
  EnginePath border;
  border.add_figure({POINT{r.left, r.top}, POINT{r.right - 1, r.top},
                     POINT{r.right - 1, r.bottom - 1}, POINT{r.left, r.bottom - 1}},
                    true);
  return stroke_path(target, border);
}

BOOL WINAPI RoundRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                      int nWidth, int nHeight) {
  return rounded_shape(hdc, nLeftRect, nTopRect, nRightRect, nBottomRect, nWidth, nHeight);
}

BOOL WINAPI Ellipse(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
  return rounded_shape(hdc, nLeftRect, nTopRect, nRightRect, nBottomRect,
                       std::abs(nRightRect - nLeftRect), std::abs(nBottomRect - nTopRect));
}

BOOL WINAPI Polygon(HDC hdc, const POINT* lpPoints, int nCount) {
  if (lpPoints == nullptr || nCount < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DrawTarget target(hdc);
  if (!target) return FALSE;
  std::vector<POINT> outline;
  for (int i = 0; i < nCount; ++i) outline.push_back(target.to_surface(lpPoints[i].x, lpPoints[i].y));
  return draw_shape(target, outline);
}
