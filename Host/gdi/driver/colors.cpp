#include "colors.h"

#include <bit>
#include <climits>

#include "driver_state.h"

namespace host_display {
namespace {

ULONG channel(ULONG value, ULONG mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  ULONG max = mask >> shift;
  return (((value & mask) >> shift) * 255 + max / 2) / max;
}

ULONG to_mask(ULONG channel8, ULONG mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  ULONG max = mask >> shift;
  return ((channel8 * max + 127) / 255) << shift;
}

PixelFormat default_format(int bits) {
  PixelFormat f;
  if (bits == 16) {
    f.masks[0] = 0xF800;
    f.masks[1] = 0x07E0;
    f.masks[2] = 0x001F;
  } else if (bits <= 8) {
    f.indexed = true;
    f.palette = {0x000000, 0xFFFFFF};
  }
  return f;
}

PixelFormat query_format(XLATEOBJ* xlate, ULONG which, USHORT type, int bits) {
  PixelFormat f = default_format(bits);
  if (engine().XLATEOBJ_cGetPalette == nullptr) return f;
  ULONG count = engine().XLATEOBJ_cGetPalette(xlate, which, 0, nullptr);
  if (count == 0) return f;
  std::vector<ULONG> entries(count);
  engine().XLATEOBJ_cGetPalette(xlate, which, count, entries.data());
  if (type == PAL_INDEXED) {
    f.indexed = true;
    f.palette = std::move(entries);
  } else if (count >= 3) {
    f.indexed = false;
    f.masks[0] = entries[0];
    f.masks[1] = entries[1];
    f.masks[2] = entries[2];
  }
  return f;
}

}  // namespace

ULONG PixelFormat::to_rgb(ULONG value) const {
  if (indexed) return value < palette.size() ? palette[value] : 0;
  return (channel(value, masks[0]) << 16) | (channel(value, masks[1]) << 8) |
         channel(value, masks[2]);
}

ULONG PixelFormat::from_rgb(ULONG rgb) const {
  ULONG r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  if (!indexed) return to_mask(r, masks[0]) | to_mask(g, masks[1]) | to_mask(b, masks[2]);
  ULONG best = 0;
  long best_distance = LONG_MAX;
  for (ULONG i = 0; i < palette.size(); ++i) {
    long dr = static_cast<long>((palette[i] >> 16) & 0xFF) - static_cast<long>(r);
    long dg = static_cast<long>((palette[i] >> 8) & 0xFF) - static_cast<long>(g);
    long db = static_cast<long>(palette[i] & 0xFF) - static_cast<long>(b);
    long d = dr * dr + dg * dg + db * db;
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

Translation::Translation(XLATEOBJ* xlate, int source_bits, int target_bits)
    : source_(default_format(source_bits)), target_(default_format(target_bits)) {
  if (xlate == nullptr) return;
  source_ = query_format(xlate, XO_SRCPALETTE, xlate->iSrcType, source_bits);
  target_ = query_format(xlate, XO_DESTPALETTE, xlate->iDstType, target_bits);
  if (xlate->flXlate & XO_TRIVIAL) return;
  identity_ = false;
  if ((xlate->flXlate & XO_TABLE) && xlate->pulXlate != nullptr) {
    table_.assign(xlate->pulXlate, xlate->pulXlate + xlate->cEntries);
  } else if ((xlate->flXlate & XO_TO_MONO) && xlate->pulXlate != nullptr && xlate->cEntries > 0) {
    to_mono_ = true;
    mono_background_ = xlate->pulXlate[0];
  }
}

ULONG Translation::operator()(ULONG value) const {
  if (identity_) return value;
  if (!table_.empty()) return value < table_.size() ? table_[value] : 0;
  if (to_mono_) return value == mono_background_ ? 1 : 0;
  return target_.from_rgb(source_.to_rgb(value));
}

}  // namespace host_display
