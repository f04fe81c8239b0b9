// Start-up and close-down of the model's buffers: the model itself, the fetch buffer and this
// process's view of the shared block.
#pragma once

#include <windows.h>

#include <osm_escape.h>
#include <osmshare.h>

// The system colours the record pump compares with; kept, not read, here.
struct SYS_COLOURS;

// Results of osm_init_buffers.
enum OSM_BUFFERS_RESULT {
  OSM_BUFFERS_READY = 0,
  OSM_BUFFERS_NO_MODEL = 1,
  OSM_BUFFERS_NO_FETCH_BUFFER = 4,
  OSM_BUFFERS_NO_MAPPING = 5,
  OSM_BUFFERS_NO_VIEW = 6,
};

// Keeps the colours and the client mode and starts the model pools. In client mode nothing
// more happens (no model, no fetch buffer, no shared block); otherwise the model, the fetch
// buffer and the shared block are made. 0 or an OSM_BUFFERS_RESULT.
EXTERN_C int osm_init_buffers(const WCHAR* path, const WCHAR* second_path,
                              const SYS_COLOURS* colours, int client_mode);
// Resets the shared block: counters and read offset 0, polling armed, `value` kept.
EXTERN_C void osm_init(int value, long, long);
// Unmaps the shared block, frees the fetch buffer and closes the model.
EXTERN_C void osm_close_buffers(void);
// The mapping of the shared block (null before osm_init_buffers).
HANDLE osm_share_mapping();

// What osm_init_buffers kept and made.
extern const SYS_COLOURS* osm_system_colours;
extern int osm_client_mode;
extern osm_return* osm_fetch_buffer;
