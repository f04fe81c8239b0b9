#include "fake_engine.h"

#include <drawing_records.h>
#include <osm_escape.h>

#include <string.h>

#include "escape_dispatch.h"
#include "fake_driver_escape.h"

namespace {

std::vector<int> driver_slots;

struct ClipEnumeration {
  const FakeClip* clip = nullptr;
  size_t next = 0;
};
ClipEnumeration clip_enumeration;

const FakeClip* clip_of(CLIPOBJ* object) { return reinterpret_cast<const FakeClip*>(object); }
FakePath* path_of(PATHOBJ* object) { return reinterpret_cast<FakePath*>(object); }

ULONG clip_start(CLIPOBJ* clip, BOOL, ULONG, ULONG, ULONG) {
  clip_enumeration = ClipEnumeration{clip_of(clip), 0};
  return static_cast<ULONG>(clip_of(clip)->rects.size());
}

// Hands out one rectangle per call, as an engine may.
BOOL clip_step(CLIPOBJ*, ULONG bytes, ULONG* out) {
  auto* rects = reinterpret_cast<ENUMRECTS*>(out);
  const FakeClip& clip = *clip_enumeration.clip;
  if (bytes < sizeof(ENUMRECTS) || clip_enumeration.next >= clip.rects.size()) {
    rects->c = 0;
    return FALSE;
  }
  rects->c = 1;
  rects->arcl[0] = clip.rects[clip_enumeration.next++];
  return clip_enumeration.next < clip.rects.size();
}

VOID path_start(PATHOBJ* path) { path_of(path)->next = 0; }

BOOL path_step(PATHOBJ* object, PATHDATA* data) {
  FakePath& path = *path_of(object);
  if (path.next >= path.figures.size()) {
    *data = PATHDATA{};
    return FALSE;
  }
  FakePath::Figure& figure = path.figures[path.next++];
  data->flags = PD_BEGINSUBPATH | PD_ENDSUBPATH | (figure.closed ? PD_CLOSEFIGURE : 0);
  data->count = static_cast<ULONG>(figure.points.size());
  data->pptfx = figure.points.data();
  return path.next < path.figures.size();
}

template <int Slot, class... Args>
BOOL answer_true(Args...) {
  driver_slots.push_back(Slot);
  return TRUE;
}

}  // namespace

FakeSurface::FakeSurface(uint32_t handle, LONG width, LONG height, ULONG format) {
  int bits_per_pixel = format == BMF_1BPP ? 1 : format == BMF_8BPP ? 8 : format == BMF_32BPP ? 32
                                                                                             : 16;
  LONG stride = ((width * bits_per_pixel + 31) / 32) * 4;
  bits.assign(static_cast<size_t>(stride * height), 0);
  object.hsurf = reinterpret_cast<HSURF>(handle);
  object.sizlBitmap = SIZEL{width, height};
  object.cjBits = static_cast<ULONG>(bits.size());
  object.pvBits = bits.data();
  object.pvScan0 = bits.data();
  object.lDelta = stride;
  object.iBitmapFormat = format;
  object.iType = STYPE_BITMAP;
}

FakeSurface FakeSurface::device_surface(uint32_t handle, uint32_t driver_value, LONG width,
                                        LONG height) {
  FakeSurface surface(handle, width, height);
  surface.object.pvBits = nullptr;
  surface.object.pvScan0 = nullptr;
  surface.object.dhsurf = reinterpret_cast<DHSURF>(driver_value);
  surface.object.iType = STYPE_DEVBITMAP;
  return surface;
}

void FakeSurface::fill(uint8_t value) {
  memset(bits.data(), value, bits.size());
  object.pvBits = object.pvScan0 = bits.data();
}

