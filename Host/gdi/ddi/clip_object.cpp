#include "gdi/ddi/clip_object.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace host::gdi {
namespace {

// Clips that exist now, so that callbacks can tell the engine's objects from other values.
struct LiveClips {
  std::mutex lock;
  std::unordered_set<const CLIPOBJ*> clips;
};

LiveClips& live() {
  static auto* l = new LiveClips;
  return *l;
}

RECTL to_rectl(const RECT& r) { return RECTL{r.left, r.top, r.right, r.bottom}; }

bool intersects(const RECTL& a, const RECTL& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

BYTE whole_complexity(size_t count) {
  if (count <= 1) return FC_RECT;
  return count <= 4 ? FC_RECT4 : FC_COMPLEX;
}

// Rectangles of one band share their top; the region gives them left to right.
void reverse_within_bands(std::vector<RECTL>& rects) {
  for (size_t first = 0; first < rects.size();) {
    size_t end = first;
    while (end < rects.size() && rects[end].top == rects[first].top) ++end;
    std::reverse(rects.begin() + first, rects.begin() + end);
    first = end;
  }
}

void reverse_bands(std::vector<RECTL>& rects) {
  std::reverse(rects.begin(), rects.end());
  reverse_within_bands(rects);
}

}  // namespace

EngineClip::EngineClip(const Region& clip, const RECTL& drawing) {
  data_.owner = this;
  RECT bounds{drawing.left, drawing.top, drawing.right, drawing.bottom};
  Region visible = clip.intersected(bounds);
  CLIPOBJ& co = data_.object;
  co.iMode = TC_RECTANGLES;
  co.iFComplexity = whole_complexity(clip.rect_count());
  if (visible.is_empty()) {
    empty_ = true;
  } else if (visible.covers(bounds)) {
    co.iDComplexity = DC_TRIVIAL;
    co.rclBounds = drawing;
  } else {
    co.rclBounds = to_rectl(visible.bounds());
    co.iDComplexity = visible.rect_count() == 1 ? DC_RECT : DC_COMPLEX;
  }
  clip.for_each_rect([this](const RECT& r) { rects_.push_back(to_rectl(r)); });
  std::lock_guard guard(live().lock);
  live().clips.insert(&data_.object);
}

EngineClip::~EngineClip() {
  std::lock_guard guard(live().lock);
  live().clips.erase(&data_.object);
}

EngineClip* EngineClip::from(CLIPOBJ* pco) {
  std::lock_guard guard(live().lock);
  if (live().clips.count(pco) == 0) return nullptr;
  return reinterpret_cast<Data*>(pco)->owner;
}

ULONG EngineClip::enum_start(bool all, ULONG direction, ULONG limit) {
  enumeration_.clear();
  for (const RECTL& r : rects_)
    if (all || intersects(r, data_.object.rclBounds)) enumeration_.push_back(r);
  switch (direction) {
    case CD_LEFTDOWN: reverse_within_bands(enumeration_); break;
    case CD_RIGHTUP: reverse_bands(enumeration_); break;
    case CD_LEFTUP: std::reverse(enumeration_.begin(), enumeration_.end()); break;
    default: break;  // CD_RIGHTDOWN and CD_ANY: as the region keeps them
  }
  next_ = 0;
  started_ = true;
  ULONG count = static_cast<ULONG>(enumeration_.size());
  return (limit != 0 && count > limit) ? 0xFFFFFFFF : count;
}

bool EngineClip::enumerate(ULONG bytes, ULONG* out) {
  if (!started_) enum_start(false, CD_ANY, 0);
  auto* rects = reinterpret_cast<ENUMRECTS*>(out);
  size_t room = bytes >= sizeof(ULONG) ? (bytes - sizeof(ULONG)) / sizeof(RECTL) : 0;
  size_t count = std::min(room, enumeration_.size() - next_);
  rects->c = static_cast<ULONG>(count);
  RECTL* target = rects->arcl;  // as many as fit the caller's buffer
  for (size_t i = 0; i < count; ++i) target[i] = enumeration_[next_ + i];
  next_ += count;
  return next_ < enumeration_.size();
}

}  // namespace host::gdi
