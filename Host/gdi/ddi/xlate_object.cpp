#include "gdi/ddi/xlate_object.h"

#include <algorithm>

#include "gdi/ddi/live_objects.h"

namespace host::gdi {
namespace {

LiveObjects<XLATEOBJ>& live() {
  static auto* l = new LiveObjects<XLATEOBJ>;
  return *l;
}

ULONG rgb_word(const RGBQUAD& entry) {
  return (ULONG{entry.rgbRed} << 16) | (ULONG{entry.rgbGreen} << 8) | entry.rgbBlue;
}

}  // namespace

USHORT palette_type(const ColorFormat& format) {
  if (format.is_indexed()) return PAL_INDEXED;
  return format.format == BMF_24BPP ? PAL_BGR : PAL_BITFIELDS;
}

EngineXlate::EngineXlate(const ColorFormat& source, const ColorFormat& target, ULONG background)
    : source_(source), target_(target) {
  data_.owner = this;
  XLATEOBJ& xo = data_.object;
  xo.iSrcType = palette_type(source);
  xo.iDstType = palette_type(target);
  if (source == target) {
    xo.flXlate = XO_TRIVIAL;
  } else if (source.is_indexed()) {
    for (const RGBQUAD& entry : source.palette)
      table_.push_back(target.from_rgb(RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue)));
    xo.flXlate = XO_TABLE;
  } else if (target.format == BMF_1BPP) {
    table_.push_back(background);
    xo.flXlate = XO_TO_MONO;
  }
  xo.cEntries = static_cast<ULONG>(table_.size());
  xo.pulXlate = table_.empty() ? nullptr : table_.data();
  live().add(&data_.object);
}

void EngineXlate::set_monochrome_colors(ULONG zero, ULONG one) {
  if (source_.format != BMF_1BPP || target_.format == BMF_1BPP) return;
  table_ = {zero, one};
  data_.object.flXlate = XO_TABLE;
  data_.object.cEntries = 2;
  data_.object.pulXlate = table_.data();
}

EngineXlate::~EngineXlate() { live().remove(&data_.object); }

EngineXlate* EngineXlate::from(XLATEOBJ* pxlo) {
  return live().contains(pxlo) ? reinterpret_cast<Data*>(pxlo)->owner : nullptr;
}

ULONG EngineXlate::palette(ULONG which, ULONG count, ULONG* out) const {
  const ColorFormat& format = which == XO_SRCPALETTE ? source_ : target_;
  std::vector<ULONG> entries;
  if (format.is_indexed()) {
    for (const RGBQUAD& entry : format.palette) entries.push_back(rgb_word(entry));
  } else if (format.format != BMF_24BPP) {
    entries.assign(format.masks, format.masks + 3);
  }
  if (out == nullptr) return static_cast<ULONG>(entries.size());
  ULONG copied = std::min<ULONG>(count, static_cast<ULONG>(entries.size()));
  for (ULONG i = 0; i < copied; ++i) out[i] = entries[i];
  return copied;
}

}  // namespace host::gdi
