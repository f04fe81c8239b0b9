// A reader-like program for the road test: it links the speech link as the reader does (the
// client library by import), attaches its window, opens the synthesiser, speaks and replays a
// text, then restarts the server and speaks again after the reopen that notification 7 makes.
// The exit code names the first step that failed (0: all passed).
#include <windows.h>

#include "probe_window.h"
#include "reader_settings.h"
#include "speech_server_link.h"
#include "spoken_history.h"

#include <string.h>

namespace {

int opens_finished = 0;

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
  if (!probe::say(u"Hello there", 41, nullptr)) return 5;
  history_commit();
  if (spoken_history.count != 1 || history_replay() != 1) return 6;
  if (!probe::wait_for_mark(41)) return 7;

  // Only an open settles the voices (a close does not).
  synth_open_links.settle_voices = [] { ++opens_finished; };
  if (!restart_server()) return 8;
  // The restarted server posts 7, and 5 once its drivers are back: the unit is open after
  // either of the opens they make.
  for (int round = 0; round < probe::BOUNDED_ROUNDS && (opens_finished == 0 || speech_link.handle == 0); ++round) {
    probe::pump();
    Sleep(probe::ROUND_MS);
  }
  reset_synth_open_links();
  if (opens_finished == 0) return 9;
  if (speech_link.handle == 0) return 11;
  if (speech_link.current_unit != 1) return 12;
  if (!probe::say(u"Again", 7, nullptr)) return 10;
  return 0;
}

}  // namespace

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  probe::make_settings();
  HWND window = probe::make_reader_window(u"SpeechLinkProbe");
  int result = run(window);
  close_synth();
  end_speech(false);
  DestroyWindow(window);
  probe::free_settings();
  return result;
}
