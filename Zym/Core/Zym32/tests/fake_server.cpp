// A stand-in for the server program: one server window that attaches, detaches and answers
// the ping and the unit counts, and unit windows that log every request and answer with
// fixed descriptions.
#include <windows.h>

#include "common_block.h"
#include "fake_server.h"

#include <cstring>

namespace {

ZymCommonBlockView common;
HANDLE semaphore = nullptr;
FakeServerLog* request_log = nullptr;
ZYM_CHANNEL* channels[ZYM_MAX_CLIENTS] = {};
HANDLE channel_mappings[ZYM_MAX_CLIENTS] = {};
DWORD mode = FAKE_SERVE;
DWORD synth_units = 2;
DWORD braille_units = 1;
DWORD strip_count = 16;
DWORD last_marks[ZYM_UNIT_ENTRIES] = {};

DWORD setting(HKEY key, LPCWSTR name, DWORD fallback) {
  DWORD value = 0;
  DWORD size = sizeof(value);
  DWORD type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
    return fallback;
  return value;
}

void read_settings() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, FAKE_SERVER_KEY, 0, 0, &key) != ERROR_SUCCESS) return;
  mode = setting(key, u"Mode", FAKE_SERVE);
  synth_units = setting(key, u"SynthUnits", synth_units);
  braille_units = setting(key, u"BrailleUnits", braille_units);
  strip_count = setting(key, u"StripCount", strip_count);
  RegCloseKey(key);
}

void open_log(LPCWSTR command_line) {
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(FakeServerLog),
                                      FAKE_SERVER_LOG);
  request_log = static_cast<FakeServerLog*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  wcsncpy(request_log->command_line, command_line != nullptr ? command_line : u"", 63);
}

void log_request(const ZYM_CHANNEL& channel, DWORD offset) {
  LONG index = InterlockedIncrement(&request_log->count) - 1;
  if (index >= 512) return;
  FakeRequest& entry = request_log->requests[index];
  const ZYM_REQUEST& h = channel.header;
  entry = FakeRequest{h.code, h.unit, h.mark, h.flags, h.length, h.strip, h.value, h.item,
                      h.first_flag, h.data_flag, offset, {}, 0, channel.voice[0], {}};
  memcpy(entry.text_start, channel.data, sizeof(entry.text_start));
  memcpy(entry.data_bytes, channel.data, sizeof(entry.data_bytes));
  if (h.code == ZYM_REQ_APPEND && h.length > 0 && h.length <= ZYM_TEXT_CHUNK)
    entry.text_end = reinterpret_cast<const WCHAR*>(channel.data)[h.length - 1];
}

void answer_text(ZYM_CHANNEL& channel, const WCHAR* text) {
  DWORD length = static_cast<DWORD>(wcslen(text)) + 1;
  memcpy(channel.data, text, length * sizeof(WCHAR));
  channel.header.length = length;
}

DWORD serve_synth(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& h = channel.header;
  switch (h.code) {
    case ZYM_REQ_APPEND:
      last_marks[h.unit] = h.mark;
      return ZYM_OK;
    case ZYM_REQ_INDEX:
      h.mark = last_marks[h.unit];
      h.flags = fake_speaking_state;
      return ZYM_OK;
    case ZYM_REQ_QUERY_SYNTH: {
      auto& d = *reinterpret_cast<SYNTH_DESCRIPTION*>(channel.data);
      d = SYNTH_DESCRIPTION{};
      swprintf(d.name, u"Fake Synth %u", static_cast<unsigned>(h.unit));
      d.param_count = fake_param_count;
      return ZYM_OK;
    }
    case ZYM_REQ_QUERY_PARAM:
      *reinterpret_cast<PARAM_DESCRIPTION*>(channel.data) = PARAM_DESCRIPTION{10, 0, 1, 0, 1};
      return ZYM_OK;
    case ZYM_REQ_QUERY_PARAM_DESC:
    case ZYM_REQ_QUERY_PARAM_CHOICE:
      answer_text(channel, u"speed");
      return ZYM_OK;
    case ZYM_REQ_QUERY_PARAM_VALUE:
      h.value = h.value * 10;
      return ZYM_OK;
    case ZYM_REQ_GET_LANG_ID:
      h.value = 44 + h.value;
      return ZYM_OK;
    case ZYM_REQ_GET_VOICE:
    case ZYM_REQ_GET_DEFAULT_VOICE:
      for (DWORD i = 0; i < ZYM_VOICE_VALUES; ++i) channel.voice[i] = 100 * (i + 1);
      return ZYM_OK;
    case ZYM_REQ_GET_CHAR_SET:
      answer_text(channel, u"abc");
      h.length = 3;
      return ZYM_OK;
    case ZYM_REQ_MUTE:
    case ZYM_REQ_SPEAK:
    case ZYM_REQ_OPEN_SYNTH:
    case ZYM_REQ_CLOSE_SYNTH:
      return ZYM_OK;
    default:
      return ZYM_ERR_BAD_REQUEST;
  }
}

