#include "blit_job.h"

#include <cstring>

#include "raster.h"

namespace host_display {
namespace {

LONG width_of(const RECTL& r) { return r.right - r.left; }
LONG height_of(const RECTL& r) { return r.bottom - r.top; }

bool is_stretch(const BlitJob& job) {
  return width_of(job.source_rect) != width_of(job.target_rect) ||
         height_of(job.source_rect) != height_of(job.target_rect);
}

// Source coordinate of a target coordinate, nearest to the pixel's centre when stretching.
LONG map(LONG t, LONG target_start, LONG target_size, LONG source_start, LONG source_size) {
  if (target_size == source_size) return source_start + (t - target_start);
  return source_start + ((2 * (t - target_start) + 1) * source_size) / (2 * target_size);
}

// When source and target are one surface, the source rows are copied first, so the blit
// reads what was there before it.
void detach_overlapping_source(BlitJob& job, std::vector<uint8_t>& storage) {
  if (!job.source.valid() || job.source.scan0 != job.target.scan0) return;
  LONG top = std::max<LONG>(0, job.source_rect.top);
  LONG bottom = std::min(job.source.height, job.source_rect.bottom);
  if (top >= bottom) return;
  LONG row_bytes = job.source.stride < 0 ? -job.source.stride : job.source.stride;
  storage.resize(static_cast<size_t>(row_bytes) * (bottom - top));
  for (LONG y = top; y < bottom; ++y)
    std::memcpy(storage.data() + (y - top) * row_bytes, job.source.row(y), row_bytes);
  // A view whose row `top` is the first copied row.
  job.source.scan0 = storage.data() - static_cast<ptrdiff_t>(top) * row_bytes;
  job.source.stride = row_bytes;
}

void fill_rows(const BlitJob& job, const RECTL& r) {
  ULONG value = job.pattern & job.target.value_mask();
  for (LONG y = r.top; y < r.bottom; ++y) {
    if (job.target.bits == 16) {
      auto* row = reinterpret_cast<uint16_t*>(job.target.row(y));
      for (LONG x = r.left; x < r.right; ++x) row[x] = static_cast<uint16_t>(value);
    } else {
      for (LONG x = r.left; x < r.right; ++x) job.target.set(x, y, value);
    }
  }
}

bool can_copy_rows(const BlitJob& job) {
  return job.fore == 0xCC && !job.mask.valid() && !job.transparent && job.source.valid() &&
         job.source.bits == job.target.bits && job.target.bits >= 8 && !is_stretch(job) &&
         (job.translation == nullptr || job.translation->is_identity());
}

void copy_rows(const BlitJob& job, const RECTL& r) {
  int bytes = job.target.bits / 8;
  LONG sx = job.source_rect.left + (r.left - job.target_rect.left);
  LONG sy = job.source_rect.top + (r.top - job.target_rect.top);
  for (LONG y = r.top; y < r.bottom; ++y)
    std::memmove(job.target.row(y) + r.left * bytes, job.source.row(sy + (y - r.top)) + sx * bytes,
                 static_cast<size_t>(width_of(r)) * bytes);
}

// Text: the pattern colour where the mask is set, the destination kept elsewhere.
bool is_glyph(const BlitJob& job) {
  return job.mask.valid() && job.fore == 0xF0 && job.back == 0xAA;
}

void draw_glyph(const BlitJob& job, const RECTL& r) {
  ULONG value = job.pattern & job.target.value_mask();
  for (LONG y = r.top; y < r.bottom; ++y) {
    LONG my = job.mask_origin.y + (y - job.target_rect.top);
    if (my < 0 || my >= job.mask.height) continue;
    for (LONG x = r.left; x < r.right; ++x) {
      LONG mx = job.mask_origin.x + (x - job.target_rect.left);
      if (mx >= 0 && mx < job.mask.width && job.mask.get(mx, my)) job.target.set(x, y, value);
    }
  }
}

void blend_pixels(const BlitJob& job, const RECTL& r) {
  ULONG keep = job.target.value_mask();
  bool masked = job.mask.valid() && job.fore != job.back;
  for (LONG y = r.top; y < r.bottom; ++y) {
    LONG sy = map(y, job.target_rect.top, height_of(job.target_rect), job.source_rect.top,
                  height_of(job.source_rect));
    for (LONG x = r.left; x < r.right; ++x) {
      BYTE code = job.fore;
      if (masked) {
        LONG mx = job.mask_origin.x + (x - job.target_rect.left);
        LONG my = job.mask_origin.y + (y - job.target_rect.top);
        bool inside = mx >= 0 && my >= 0 && mx < job.mask.width && my < job.mask.height;
        code = (inside && job.mask.get(mx, my)) ? job.fore : job.back;
      }
      if (code == 0xAA) continue;
      ULONG s = 0;
      if (job.source.valid() && rop_uses_source(code)) {
        LONG sx = map(x, job.target_rect.left, width_of(job.target_rect), job.source_rect.left,
                      width_of(job.source_rect));
        if (sx < 0 || sy < 0 || sx >= job.source.width || sy >= job.source.height) continue;
        ULONG raw = job.source.get(sx, sy);
        if (job.transparent && raw == job.transparent_value) continue;
        s = job.translation ? (*job.translation)(raw) : raw;
      }
      ULONG d = job.target.get(x, y);
      job.target.set(x, y, apply_rop3(code, job.pattern, s, d) & keep);
    }
  }
}

}  // namespace

void run_blit(BlitJob& job) {
  std::vector<uint8_t> storage;
  detach_overlapping_source(job, storage);
  bool pattern_fill = job.fore == 0xF0 && (job.back == 0xF0 || !job.mask.valid());
  bool rows = can_copy_rows(job);
  bool glyph = is_glyph(job);
  for (const RECTL& r : job.clips) {
    if (pattern_fill) {
      fill_rows(job, r);
    } else if (glyph) {
      draw_glyph(job, r);
    } else if (rows) {
      copy_rows(job, r);
    } else {
      blend_pixels(job, r);
    }
  }
}

}  // namespace host_display
