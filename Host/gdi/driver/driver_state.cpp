#include "driver_state.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace host_display {
namespace {

struct State {
  std::mutex lock;
  ENGCALLBACKS engine{};
  std::set<DriverSurface*> surfaces;
  std::set<DriverDevice*> devices;
};

State& state() {
  static auto* s = new State;
  return *s;
}

}  // namespace

const ENGCALLBACKS& engine() { return state().engine; }

void set_engine(const ENGCALLBACKS& callbacks) {
  std::lock_guard guard(state().lock);
  state().engine = callbacks;
}

DriverSurface* new_surface(LONG width, LONG height, ULONG format) {
  static const int bits_of[] = {0, 1, 4, 8, 16, 24, 32};
  if (format < BMF_1BPP || format > BMF_32BPP || width <= 0 || height <= 0) return nullptr;
  auto* surface = new DriverSurface;
  surface->width = width;
  surface->height = height;
  surface->format = format;
  surface->stride = ((width * bits_of[format] + 31) / 32) * 4;
  surface->bits.assign(static_cast<size_t>(surface->stride) * height, 0);
  std::lock_guard guard(state().lock);
  state().surfaces.insert(surface);
  return surface;
}

void delete_surface(DriverSurface* surface) {
  {
    std::lock_guard guard(state().lock);
    if (state().surfaces.erase(surface) == 0) return;
  }
  delete surface;
}

DriverSurface* surface_of(DHSURF dhsurf) {
  auto* surface = reinterpret_cast<DriverSurface*>(dhsurf);
  std::lock_guard guard(state().lock);
  return state().surfaces.count(surface) != 0 ? surface : nullptr;
}

DriverDevice* device_of(DHPDEV dhpdev) {
  auto* device = reinterpret_cast<DriverDevice*>(dhpdev);
  std::lock_guard guard(state().lock);
  return state().devices.count(device) != 0 ? device : nullptr;
}

DHPDEV add_device(DriverDevice* device) {
  std::lock_guard guard(state().lock);
  state().devices.insert(device);
  return reinterpret_cast<DHPDEV>(device);
}

void remove_device(DHPDEV dhpdev) {
  auto* device = reinterpret_cast<DriverDevice*>(dhpdev);
  {
    std::lock_guard guard(state().lock);
    if (state().devices.erase(device) == 0) return;
  }
  delete device;
}

}  // namespace host_display
