// The PATHOBJ of a line or shape: figures of points in 28.4 fixed point, handed out one figure
// a record by the path enumeration callbacks.
#pragma once

#include <vector>

#include <winddi.h>

namespace host::gdi {

class EnginePath {
 public:
  EnginePath();
  ~EnginePath();
  EnginePath(const EnginePath&) = delete;
  EnginePath& operator=(const EnginePath&) = delete;

  // A figure of whole-pixel points in the surface's coordinates.
  void add_figure(const std::vector<POINT>& points, bool closed) {
    add_figure_scaled(points, closed, 1);
  }
  // A figure of points given in 1/divisor pixels.
  void add_figure_scaled(const std::vector<POINT>& points, bool closed, LONG divisor);
  bool is_empty() const { return figures_.empty(); }
  PATHOBJ* get() { return &data_.object; }
  RECTL pixel_bounds() const;  // of all points, right and bottom exclusive

  static EnginePath* from(PATHOBJ* ppo);
  void enum_start() { next_ = 0; }
  bool enumerate(PATHDATA* out);
  RECTFX bounds() const;

 private:
  struct Data {
    PATHOBJ object;
    EnginePath* owner;
  };
  struct Figure {
    std::vector<POINTFIX> points;
    bool closed;
  };
  Data data_{};
  std::vector<Figure> figures_;
  size_t next_ = 0;
};

}  // namespace host::gdi
