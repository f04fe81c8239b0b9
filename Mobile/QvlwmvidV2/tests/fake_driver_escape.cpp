#include "fake_driver_escape.h"

namespace {
std::vector<EscapeCall> calls;
}  // namespace

ULONG fake_driver_result(ULONG code) { return 0x5EED0000u ^ code; }

ULONG fake_driver_escape(DHPDEV device, SURFOBJ* surface, ULONG code, ULONG in_size, PVOID in,
                         ULONG out_size, PVOID out) {
  calls.push_back(EscapeCall{device, surface, code, in_size, in, out_size, out});
  if (out != nullptr && out_size > 0) *static_cast<BYTE*>(out) = 0xD1;
  return fake_driver_result(code);
}

std::vector<EscapeCall> take_driver_calls() {
  std::vector<EscapeCall> taken;
  taken.swap(calls);
  return taken;
}
