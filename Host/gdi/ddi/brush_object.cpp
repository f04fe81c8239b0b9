#include "gdi/ddi/brush_object.h"

#include <cstring>

#include "gdi/ddi/live_objects.h"

namespace host::gdi {
namespace {

LiveObjects<BRUSHOBJ>& live() {
  static auto* l = new LiveObjects<BRUSHOBJ>;
  return *l;
}

}  // namespace

EngineBrush::EngineBrush(ULONG solid_color) {
  data_.object.iSolidColor = solid_color;
  data_.owner = this;
  live().add(&data_.object);
}

EngineBrush::~EngineBrush() { live().remove(&data_.object); }

EngineBrush* EngineBrush::from(BRUSHOBJ* pbo) {
  return live().contains(pbo) ? reinterpret_cast<Data*>(pbo)->owner : nullptr;
}

void* EngineBrush::allocate_realization(ULONG bytes) {
  realization_.reset(new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes]);
  if (realization_) std::memset(realization_.get(), 0, bytes);
  data_.object.pvRbrush = realization_.get();
  return realization_.get();
}

}  // namespace host::gdi
