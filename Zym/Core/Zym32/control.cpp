// ZymControl, the answer to "are you there", the hand-on of Braille keys and the version.
#include "unit_selection_dialog.h"
#include "requests.h"
#include "zym32.h"

namespace {

DWORD unit_count(WPARAM which) {
  HWND server = zym_live_server();
  return server == nullptr ? 0 : static_cast<DWORD>(SendMessageW(server, WM_ZYM_CONFIG, which, 0));
}

void post_to_server(WPARAM code, LPARAM argument) {
  if (HWND server = zym_live_server()) PostMessageW(server, WM_ZYM_CONFIG, code, argument);
}

// Codes that work on the calling thread's own client.
LONG control_own_client(DWORD code) {
  ZymCall call;
  if (zym_begin_call(call) != ZYM_OK) return ZYM_ERR_NOT_RUNNING;
  ZYM_CLIENT* own = call.state->own_record;
  switch (code) {
    case ZYM_CONTROL_SELECT_SYNTH:
    case ZYM_CONTROL_SELECT_BRAILLE:
      return zym_run_unit_selection(call, code);
    case ZYM_CONTROL_HOLD:
      if (own->kind == ZYM_KIND_PRIMARY) own->hold = 1;
      return 0;
    case ZYM_CONTROL_RELEASE_HOLD:
      own->hold = 0;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

extern "C" {

LONG ZymControl(DWORD code, DWORD argument) {
  ZYM_COMMON_BLOCK* block = zym_block();
  if (block == nullptr) return 0;
  switch (code) {
    case ZYM_CONTROL_SYNTH_COUNT:
      return static_cast<LONG>(unit_count(ZYM_CONFIG_SYNTH_COUNT));
    case ZYM_CONTROL_BRAILLE_COUNT:
      return static_cast<LONG>(unit_count(ZYM_CONFIG_BRAILLE_COUNT));
    case ZYM_CONTROL_SERVER_DIALOG:
      post_to_server(ZYM_CONFIG_DIALOG, 0);
      return 0;
    case ZYM_CONTROL_CONFIGURE_SYNTH:
      if (zym_is_synth_unit(block, argument)) post_to_server(ZYM_CONFIG_SYNTH_DRIVER, argument);
      return 0;
    case ZYM_CONTROL_CONFIGURE_BRAILLE:
      if (zym_is_braille_unit(block, argument)) post_to_server(ZYM_CONFIG_BRAILLE_DRIVER, argument);
      return 0;
    case ZYM_CONTROL_QUIT_SERVER:
      if (HWND server = FindWindowW(ZYM_SERVER_CLASS, ZYM_SERVER_TITLE))
        PostMessageW(server, WM_ZYM_QUIT_REQUEST, 0, 0);
      return 0;
    default:
      return control_own_client(code);
  }
}

DWORD ZymRespond(void) {
  ZymThreadState* state = zym_thread_state();
  if (state != nullptr && state->own_record != nullptr) state->own_record->responded = 1;
  return ZYM_OK;
}

// Hands a key notification of a Braille unit on to the screen reader when it has that unit
// open.
DWORD ZymPassKeyOn(WPARAM wparam, LPARAM lparam) {
  ZymThreadState* state = zym_thread_state();
  ZYM_COMMON_BLOCK* block = zym_block();
  if (state == nullptr || block == nullptr) return ZYM_OK;
  DWORD unit = (wparam >> 8) & 0xFF;
  ZymSemaphoreLock lock(state->semaphore);
  if (!lock.held()) return ZYM_ERR_NOT_RUNNING;
  ZYM_CLIENT* reader = zym_find_client(block, [](ZYM_CLIENT* record) { return record->kind == ZYM_KIND_PRIMARY; });
  if (reader != nullptr && unit < ZYM_UNIT_ENTRIES && reader->braille_open[unit])
    PostMessageW(reader->window, reader->message, wparam, lparam);
  return ZYM_OK;
}

DWORD ZymVersion(void) { return ZYM32_VERSION; }

}  // extern "C"
