// A reader-like program for the road test: it links the speech link as the reader does (the
// client library by import), attaches its window, opens the synthesiser, speaks and replays a
// text, then restarts the server and speaks again after the reopen that notification 7 makes.
// The exit code names the first step that failed (0: all passed).
#include <windows.h>

#include "reader_settings.h"
#include "reader_probe_window.h"
#include "speech_server_link.h"
#include "spoken_history.h"

#include <string.h>

namespace {

constexpr int BOUNDED_ROUNDS = 2000;
constexpr DWORD ROUND_MS = 20;
int opens_finished = 0;

bool wait_for_mark(DWORD mark) {
  DWORD last = 0;
  DWORD speaking = 1;
  for (int round = 0; round < BOUNDED_ROUNDS; ++round) {
    pump_probe_messages();
    Sleep(ROUND_MS);
    ZymIndex(speech_link.handle, &last, &speaking);
    if (last == mark) return true;
  }
  return false;
}

bool say(const WCHAR* text, DWORD mark) {
  DWORD length = 0;
  while (text[length] != 0) ++length;
  if (record_and_append(speech_link.handle, text, length, mark, nullptr, 0) != 0) return false;
  if (record_and_speak(speech_link.handle, 0, 0) != 0) return false;
  return wait_for_mark(mark);
}

bool restart_server() {
  HWND server = FindWindowW(u"ZYMSERVER", u"Zym Hub");
  if (server == nullptr) return false;
  DWORD process_id = 0;
  GetWindowThreadProcessId(server, &process_id);
  HANDLE process = OpenProcess(0, FALSE, process_id);
  PostMessageW(server, WM_ZYM_QUIT, 0, 0);
  if (process == nullptr || WaitForSingleObject(process, 30000) != WAIT_OBJECT_0) return false;
  CloseHandle(process);
  PROCESS_INFORMATION started{};
  WCHAR command_line[] = u"Zym.exe /s";
  if (!CreateProcessW(u"\\Program Files\\Quorvel\\Zym\\Zym.exe", command_line, nullptr, nullptr,
                      FALSE, 0, nullptr, nullptr, nullptr, &started))
    return false;
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return true;
}

int run(HWND window) {
  if (start_speech(window) != 0) return 1;
  if (start_speech(window) != 0) return 2;  // attached already: success
  open_synth(0);
  if (speech_link.current_unit != 1 || speech_link.handle == 0) return 3;
  if (reader_settings->CurrentSynth == nullptr ||
      wcscmp(reader_settings->CurrentSynth, speech_link.description.name) != 0)
    return 4;
  if (!say(u"Hello there", 41)) return 5;
  history_commit();
  if (spoken_history.count != 1 || history_replay() != 1) return 6;
  if (!wait_for_mark(41)) return 7;

  // Only an open settles the voices (a close does not).
  synth_open_links.settle_voices = [] { ++opens_finished; };
  if (!restart_server()) return 8;
  // The restarted server posts 7, and 5 once its drivers are back: the unit is open after
  // either of the opens they make.
  for (int round = 0; round < BOUNDED_ROUNDS && (opens_finished == 0 || speech_link.handle == 0); ++round) {
    pump_probe_messages();
    Sleep(ROUND_MS);
  }
  reset_synth_open_links();
  if (opens_finished == 0) return 9;
  if (speech_link.handle == 0) return 11;
  if (speech_link.current_unit != 1) return 12;
  if (!say(u"Again", 7)) return 10;
  return 0;
}

}  // namespace

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  make_probe_settings();
  HWND window = make_probe_reader_window(u"SpeechLinkProbe");
  int result = run(window);
  close_synth();
  end_speech(false);
  DestroyWindow(window);
  free_probe_settings();
  return result;
}
