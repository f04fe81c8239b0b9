// The client library's test fixture.
#include "zym32_fixture.h"

#include <filesystem>

namespace {

template <class Function>
Function export_of(HMODULE library, LPCWSTR name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

LRESULT CALLBACK quiet_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window, message, wparam, lparam);
}

void set_dword(HKEY key, LPCWSTR name, DWORD value) {
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

}  // namespace

void* no_access_memory() {
  void* page = VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_NOACCESS);
  return page;
}

void Zym32Test::SetUp() {
  root = std::make_unique<host::testing::TemporaryDeviceRoot>("zym32");
  ASSERT_TRUE(root->install("Zym32.dll"));
  ASSERT_TRUE(root->install("zym_peer.exe"));
  std::filesystem::copy_file(host::testing::built_binaries() / "fake_zym.exe", root->path() / "Windows" / "zym.exe");
  set_server(FAKE_SERVE);
  log_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(FakeServerLog),
                                   FAKE_SERVER_LOG);
  request_log = static_cast<FakeServerLog*>(MapViewOfFile(log_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  memset(request_log, 0, sizeof(FakeServerLog));
  library = LoadLibraryW(u"Zym32.dll");
  ASSERT_NE(nullptr, library);
  zym = ZymExports{
      export_of<decltype(zym.append)>(library, u"ZymAppend"),
      export_of<decltype(zym.close_synth)>(library, u"ZymCloseSynth"),
      export_of<decltype(zym.control)>(library, u"ZymControl"),
      export_of<decltype(zym.end)>(library, u"ZymEnd"),
      export_of<decltype(zym.get_char_set)>(library, u"ZymGetCharSet"),
      export_of<decltype(zym.get_voice)>(library, u"ZymGetVoice"),
      export_of<decltype(zym.index)>(library, u"ZymIndex"),
      export_of<decltype(zym.init)>(library, u"ZymInit"),
      export_of<decltype(zym.mute)>(library, u"ZymMute"),
      export_of<decltype(zym.open_synth)>(library, u"ZymOpenSynth"),
      export_of<decltype(zym.query_param_desc)>(library, u"ZymQueryParamDesc"),
      export_of<decltype(zym.query_synth)>(library, u"ZymQuerySynth"),
      export_of<decltype(zym.respond)>(library, u"ZymRespond"),
      export_of<decltype(zym.speak)>(library, u"ZymSpeak"),
      export_of<decltype(zym.open_braille)>(library, u"ZymOpenBraille"),
      export_of<decltype(zym.close_braille)>(library, u"ZymCloseBraille"),
      export_of<decltype(zym.query_braille)>(library, u"ZymQueryBraille"),
      export_of<decltype(zym.is_key_valid)>(library, u"ZymIsKeyValid"),
      export_of<decltype(zym.set_display)>(library, u"ZymSetDisplay"),
      export_of<decltype(zym.clear_display)>(library, u"ZymClearDisplay"),
      export_of<decltype(zym.translate_braille)>(library, u"ZymTranslateBraille"),
      export_of<decltype(zym.pass_key_on)>(library, u"ZymPassKeyOn"),
      export_of<decltype(zym.version)>(library, u"ZymVersion"),
      export_of<decltype(zym.query_braille_ex)>(library, u"ZymQueryBrailleEx"),
      export_of<decltype(zym.query_strip)>(library, u"ZymQueryStrip"),
      export_of<decltype(zym.set_display_strip)>(library, u"ZymSetDisplayStrip"),
      export_of<decltype(zym.get_button_pressed)>(library, u"ZymGetButtonPressed"),
  };
  ASSERT_EQ(ZYM_OK, zym_open_common_block(view));
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = quiet_procedure;
  window_class.lpszClassName = u"Zym32TestWindow";
  RegisterClassW(&window_class);
  window = CreateWindowExW(0, u"Zym32TestWindow", u"test", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
}

void Zym32Test::TearDown() {
  if (zym.end != nullptr) zym.end();
  stop_server();
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, FAKE_SERVER_STOP_EVENT);
  SetEvent(stop);
  Sleep(50);  // lets a server that waits for the stop event end
  ResetEvent(stop);
  CloseHandle(stop);
  if (window != nullptr) DestroyWindow(window);
  if (library != nullptr) FreeLibrary(library);
  zym_close_common_block(view);
  if (request_log != nullptr) UnmapViewOfFile(request_log);
  if (log_mapping != nullptr) CloseHandle(log_mapping);
  root.reset();
}

void Zym32Test::set_server(DWORD mode, DWORD synth_units, DWORD braille_units, DWORD strips) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, FAKE_SERVER_KEY, 0, nullptr, 0, 0, nullptr, &key,
                                           nullptr));
  set_dword(key, u"Mode", mode);
  set_dword(key, u"SynthUnits", synth_units);
  set_dword(key, u"BrailleUnits", braille_units);
  set_dword(key, u"StripCount", strips);
  RegCloseKey(key);
}

DWORD Zym32Test::attach(DWORD kind) { return zym.init(kind, window, client_message); }

void Zym32Test::stop_server() {
  HWND server = view.block != nullptr ? view.block->server_window : nullptr;
  if (server == nullptr || !IsWindow(server)) return;
  PostMessageW(server, WM_ZYM_QUIT, 0, 0);
  for (int i = 0; i < 2000 && IsWindow(server); ++i) Sleep(5);
}

std::vector<FakeRequest> Zym32Test::requests() const {
  LONG count = std::min<LONG>(request_log->count, 512);
  return std::vector<FakeRequest>(request_log->requests, request_log->requests + count);
}

void Zym32Test::clear_requests() const { request_log->count = 0; }

ZYM_CLIENT* Zym32Test::record_of_thread(DWORD thread) const { return zym_client_of_thread(view.block, thread); }

DWORD Zym32Test::own_offset() const {
  return zym_offset_of(view.block, record_of_thread(GetCurrentThreadId()));
}
