// A filter of the display driver's table, as a library loaded into the graphics process
// would install one: it keeps the table's entries, puts hooks into the slots it watches, and
// each hook calls the driver's own entry first, then records the call with its arguments.
#include <host/text_call.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "recorder_protocol.h"

namespace {

std::mutex lock;
DRVENABLEDATA* patched = nullptr;
DRVENABLEDATA original{};
std::vector<DRIVER_CALL> calls;

DRIVER_CALL begin(int slot, SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush) {
  DRIVER_CALL call{};
  call.slot = slot;
  call.process_id = GetCurrentProcessId();
  call.surface = surface != nullptr ? surface->hsurf : nullptr;
  call.clip_complexity = (clip != nullptr && clip != reinterpret_cast<CLIPOBJ*>(-1))
                             ? clip->iDComplexity : 0xFF;
  call.color = brush != nullptr ? brush->iSolidColor : 0;
  HOST_TEXT_CALL text{};
  if (host_current_text_call(&text)) {
    call.in_text_call = TRUE;
    call.text_count = text.count;
    call.text_position = text.position;
    for (UINT i = 0; i < text.count && i < 15; ++i) call.text[i] = text.string[i];
  }
  return call;
}

void keep(const DRIVER_CALL& call) {
  std::lock_guard guard(lock);
  calls.push_back(call);
}

ULONG count_points(PATHOBJ* path) {
  // The path is enumerated through the engine's callbacks in the driver; the hook only counts
  // what the path object says of its lines.
  return path != nullptr ? path->cCurves + 1 : 0;
}

BOOL hook_bit_blt(SURFOBJ* trg, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                  RECTL* rect, POINTL* src_point, POINTL* mask_point, BRUSHOBJ* brush,
                  POINTL* brush_origin, ROP4 rop4) {
  BOOL result = original.DrvBitBlt(trg, src, mask, clip, xlate, rect, src_point, mask_point,
                                   brush, brush_origin, rop4);
  DRIVER_CALL call = begin(DRV_SLOT_BIT_BLT, trg, clip, brush);
  call.rop4 = rop4;
  call.rect = *rect;
  keep(call);
  return result;
}

BOOL hook_copy_bits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* rect,
                    POINTL* point) {
  BOOL result = original.DrvCopyBits(dst, src, clip, xlate, rect, point);
  DRIVER_CALL call = begin(DRV_SLOT_COPY_BITS, dst, clip, nullptr);
  call.rect = *rect;
  keep(call);
  return result;
}

BOOL hook_any_blt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                  POINTL* ht, RECTL* dst_rect, RECTL* src_rect, POINTL* mask_point,
                  BRUSHOBJ* brush, POINTL* brush_origin, ROP4 rop4, ULONG mode, ULONG flags) {
  BOOL result = original.DrvAnyBlt(dst, src, mask, clip, xlate, ht, dst_rect, src_rect,
                                   mask_point, brush, brush_origin, rop4, mode, flags);
  DRIVER_CALL call = begin(DRV_SLOT_ANY_BLT, dst, clip, brush);
  call.rop4 = rop4;
  call.rect = *dst_rect;
  keep(call);
  return result;
}

BOOL hook_transparent_blt(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate,
                          RECTL* dst_rect, RECTL* src_rect, ULONG key) {
  BOOL result = original.DrvTransparentBlt(dst, src, clip, xlate, dst_rect, src_rect, key);
  DRIVER_CALL call = begin(DRV_SLOT_TRANSPARENT_BLT, dst, clip, nullptr);
  call.rect = *dst_rect;
  call.color = key;
  keep(call);
  return result;
}

BOOL hook_stroke_path(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform,
                      BRUSHOBJ* brush, POINTL* origin, LINEATTRS* attributes, MIX mix) {
  BOOL result =
      original.DrvStrokePath(surface, path, clip, xform, brush, origin, attributes, mix);
  DRIVER_CALL call = begin(DRV_SLOT_STROKE_PATH, surface, clip, brush);
  call.mix = mix;
  call.path_points = count_points(path);
  keep(call);
  return result;
}

BOOL hook_fill_path(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush,
                    POINTL* origin, MIX mix, FLONG options) {
  BOOL result = original.DrvFillPath(surface, path, clip, brush, origin, mix, options);
  DRIVER_CALL call = begin(DRV_SLOT_FILL_PATH, surface, clip, brush);
  call.mix = mix;
  call.path_points = count_points(path);
  keep(call);
  return result;
}