FakeClip::FakeClip(std::vector<RECTL> given) : rects(std::move(given)) {
  object.iDComplexity = rects.size() == 1 ? DC_RECT : DC_COMPLEX;
  object.rclBounds = rects.empty() ? RECTL{} : rects[0];
  for (const RECTL& r : rects) {
    object.rclBounds.left = r.left < object.rclBounds.left ? r.left : object.rclBounds.left;
    object.rclBounds.top = r.top < object.rclBounds.top ? r.top : object.rclBounds.top;
    object.rclBounds.right = r.right > object.rclBounds.right ? r.right : object.rclBounds.right;
    object.rclBounds.bottom =
        r.bottom > object.rclBounds.bottom ? r.bottom : object.rclBounds.bottom;
  }
}

void FakePath::add(const std::vector<POINTL>& points, bool closed) {
  Figure figure{{}, closed};
  for (const POINTL& p : points) figure.points.push_back(POINTFIX{p.x << 4, p.y << 4});
  figures.push_back(std::move(figure));
}

EngineServices fake_engine_services() {
  EngineServices engine;
  engine.clip_enum_start = clip_start;
  engine.clip_enum = clip_step;
  engine.path_enum_start = path_start;
  engine.path_enum = path_step;
  return engine;
}

DRVENABLEDATA fake_driver_entries() {
  DRVENABLEDATA table{};
  table.DrvStrokePath = answer_true<DRV_SLOT_STROKE_PATH, SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*,
                                    BRUSHOBJ*, POINTL*, LINEATTRS*, MIX>;
  table.DrvPaint = answer_true<DRV_SLOT_PAINT, SURFOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX>;
  table.DrvBitBlt = answer_true<DRV_SLOT_BIT_BLT, SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*,
                                XLATEOBJ*, RECTL*, POINTL*, POINTL*, BRUSHOBJ*, POINTL*, ROP4>;
  table.DrvCopyBits = answer_true<DRV_SLOT_COPY_BITS, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*,
                                  RECTL*, POINTL*>;
  table.DrvAnyBlt = answer_true<DRV_SLOT_ANY_BLT, SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*,
                                XLATEOBJ*, POINTL*, RECTL*, RECTL*, POINTL*, BRUSHOBJ*, POINTL*,
                                ROP4, ULONG, ULONG>;
  table.DrvTransparentBlt = answer_true<DRV_SLOT_TRANSPARENT_BLT, SURFOBJ*, SURFOBJ*, CLIPOBJ*,
                                        XLATEOBJ*, RECTL*, RECTL*, ULONG>;
  table.DrvGradientFill = answer_true<DRV_SLOT_GRADIENT_FILL, SURFOBJ*, CLIPOBJ*, XLATEOBJ*,
                                      TRIVERTEX*, ULONG, PVOID, ULONG, RECTL*, POINTL*, ULONG>;
  table.DrvAlphaBlend = answer_true<DRV_SLOT_ALPHA_BLEND, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*,
                                    RECTL*, RECTL*, BLENDOBJ*>;
  table.DrvEscape = fake_driver_escape;
  return table;
}

std::vector<int> take_driver_slots() {
  std::vector<int> taken;
  taken.swap(driver_slots);
  return taken;
}

std::vector<FetchedRecord> fetch_all(RecordChain& chain) {
  std::vector<FetchedRecord> all;
  std::vector<uint8_t> buffer(sizeof(osm_return));
  for (int guard = 0; guard < RecordChain::max_nodes + 1; ++guard) {
    Fetched fetched = fetch_into(chain, buffer);
    all.insert(all.end(), fetched.records.begin(), fetched.records.end());
    if (!fetched.more) break;
  }
  return all;
}

std::vector<int16_t> types_of(const std::vector<FetchedRecord>& records) {
  std::vector<int16_t> types;
  for (const FetchedRecord& record : records) types.push_back(record.type);
  return types;
}

std::vector<FetchedRecord> of_type(const std::vector<FetchedRecord>& records, int16_t type) {
  std::vector<FetchedRecord> result;
  for (const FetchedRecord& record : records)
    if (record.type == type) result.push_back(record);
  return result;
}
