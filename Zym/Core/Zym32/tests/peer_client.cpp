// The peer client: attaches with the kind its command line names, opens synthesiser 1, takes
// the foreground, and answers notification 1 (and speaks) as told.
#include "peer_client.h"

#include "zym32.h"

namespace {

PeerLog* peer_log = nullptr;
DWORD kind = 3;
bool answers = true;
bool speaks = false;
DWORD synth = 0;

template <class Function>
Function export_of(HMODULE library, LPCWSTR name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

decltype(&ZymInit) zym_init;
decltype(&ZymEnd) zym_end;
decltype(&ZymOpenSynth) zym_open;
decltype(&ZymRespond) zym_respond;
decltype(&ZymSpeak) zym_speak;

void on_notification(WPARAM code) {
  LONG index = InterlockedIncrement(&peer_log->count) - 1;
  if (index < 64) peer_log->codes[index] = static_cast<DWORD>(code & 0xFF);
  if ((code & 0xFF) != ZYM_NOTIFY_ARE_YOU_THERE) return;
  if (speaks) peer_log->speak_result = static_cast<LONG>(zym_speak(synth, 0, 0));
  if (answers) zym_respond();
}

LRESULT CALLBACK peer_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case peer_message:
      on_notification(wparam);
      return 0;
    case WM_CLOSE:
      zym_end();
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

void read_command_line(LPCWSTR text) {
  if (text == nullptr) return;
  DWORD values[3] = {kind, 1, 0};
  for (DWORD& value : values) {
    while (*text == u' ') ++text;
    if (*text == 0) break;
    value = static_cast<DWORD>(_wtoi(text));
    while (*text != 0 && *text != u' ') ++text;
  }
  kind = values[0];
  answers = values[1] != 0;
  speaks = values[2] != 0;
}

}  // namespace

extern "C" int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  read_command_line(command_line);
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(PeerLog), PEER_LOG);
  peer_log = static_cast<PeerLog*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  HMODULE library = LoadLibraryW(u"Zym32.dll");
  zym_init = export_of<decltype(zym_init)>(library, u"ZymInit");
  zym_end = export_of<decltype(zym_end)>(library, u"ZymEnd");
  zym_open = export_of<decltype(zym_open)>(library, u"ZymOpenSynth");
  zym_respond = export_of<decltype(zym_respond)>(library, u"ZymRespond");
  zym_speak = export_of<decltype(zym_speak)>(library, u"ZymSpeak");

  WNDCLASSW window_class{};
  window_class.lpfnWndProc = peer_procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = PEER_CLASS;
  RegisterClassW(&window_class);
  HWND window = CreateWindowExW(0, PEER_CLASS, u"peer", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
  peer_log->attach_result = static_cast<LONG>(zym_init(kind, window, peer_message));
  zym_open(1, &synth);
  SetForegroundWindow(window);
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, PEER_READY_EVENT);
  SetEvent(ready);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  CloseHandle(ready);
  FreeLibrary(library);
  UnmapViewOfFile(peer_log);
  CloseHandle(mapping);
  return 0;
}
