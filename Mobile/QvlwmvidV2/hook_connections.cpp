// The hook table, the escape hook, and what ties the surface table and the text capture to the
// platform: identifying the screen's surface, the text call of a bracket, the whole picture at
// INIT.
#include <host/text_call.h>

#include "content_checksums.h"
#include "drawing_hooks.h"
#include "escape_dispatch.h"
#include "hook_support.h"
#include "interceptor_log.h"
#include "record_writers.h"

namespace {

// Pattern copy of one pixel at the identify point.
constexpr DWORD pattern_copy_rop = 0x00F00021;

bool handle_exists(uint32_t handle) {
  return GetObjectType(reinterpret_cast<HGDIOBJ>(handle)) != 0;
}

const SURFOBJ* identify_screen() { return identify_surface_of(interceptor().screen.dc); }

uint32_t current_device_value() {
  DeviceRecord* device = interceptor().devices.current();
  return device != nullptr ? device->value : 0;
}

// A bitmap of the surface's size in the engine's memory, with the device surface copied in
// through the blit hook with the interceptor's own clip; the 32-bit checksum of its bits.
uint32_t device_bitmap_checksum(const SURFOBJ& surface) {
  HDC screen = interceptor().screen.dc;
  int bits = bits_per_pixel_of_format(surface.iBitmapFormat);
  HBITMAP bitmap = bits > 0 ? CreateBitmap(surface.sizlBitmap.cx, surface.sizlBitmap.cy, 1,
                                           static_cast<UINT>(bits), nullptr)
                            : nullptr;
  HDC memory = bitmap != nullptr ? CreateCompatibleDC(screen) : nullptr;
  if (memory == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    return static_cast<uint32_t>(checksum_no_bitmap);
  }
  HGDIOBJ previous = SelectObject(memory, bitmap);
  uint32_t result = static_cast<uint32_t>(checksum_no_bitmap);
  if (SURFOBJ* copy = const_cast<SURFOBJ*>(identify_surface_of(memory))) {
    RECTL whole{0, 0, surface.sizlBitmap.cx, surface.sizlBitmap.cy};
    POINTL origin{0, 0};
    if (hook_bit_blt(copy, const_cast<SURFOBJ*>(&surface), nullptr, INTERCEPTOR_OWN_CLIP, nullptr,
                     &whole, &origin, nullptr, nullptr, nullptr, 0xCCCC))
      result = checksum32(*copy);
    else
      interceptor_log("GetpvBitsChecksum: DrvBitBlt error\t%lu\n\n", GetLastError());
  }
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return result;
}

TextCallSource text_call_source() {
  TextCallSource source;
  HOST_TEXT_CALL call;  // filled when there is a call
  if (!host_current_text_call(&call)) return source;
  source.string = call.string;
  source.count = call.count;
  source.y = call.position.y;
  source.dc = call.hdc;
  return source;
}

void begin_text(const EscapeCall&) {
  InterceptorState& state = interceptor();
  state.text.begin(text_call_source());
}

void end_text(const EscapeCall&) {
  InterceptorState& state = interceptor();
  TextEnvironment environment{&state.engine, &state.fonts, state.screen.vertical_dpi};
  state.text.end(state.chain, environment);
}

// FIXME: a display enabled before the library loaded has no device record to rebuild here;
// nothing recorded depends on it while no palette is collected.
void record_whole_picture() {
  InterceptorState& state = interceptor();
  state.surfaces.find_display(state.chain);
  if (DeviceRecord* device = state.devices.current()) {
    device->primary_surface = state.surfaces.display_handle();
    if (device->palette != nullptr && device->palette_count > 0)
      append_palette(state.chain, device->palette, device->palette_count);
  }
  state.fonts.enumerate(state.chain, state.screen.dc);
}

}  // namespace

const SURFOBJ* identify_surface_of(HDC dc) {
  if (dc == nullptr) return nullptr;
  InterceptorState& state = interceptor();
  ScopedLock hold(state.lock);
  state.identify = IdentifyState{true, POINTL{0, 0}, nullptr};
  PatBlt(dc, 0, 0, 1, 1, pattern_copy_rop);
  const SURFOBJ* caught = state.identify.caught;
  state.identify = IdentifyState{};
  return caught;
}

void connect_drawing_hooks() {
  InterceptorState& state = interceptor();
  state.hooks.text_bracket_begin = begin_text;
  state.hooks.text_bracket_end = end_text;
  state.hooks.record_whole_picture = record_whole_picture;
  state.surfaces.set_services(
      SurfaceServices{identify_screen, handle_exists, device_bitmap_checksum, current_device_value});
}

ULONG hook_escape(DHPDEV dhpdev, SURFOBJ* surface, ULONG code, ULONG in_size, PVOID in,
                  ULONG out_size, PVOID out) {
  InterceptorState& state = interceptor();
  EscapeCall call{dhpdev, surface, code, in_size, in, out_size, out};
  // The model polls every few milliseconds: its answer is read without the lock, so that an
  // empty poll stays cheap and never waits for a drawing thread.
  if ((code == OSM_ESCAPE || code == OSM_ESCAPE_ALT) && is_poll_command(call)) {
    RunningHook running(state);
    return dispatch_escape(state, call);
  }
  // A text's begin needs only the bracket: what it touches belongs to the thread holding it.
  if (code == OSM_TEXT_BRACKET_BEGIN) {
    RunningHook running(state);
    state.text.hold_bracket();
    return begin_text_bracket(state, call);
  }
  HookScope scope(state);
  if (code == OSM_TEXT_BRACKET_END) return end_text_bracket(state, call);
  return dispatch_escape(state, call);
}

DRVENABLEDATA interceptor_hook_table() {
  DRVENABLEDATA table{};
  table.DrvEnablePDEV = hook_enable_pdev;
  table.DrvDisablePDEV = hook_disable_pdev;
  table.DrvEnableSurface = hook_enable_surface;
  table.DrvDisableSurface = hook_disable_surface;
  table.DrvCreateDeviceBitmap = hook_create_device_bitmap;
  table.DrvDeleteDeviceBitmap = hook_delete_device_bitmap;
  table.DrvStrokePath = hook_stroke_path;
  table.DrvPaint = hook_paint;
  table.DrvBitBlt = hook_bit_blt;
  table.DrvCopyBits = hook_copy_bits;
  table.DrvAnyBlt = hook_any_blt;
  table.DrvTransparentBlt = hook_transparent_blt;
  table.DrvGetModes = hook_get_modes;
  table.DrvEscape = hook_escape;
  table.DrvGradientFill = hook_gradient_fill;
  table.DrvAlphaBlend = hook_alpha_blend;
  return table;
}

DRVENABLEDATA hooks_needing_driver_entry() {
  DRVENABLEDATA table{};
  table.DrvGradientFill = hook_gradient_fill;
  table.DrvAlphaBlend = hook_alpha_blend;
  return table;
}
