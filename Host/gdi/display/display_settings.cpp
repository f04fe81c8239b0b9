// The display mode for the next enable, and the GetDeviceCaps values set by hand.
#include <host/display_settings.h>

#include <map>
#include <mutex>

#include "gdi/display/device_caps_values.h"

namespace host {
namespace {

struct Settings {
  std::mutex lock;
  DisplaySettings display;
  std::map<int, int> caps;
};

Settings& settings() {
  static auto* s = new Settings;
  return *s;
}

}  // namespace

void set_display_settings(const DisplaySettings& display) {
  std::lock_guard guard(settings().lock);
  settings().display = display;
}

DisplaySettings display_settings() {
  std::lock_guard guard(settings().lock);
  return settings().display;
}

void set_device_caps_value(int index, int value) {
  std::lock_guard guard(settings().lock);
  settings().caps[index] = value;
}

void clear_device_caps_values() {
  std::lock_guard guard(settings().lock);
  settings().caps.clear();
}

}  // namespace host

namespace host::gdi {

bool device_caps_value(int index, int& value) {
  std::lock_guard guard(host::settings().lock);
  auto found = host::settings().caps.find(index);
  if (found == host::settings().caps.end()) return false;
  value = found->second;
  return true;
}

}  // namespace host::gdi
