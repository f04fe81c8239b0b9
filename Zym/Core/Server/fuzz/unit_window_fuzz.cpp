// libFuzzer target of the unit window: random request headers, record offsets and channel
// contents sent to synthesiser and Braille units over the test driver libraries. The device
// root (ZYM_FUZZ_DEVICE_ROOT) holds the server folder with the test drivers in "Synth",
// "Single" and "Strips". Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <host/device_root.h>

#include "common_block.h"
#include "driver.h"
#include "server_core.h"
#include "unit.h"

namespace {

constexpr int unit_count = 4;
Unit* units[unit_count] = {};
ZYM_CHANNEL* channel = nullptr;
DWORD client_offset = 0;

driver* load_driver(const WCHAR* name, const WCHAR* path) {
  return driver::Create(name, path, &zym_server().drivers, 5, false, true, 0);
}

bool set_up() {
  const char* root = getenv("ZYM_FUZZ_DEVICE_ROOT");
  if (root == nullptr) return false;
  host::set_device_root(root);
  zym_reset_server();
  ZymServerCore& server = zym_server();
  server.instance = GetModuleHandleW(nullptr);
  wcscpy(server.folder, u"\\Program Files\\Quorvel\\Zym\\");
  if (!zym_register_unit_class(server.instance)) return false;
  static ZymCommonBlockView view;
  if (zym_open_common_block(view) != ZYM_OK) return false;
  server.block = view.block;
  int slot = zym_first_free_slot(view.block);
  zym_link_client(view.block, slot);
  client_offset = static_cast<DWORD>(slot * sizeof(ZYM_CLIENT));
  channel = new ZYM_CHANNEL();
  zym_hold_client(slot, nullptr, channel, GetCurrentThreadId(), GetCurrentProcessId());
  driver* synth = load_driver(u"Synth", u"\\Program Files\\Quorvel\\Zym\\Synth\\test_plain_synth.dll");
  driver* single = load_driver(u"Single", u"\\Program Files\\Quorvel\\Zym\\Single\\test_single_braille.dll");
  driver* strips = load_driver(u"Strips", u"\\Program Files\\Quorvel\\Zym\\Strips\\test_strip_braille.dll");
  if (synth == nullptr || single == nullptr || strips == nullptr) return false;
  units[0] = Unit::Create(synth, 1, &server.units, UNIT_SERVES_SYNTH);
  units[1] = Unit::Create(single, 1, &server.units, UNIT_SERVES_BRAILLE);
  units[2] = Unit::Create(strips, 1, &server.units, UNIT_SERVES_BRAILLE);
  units[3] = Unit::Create(synth, 2, &server.units, UNIT_SERVES_SYNTH | UNIT_SERVES_BRAILLE);
  for (Unit* unit : units)
    if (unit == nullptr) return false;
  return true;
}

constexpr UINT messages[] = {WM_ZYM_SYNTH_REQUEST, WM_ZYM_BRAILLE_REQUEST, WM_ZYM_CONFIG, WM_TIMER};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!set_up()) abort();
  return 0;
}

// Input: one byte choosing unit and message, one byte choosing the offset, four bytes of a
// raw offset, the 44-byte header, then the start of the data area; the rest of the data
// area is filled with the last byte so that texts may or may not end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6 + sizeof(ZYM_REQUEST)) return 0;
  Unit* unit = units[data[0] % unit_count];
  UINT message = messages[(data[0] >> 2) % 4];
  DWORD raw_offset;
  memcpy(&raw_offset, data + 2, sizeof(raw_offset));
  LPARAM offset = (data[1] & 1) ? static_cast<LPARAM>(raw_offset) : client_offset;
  memcpy(&channel->header, data + 6, sizeof(ZYM_REQUEST));
  size_t rest = size - 6 - sizeof(ZYM_REQUEST);
  size_t copied = rest < ZYM_DATA_SIZE ? rest : ZYM_DATA_SIZE;
  memcpy(channel->data, data + 6 + sizeof(ZYM_REQUEST), copied);
  memset(channel->data + copied, data[size - 1], ZYM_DATA_SIZE - copied);
  memset(channel->voice, data[size - 1], sizeof(channel->voice));
  WPARAM wparam = message == WM_ZYM_CONFIG ? (data[1] >> 1) % 12 : 0;
  if (message == WM_ZYM_CONFIG) offset = UNIT_CONFIGURE_LPARAM;
  SendMessageW(unit->window(), message, wparam, offset);
  return 0;
}
