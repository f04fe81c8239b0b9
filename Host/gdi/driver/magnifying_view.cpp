// The magnifier's escape and the magnified picture the display shows while the view is on.
#include "magnifying_view.h"

#include <host/display_escapes.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "driver_state.h"
#include "pixels.h"

namespace host_display {
namespace {

// The request's words, as many as were given.
std::vector<ULONG> words_of(ULONG cjIn, const void* pvIn) {
  std::vector<ULONG> words(pvIn != nullptr ? cjIn / sizeof(ULONG) : 0);
  if (!words.empty()) std::memcpy(words.data(), pvIn, words.size() * sizeof(ULONG));
  return words;
}

bool answer(ULONG cjOut, void* pvOut, std::initializer_list<ULONG> words) {
  if (pvOut == nullptr || cjOut < words.size() * sizeof(ULONG)) return false;
  std::memcpy(pvOut, words.begin(), words.size() * sizeof(ULONG));
  return true;
}

RECTL bounding_box(const std::vector<RECTL>& rects) {
  RECTL box = rects.front();
  for (const RECTL& r : rects) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

ULONG set_region(MagnifyingView& view, const std::vector<ULONG>& words) {
  if (words.size() < 3) return 0;
  auto found = view.objects.find(words[1]);
  ULONG count = words[2];
  if (found == view.objects.end() || count > MAGNIFYING_MAX_RECTANGLES || words.size() < 3 + 4 * size_t{count}) return 0;
  std::vector<RECTL> region;
  for (ULONG i = 0; i < count; ++i) {
    const ULONG* r = &words[3 + 4 * i];
    RECTL rect{static_cast<LONG>(r[0]), static_cast<LONG>(r[1]), static_cast<LONG>(r[2]), static_cast<LONG>(r[3])};
    if (rect.left < rect.right && rect.top < rect.bottom) region.push_back(rect);
  }
  found->second.region = region;
  if (!region.empty()) {
    view.has_centre = true;
    view.centre_box = bounding_box(region);
  }
  return 1;
}

// One colour channel of a pixel value, scaled to 0-255, and back.
ULONG channel_of(ULONG pixel, ULONG mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  ULONG max = mask >> shift;
  return (((pixel & mask) >> shift) * 255 + max / 2) / max;
}

ULONG channel_to(ULONG value, ULONG mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  ULONG max = mask >> shift;
  return (((value * max + 127) / 255) << shift) & mask;
}

// The highlight laid over one pixel.
ULONG highlighted(ULONG pixel, const MagnifiedObject& object, const ULONG masks[3]) {
  if (object.mode == MAGNIFYING_INVERSE) return pixel ^ (masks[0] | masks[1] | masks[2]);
  const ULONG colour[3] = {object.colour & 0xFF, (object.colour >> 8) & 0xFF, (object.colour >> 16) & 0xFF};
  ULONG out = 0;
  for (int c = 0; c < 3; ++c) {
    ULONG under = channel_of(pixel, masks[c]);
    ULONG mixed = (colour[c] * object.opacity + under * (255 - object.opacity) + 127) / 255;
    out |= channel_to(mixed, masks[c]);
  }
  return out;
}

void lay_highlights(const MagnifyingView& view, const PixelView& picture, const ULONG masks[3]) {
  for (const auto& [handle, object] : view.objects) {
    if (object.mode != MAGNIFYING_COLOURED && object.mode != MAGNIFYING_INVERSE) continue;
    for (const RECTL& r : object.region) {
      LONG left = std::max(r.left, 0L), right = std::min(r.right, picture.width);
      LONG top = std::max(r.top, 0L), bottom = std::min(r.bottom, picture.height);
      for (LONG y = top; y < bottom; ++y)
        for (LONG x = left; x < right; ++x) picture.set(x, y, highlighted(picture.get(x, y), object, masks));
    }
  }
}

}  // namespace

ULONG magnifier_escape(DriverDevice& device, ULONG cjIn, const void* pvIn, ULONG cjOut, void* pvOut) {
  std::vector<ULONG> words = words_of(cjIn, pvIn);
  if (words.empty()) return 0;
  MagnifyingView& view = device.magnifier;
  switch (words[0]) {
    case MAGNIFYING_HANDSHAKE:
      if (words.size() < 3 || words[1] != 0 || words[2] != MAGNIFYING_HANDSHAKE_YEAR) return 0;
      return answer(cjOut, pvOut, {MAGNIFYING_DRIVER_ESCAPE, MAGNIFYING_DRIVER_VERSION}) ? 1 : 0;
    case MAGNIFYING_MAKE_OBJECT: {
      ULONG handle = view.next_handle;
      if (!answer(cjOut, pvOut, {handle})) return 0;
      view.next_handle = handle + 1 == 0 ? 1 : handle + 1;
      view.objects[handle] = MagnifiedObject{};
      return 1;
    }
    case MAGNIFYING_RELEASE_OBJECT:
      return words.size() >= 2 && view.objects.erase(words[1]) != 0 ? 1 : 0;
    case MAGNIFYING_APPEARANCE: {
      if (words.size() < 7) return 0;
      auto found = view.objects.find(words[1]);
      if (found == view.objects.end()) return 0;
      if (words[6] != MAGNIFYING_COLOURED && words[6] != MAGNIFYING_INVERSE) return 0;
      found->second.opacity = std::min<ULONG>(words[2], 255);
      found->second.colour = words[3] & 0xFFFFFF;
      found->second.mode = words[6];
      return 1;
    }
    case MAGNIFYING_REGION:
      return set_region(view, words);
    default:
      return 0;
  }
}

void note_display_mode(DriverDevice& device, const DEVMODEW& mode) {
  std::u16string_view prefix = MAGNIFYING_DEVICE_PREFIX;
  std::u16string_view name(mode.dmDeviceName, std::char_traits<char16_t>::length(mode.dmDeviceName) < 32
                                                  ? std::char_traits<char16_t>::length(mode.dmDeviceName)
                                                  : 32);
  device.magnifier.on = name.substr(0, prefix.size()) == prefix;
}

namespace {

// Where the view of `size` pixels begins on an axis of the screen of `screen` pixels: on the
// middle of the highlight's box from `start` to `end` when the box fits in the view, else on the
// box's start (where a row's text and check box are, with the ring's edge); kept on the screen.
LONG view_start(LONG start, LONG end, LONG size, LONG screen) {
  LONG wanted = end - start > size ? start : (start + end) / 2 - size / 2;
  return std::clamp(wanted, 0L, screen - size);
}

}  // namespace

RECTL magnified_source(const DriverDevice& device) {
  LONG width = device.width / MAGNIFYING_DRIVER_FACTOR;
  LONG height = device.height / MAGNIFYING_DRIVER_FACTOR;
  const MagnifyingView& view = device.magnifier;
  // Without a highlight, the middle of the screen.
  RECTL box = view.has_centre ? view.centre_box
                              : RECTL{device.width / 2, device.height / 2, device.width / 2, device.height / 2};
  LONG left = view_start(box.left, box.right, width, device.width);
  LONG top = view_start(box.top, box.bottom, height, device.height);
  return RECTL{left, top, left + width, top + height};
}

const uint8_t* shown_pixels(DriverDevice& device) {
  DriverSurface* frame = device.frame_buffer;
  if (frame == nullptr) return nullptr;
  MagnifyingView& view = device.magnifier;
  if (!view.on) return frame->bits.data();
  // The drawn screen with the highlights, then each shown pixel from the part magnified.
  std::vector<uint8_t> marked = frame->bits;
  int bits = static_cast<int>(device.bits);
  PixelView picture{marked.data(), frame->stride, frame->width, frame->height, bits};
  lay_highlights(view, picture, device.masks);
  view.shown.assign(frame->bits.size(), 0);
  PixelView shown{view.shown.data(), frame->stride, frame->width, frame->height, bits};
  RECTL source = magnified_source(device);
  for (LONG y = 0; y < shown.height; ++y)
    for (LONG x = 0; x < shown.width; ++x)
      shown.set(x, y, picture.get(source.left + x / MAGNIFYING_DRIVER_FACTOR, source.top + y / MAGNIFYING_DRIVER_FACTOR));
  return view.shown.data();
}

}  // namespace host_display
