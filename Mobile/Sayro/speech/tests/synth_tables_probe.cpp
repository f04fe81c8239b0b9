// A reader-like program for the road test of the synthesiser tables: it installs the tables'
// work, opens the synthesiser that the server offers, checks what the open built (parameters,
// voices of both languages, role voices) and speaks one text with the prompt voice and one
// with the text voice. The exit code names the first step that failed (0: all passed).
#include <windows.h>

#include "synth_wiring_fixture.h"
#include "probe_window.h"
#include "reader_settings.h"
#include "speech_server_link.h"
#include "spoken_history.h"
#include "synth_open.h"
#include "synth_params.h"
#include "synth_voices.h"

namespace {

constexpr DWORD PROMPT_LANGUAGE = 44;
constexpr DWORD SCREEN_LANGUAGE = 49;

bool say_with(const SynthVoice* voice, const WCHAR* text, DWORD mark) {
  return probe::say(text, mark, reinterpret_cast<const LONG*>(voice->vblock));
}

int run(HWND window) {
  wire_synth_tables();
  if (start_speech(window) != 0) return 1;
  open_synth(0);
  if (speech_link.current_unit != 1 || speech_link.handle == 0) return 2;
  if (param_count() == 0 || param_index(PARAM_VOLUME) < 0) return 3;
  if (param_index(PARAM_LANGUAGE) < 0) return 4;
  const SynthVoice* prompt_voice = role_voice(0);
  const SynthVoice* text_voice = role_voice(1);
  if (prompt_voice == nullptr || text_voice == nullptr) return 5;
  if (prompt_voice->lang != PROMPT_LANGUAGE) return 6;
  if (text_voice->lang != SCREEN_LANGUAGE) return 7;
  if (prompt_voice->len != param_count()) return 8;
  if (!say_with(prompt_voice, u"Good morning", 21)) return 9;
  if (!say_with(text_voice, u"Guten Morgen", 22)) return 10;
  return 0;
}

}  // namespace

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  probe::make_settings();
  reader_settings->default_synth_user->record.prompt_language = PROMPT_LANGUAGE;
  reader_settings->default_synth_user->record.screen_language = SCREEN_LANGUAGE;
  HWND window = probe::make_reader_window(u"SynthTablesProbe");
  int result = run(window);
  close_synth();
  end_speech(false);
  DestroyWindow(window);
  probe::free_settings();
  return result;
}
