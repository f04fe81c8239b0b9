// libFuzzer target of the external settings interface: each input is one request as a client
// leaves it in the shared block, served against one settings object that lives through the
// run (so that what one request stores, the next may read). Input: the kind (byte 0, taken
// as 7, 8, 9 or itself by its value modulo 4), the id (bytes 1..4), the length (bytes 5..8)
// and the data (the rest, at most 128 bytes; the block keeps the bytes of earlier requests
// beyond it). Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <host/device_root.h>

#include "api32.h"
#include "heap_strings.h"
#include "reader_pools.h"
#include "settings_schema.h"
#include "settings_tables.h"
#include "verbosity.h"

namespace {

constexpr DWORD TAG = 0x5eed;
API32_SHARE* block = nullptr;
OutputSettings output_record;
GUID map_identifier_record;

GUID* map_identifier(ReaderSettings*) { return &map_identifier_record; }
OutputSettings* output_settings(ReaderSettings*) { return &output_record; }
OutputSettings* no_twin() { return nullptr; }
const CURRENT_MAP_LINKS map_links = {map_identifier, output_settings, no_twin};

void nothing() {}
int open_nothing(int) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/api32_fuzz_XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  host::set_device_root(folder);
  pool_startup();
  setup_settings_tables();
  build_default_verbosity();
  reader_settings = new ReaderSettings;
  reader_settings->current_synth_user = new SynthUserSettings(nullptr, nullptr);
  reader_settings->current_braille_user = new BrailleUserSettings(nullptr, nullptr);
  SetString(&reader_settings->CurrentSynth, u"Fluvane");
  set_current_map_links(&map_links);
  api32_synth_calls = {nothing, nothing, nothing, open_nothing};
  if (api32_open(reinterpret_cast<HWND>(0x1000)) != API32_OPENED) abort();
  HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, API32_SHARE_NAME);
  block = static_cast<API32_SHARE*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0,
                                                  sizeof(API32_SHARE)));
  if (block == nullptr) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  const WPARAM kinds[] = {API32_GET, API32_SET, API32_COMMAND, data[0]};
  block->tag = TAG;
  memcpy(&block->id, data + 1, 4);
  memcpy(&block->length, data + 5, 4);
  size_t data_bytes = size - 9 < API32_DATA_SIZE ? size - 9 : API32_DATA_SIZE;
  memcpy(block->data, data + 9, data_bytes);
  api32_serve(kinds[data[0] % 4], TAG);
  if (block->reader_window != 0x1000 || block->data_size != API32_DATA_SIZE) abort();
  return 0;
}