DWORD serve_braille(ZYM_CHANNEL& channel) {
  ZYM_REQUEST& h = channel.header;
  switch (h.code) {
    case ZYM_REQ_QUERY_BRAILLE: {
      auto& d = *reinterpret_cast<BRAILLE_DESCRIPTION*>(channel.data);
      d = BRAILLE_DESCRIPTION{};
      swprintf(d.name, u"Fake Display %u", static_cast<unsigned>(h.unit));
      d.cells = 40;
      d.lines = 1;
      d.status_cells = 4;
      d.key_count = 8;
      return ZYM_OK;
    }
    case ZYM_REQ_QUERY_BRAILLE_EX: {
      auto& d = *reinterpret_cast<BRAILLE_DESCRIPTION_EX*>(channel.data);
      d = BRAILLE_DESCRIPTION_EX{};
      d.strip_count = strip_count;
      return ZYM_OK;
    }
    case ZYM_REQ_QUERY_STRIP: {
      auto& d = *reinterpret_cast<STRIP_DESCRIPTION*>(channel.data);
      d = STRIP_DESCRIPTION{};
      d.kind = h.strip == 0 ? ZYM_STRIP_MAIN_CELLS : ZYM_STRIP_KEYS;
      d.width = h.strip == 0 ? 40 : 9;
      return ZYM_OK;
    }
    case ZYM_REQ_GET_BUTTON_COMBINATION_STRIP:
    case ZYM_REQ_GET_BUTTON_PRESSED:
      h.strip = 2;
      h.length = 3;
      channel.data[0] = 1;
      channel.data[1] = 2;
      channel.data[2] = 3;
      return ZYM_OK;
    case ZYM_REQ_QUERY_BUTTON:
    case ZYM_REQ_QUERY_BUTTON_STRIP:
      answer_text(channel, u"left");
      return ZYM_OK;
    case ZYM_REQ_IS_KEY_VALID:
    case ZYM_REQ_IS_KEY_VALID_STRIP:
      return 1;
    case ZYM_REQ_GET_BUTTON_COMBINATION:
      h.value = 5;
      return ZYM_OK;
    case ZYM_REQ_GET_BRAILLE_LANG_ID:
      h.value = 1;
      return ZYM_OK;
    case ZYM_REQ_OPEN_BRAILLE:
    case ZYM_REQ_CLOSE_BRAILLE:
    case ZYM_REQ_SET_DISPLAY:
    case ZYM_REQ_CLEAR_DISPLAY:
    case ZYM_REQ_SET_CURSOR:
    case ZYM_REQ_SET_DISPLAY_STRIP:
    case ZYM_REQ_CLEAR_DISPLAY_STRIP:
    case ZYM_REQ_SET_CURSOR_STRIP:
      return ZYM_OK;
    default:
      return ZYM_ERR_BAD_REQUEST;
  }
}

LRESULT CALLBACK unit_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_ZYM_SYNTH_REQUEST && message != WM_ZYM_BRAILLE_REQUEST)
    return DefWindowProcW(window, message, wparam, lparam);
  DWORD offset = static_cast<DWORD>(lparam);
  ZYM_CLIENT* record = zym_record_at(common.block, offset);
  if (record == nullptr) return ZYM_ERR_BAD_REQUEST;
  ZYM_CHANNEL* channel = channels[offset / sizeof(ZYM_CLIENT)];
  if (channel == nullptr) return ZYM_ERR_BAD_REQUEST;
  log_request(*channel, offset);
  DWORD result = message == WM_ZYM_SYNTH_REQUEST ? serve_synth(*channel) : serve_braille(*channel);
  channel->header.result = result;
  return result;
}

