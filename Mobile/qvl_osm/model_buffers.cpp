#include "model_buffers.h"

#include <atomic>

#include "model_link.h"
#include "model_pools.h"
#include "model_root.h"
#include "osm_handler.h"
#include "qvl_mem.h"

osmshare* osm_struct = nullptr;
const SYS_COLOURS* osm_system_colours = nullptr;
int osm_client_mode = 0;
osm_return* osm_fetch_buffer = nullptr;

namespace {

HANDLE share_mapping = nullptr;

// Creates or opens the shared block and maps it; 0 or the failure's result.
int map_shared_block() {
  share_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                     OSMSHARE_BYTES, OSMSHARE_MAPPING_NAME);
  if (share_mapping == nullptr) return OSM_BUFFERS_NO_MAPPING;
  void* view = MapViewOfFile(share_mapping, FILE_MAP_ALL_ACCESS, 0, 0, OSMSHARE_BYTES);
  if (view == nullptr) return OSM_BUFFERS_NO_VIEW;
  osm_struct = static_cast<osmshare*>(view);
  return OSM_BUFFERS_READY;
}

}  // namespace

HANDLE osm_share_mapping() { return share_mapping; }

int osm_init_buffers(const WCHAR*, const WCHAR*, const SYS_COLOURS* colours, int client_mode) {
  osm_system_colours = colours;
  osm_client_mode = client_mode;
  setup_model_pools();
  if (client_mode != 0) return OSM_BUFFERS_READY;
  if (Init_model() == 0) return OSM_BUFFERS_NO_MODEL;
  if (osm_fetch_buffer == nullptr)
    osm_fetch_buffer = static_cast<osm_return*>(qvl_new(sizeof(osm_return)));
  if (osm_fetch_buffer == nullptr) return OSM_BUFFERS_NO_FETCH_BUFFER;
  if (osm_struct != nullptr) return OSM_BUFFERS_READY;
  return map_shared_block();
}

void osm_init(int value, long, long) {
  osmshare* share = osm_struct;
  if (share == nullptr) return;
  reset_record_counter();
  share->records_pending = 0;
  std::atomic_ref<uint16_t>(share->keys_in_flight).store(0);
  osmshare_set_read_offset(share, 0);
  share->message_number = 0;
  std::atomic_ref<uint16_t>(share->poll_armed).store(1);
  share->init_value = static_cast<uint16_t>(value);
}

void osm_close_buffers(void) {
  if (osm_struct != nullptr) UnmapViewOfFile(osm_struct);
  osm_struct = nullptr;
  if (share_mapping != nullptr) CloseHandle(share_mapping);
  share_mapping = nullptr;
  qvl_delete(osm_fetch_buffer);
  osm_fetch_buffer = nullptr;
  if (model != nullptr) Close_model();
}
