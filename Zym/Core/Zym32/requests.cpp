// One request on the channel and the checks before it.
#include "requests.h"

#include <algorithm>
#include <cstring>

DWORD zym_begin_call(ZymCall& call) {
  call.state = zym_thread_state();
  call.block = zym_block();
  call.server = zym_live_server();
  return call.state != nullptr && call.server != nullptr ? ZYM_OK : ZYM_ERR_NOT_RUNNING;
}

bool zym_is_synth_unit(const ZYM_COMMON_BLOCK* block, DWORD unit) {
  return unit >= ZYM_FIRST_UNIT && unit <= ZYM_LAST_UNIT && block->synth_windows[unit] != nullptr;
}

bool zym_is_braille_unit(const ZYM_COMMON_BLOCK* block, DWORD unit) {
  return unit >= ZYM_FIRST_UNIT && unit <= ZYM_LAST_UNIT && block->braille_windows[unit] != nullptr;
}

DWORD zym_open_synth_unit(const ZymCall& call, DWORD handle) {
  DWORD unit = handle ^ ZYM_SYNTH_HANDLE_BIT;
  bool open = unit >= ZYM_FIRST_UNIT && unit <= ZYM_LAST_UNIT && call.state->own_record->synth_open[unit];
  return open ? unit : 0;
}

DWORD zym_open_braille_unit(const ZymCall& call, DWORD handle) {
  DWORD unit = handle ^ ZYM_BRAILLE_HANDLE_BIT;
  bool open = unit >= ZYM_FIRST_UNIT && unit <= ZYM_LAST_UNIT && call.state->own_record->braille_open[unit];
  return open ? unit : 0;
}

ZYM_REQUEST& zym_prepare(const ZymCall& call, DWORD code, DWORD unit) {
  ZYM_REQUEST& header = *call.state->header;
  memset(&header, 0, sizeof(header));
  header.code = code;
  header.unit = unit;
  return header;
}

DWORD zym_send(const ZymCall& call) {
  const ZYM_REQUEST& header = *call.state->header;
  bool synth = header.code <= ZYM_LAST_SYNTH_REQUEST;
  HWND unit_window = nullptr;
  if (header.unit >= ZYM_FIRST_UNIT && header.unit <= ZYM_LAST_UNIT)
    unit_window = synth ? call.block->synth_windows[header.unit] : call.block->braille_windows[header.unit];
  // Between the drivers going down and coming back a unit has no window: the request goes
  // nowhere and has no effect.
  if (unit_window == nullptr) return ZYM_OK;
  LPARAM offset = zym_offset_of(call.block, call.state->own_record);
  return static_cast<DWORD>(
      SendMessageW(unit_window, synth ? WM_ZYM_SYNTH_REQUEST : WM_ZYM_BRAILLE_REQUEST, 0, offset));
}

bool zym_guarded_copy(void* to, const void* from, size_t bytes) {
  if (bytes == 0) return true;
  return host::guarded([&] { memcpy(to, from, bytes); });
}

DWORD zym_answer_text(const ZymCall& call, DWORD result, WCHAR* text, DWORD* length) {
  DWORD characters = result == ZYM_OK ? call.state->header->length : 0;
  if (!zym_store(length, characters)) return ZYM_ERR_FAULT;
  if (result != ZYM_OK || text == nullptr) return result;
  characters = std::min(characters, ZYM_TEXT_CHUNK);
  return zym_guarded_copy(text, call.state->data, characters * sizeof(WCHAR)) ? result : ZYM_ERR_FAULT;
}
