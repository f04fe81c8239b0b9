// Helpers shared by the region tests: an owning region handle, RECT printing and comparison,
// and the rectangle list of a region through GetRegionData.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <vector>

#include "gdi/gdi_windows.h"

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline void PrintTo(const RECT& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

// The last error of this thread is exactly `code`.
#define EXPECT_LAST_ERROR(code) EXPECT_EQ(GetLastError(), static_cast<DWORD>(code))

namespace region_test {

constexpr DWORD kSentinel = 0xDEADBEEF;

// Deletes the region when the test is done with it.
class OwnedRegion {
 public:
  explicit OwnedRegion(HRGN handle) : handle_(handle) {}
  OwnedRegion(const OwnedRegion&) = delete;
  OwnedRegion& operator=(const OwnedRegion&) = delete;
  ~OwnedRegion() {
    if (handle_) DeleteObject(handle_);
  }
  HRGN get() const { return handle_; }
  operator HRGN() const { return handle_; }

 private:
  HRGN handle_;
};

// The union of the rectangles, made through the platform calls.
inline HRGN make_region(std::initializer_list<RECT> rects) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  for (const RECT& rect : rects) {
    HRGN part = CreateRectRgnIndirect(&rect);
    CombineRgn(region, region, part, RGN_OR);
    DeleteObject(part);
  }
  return region;
}

// The region's rectangles as GetRegionData lists them.
inline std::vector<RECT> region_rects(HRGN region) {
  DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<DWORD> buffer((size + sizeof(DWORD) - 1) / sizeof(DWORD));
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  EXPECT_EQ(GetRegionData(region, size, data), size);
  const RECT* first = reinterpret_cast<const RECT*>(data->Buffer);
  return std::vector<RECT>(first, first + data->rdh.nCount);
}

}  // namespace region_test