BOOL hook_paint(SURFOBJ* surface, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL* origin, MIX mix) {
  BOOL result = original.DrvPaint(surface, clip, brush, origin, mix);
  DRIVER_CALL call = begin(DRV_SLOT_PAINT, surface, clip, brush);
  call.mix = mix;
  if (clip != nullptr) call.rect = clip->rclBounds;
  keep(call);
  return result;
}

ULONG hook_escape(DHPDEV device, SURFOBJ* surface, ULONG code, ULONG in_size, PVOID in,
                  ULONG out_size, PVOID out) {
  ULONG result = original.DrvEscape(device, surface, code, in_size, in, out_size, out);
  DRIVER_CALL call = begin(DRV_SLOT_ESCAPE, surface, nullptr, nullptr);
  call.escape = code;
  keep(call);
  return result;
}

BOOL hook_gradient_fill(SURFOBJ* surface, CLIPOBJ* clip, XLATEOBJ* xlate, TRIVERTEX* vertices,
                        ULONG count, PVOID mesh, ULONG mesh_count, RECTL* extents, POINTL* dither,
                        ULONG mode) {
  BOOL result = original.DrvGradientFill(surface, clip, xlate, vertices, count, mesh, mesh_count,
                                         extents, dither, mode);
  DRIVER_CALL call = begin(DRV_SLOT_GRADIENT_FILL, surface, clip, nullptr);
  call.rect = *extents;
  keep(call);
  return result;
}

BOOL hook_alpha_blend(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate,
                      RECTL* dst_rect, RECTL* src_rect, BLENDOBJ* blend) {
  BOOL result = original.DrvAlphaBlend(dst, src, clip, xlate, dst_rect, src_rect, blend);
  DRIVER_CALL call = begin(DRV_SLOT_ALPHA_BLEND, dst, clip, nullptr);
  call.rect = *dst_rect;
  keep(call);
  return result;
}

HBITMAP hook_create_device_bitmap(DHPDEV device, SIZEL size, ULONG format) {
  HBITMAP result = original.DrvCreateDeviceBitmap(device, size, format);
  DRIVER_CALL call = begin(DRV_SLOT_CREATE_DEVICE_BITMAP, nullptr, nullptr, nullptr);
  call.rect = RECTL{0, 0, size.cx, size.cy};
  call.surface = reinterpret_cast<HSURF>(result);
  keep(call);
  return result;
}

VOID hook_delete_device_bitmap(DHSURF surface) {
  original.DrvDeleteDeviceBitmap(surface);
  keep(begin(DRV_SLOT_DELETE_DEVICE_BITMAP, nullptr, nullptr, nullptr));
}

}  // namespace

extern "C" {

BOOL recorder_install(DRVENABLEDATA* table) {
  std::lock_guard guard(lock);
  if (table == nullptr || patched != nullptr) return FALSE;
  std::memcpy(&original, table, sizeof(original));
  patched = table;
  table->DrvBitBlt = hook_bit_blt;
  table->DrvCopyBits = hook_copy_bits;
  table->DrvAnyBlt = hook_any_blt;
  table->DrvTransparentBlt = hook_transparent_blt;
  table->DrvStrokePath = hook_stroke_path;
  table->DrvFillPath = hook_fill_path;
  table->DrvPaint = hook_paint;
  table->DrvEscape = hook_escape;
  table->DrvGradientFill = hook_gradient_fill;
  table->DrvAlphaBlend = hook_alpha_blend;
  table->DrvCreateDeviceBitmap = hook_create_device_bitmap;
  table->DrvDeleteDeviceBitmap = hook_delete_device_bitmap;
  return TRUE;
}

BOOL recorder_restore() {
  std::lock_guard guard(lock);
  if (patched == nullptr) return FALSE;
  std::memcpy(patched, &original, sizeof(original));
  patched = nullptr;
  return TRUE;
}

ULONG recorder_count() {
  std::lock_guard guard(lock);
  return static_cast<ULONG>(calls.size());
}

BOOL recorder_get(ULONG index, DRIVER_CALL* call) {
  std::lock_guard guard(lock);
  if (index >= calls.size() || call == nullptr) return FALSE;
  *call = calls[index];
  return TRUE;
}

void recorder_clear() {
  std::lock_guard guard(lock);
  calls.clear();
}

}  // extern "C"