LRESULT attach(DWORD thread, DWORD process) {
  ZymSemaphoreLock lock(semaphore);
  int slot = zym_first_free_slot(common.block);
  if (slot < 0) return 0;
  WCHAR name[32];
  zym_channel_name(thread, name);
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ZYM_CHANNEL), name);
  if (mapping == nullptr) return 0;
  channels[slot] = static_cast<ZYM_CHANNEL*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  channel_mappings[slot] = mapping;
  ZYM_CLIENT& record = common.block->clients[slot];
  record = ZYM_CLIENT{};
  record.thread_id = thread;
  record.process_id = process;
  record.server_mapping = reinterpret_cast<DWORD>(mapping);
  record.attach_answer = record.server_mapping;
  zym_link_client(common.block, slot);
  return reinterpret_cast<LRESULT>(mapping);
}

void detach(DWORD offset) {
  ZymSemaphoreLock lock(semaphore);
  if (!zym_is_listed(common.block, offset)) return;
  int slot = offset / sizeof(ZYM_CLIENT);
  UnmapViewOfFile(channels[slot]);
  CloseHandle(channel_mappings[slot]);
  channels[slot] = nullptr;
  channel_mappings[slot] = nullptr;
  zym_unlink_client(common.block, offset);
}

LRESULT CALLBACK server_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ZYM_PING:
      return mode == FAKE_OTHER_BUILD ? ZYM_PROTOCOL_BUILD + 1 : ZYM_PROTOCOL_BUILD;
    case WM_ZYM_ATTACH:
      return attach(static_cast<DWORD>(wparam), static_cast<DWORD>(lparam));
    case WM_ZYM_DETACH:
      detach(static_cast<DWORD>(lparam));
      return 0;
    case WM_ZYM_CONFIG:
      if (wparam == ZYM_CONFIG_SYNTH_COUNT) return synth_units;
      if (wparam == ZYM_CONFIG_BRAILLE_COUNT) return braille_units;
      return 0;
    case WM_ZYM_QUIT:
    case WM_ZYM_QUIT_REQUEST:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

HWND make_window(LPCWSTR class_name, WNDPROC procedure, LPCWSTR title, HINSTANCE instance) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = class_name;
  RegisterClassW(&window_class);
  return CreateWindowExW(0, class_name, title, 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
}

// A fresh list for every run of the tests' server.
void reset_block() {
  ZymSemaphoreLock lock(semaphore);
  memset(common.block, 0, sizeof(ZYM_COMMON_BLOCK));
  common.block->first_client = ZYM_NO_OFFSET;
  common.block->active_client = ZYM_NO_OFFSET;
}

void install_units(HINSTANCE instance) {
  for (DWORD unit = 1; unit <= synth_units; ++unit) {
    common.block->synth_windows[unit] = make_window(ZYM_UNIT_CLASS, unit_procedure, u"", instance);
    common.block->synth_param_counts[unit] = fake_param_count;
  }
  for (DWORD unit = 1; unit <= braille_units; ++unit)
    common.block->braille_windows[unit] = make_window(ZYM_UNIT_CLASS, unit_procedure, u"", instance);
}

}  // namespace

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  read_settings();
  open_log(command_line);
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, FAKE_SERVER_STOP_EVENT);
  if (mode == FAKE_NO_WINDOW) {
    WaitForSingleObject(stop, INFINITE);
    return 0;
  }
  zym_open_common_block(common);
  semaphore = zym_open_semaphore();
  reset_block();
  install_units(instance);
  common.block->server_window = make_window(ZYM_SERVER_CLASS, server_procedure, ZYM_SERVER_TITLE, instance);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  common.block->server_window = nullptr;
  memset(common.block->synth_windows, 0, sizeof(common.block->synth_windows));
  memset(common.block->braille_windows, 0, sizeof(common.block->braille_windows));
  zym_close_common_block(common);
  CloseHandle(stop);
  return 0;
}
