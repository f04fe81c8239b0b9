// A reader-like program for the rendering road test: it opens the synthesiser through the
// speech link, renders an utterance of two model-character blocks with a sentence end between
// them and index marks 1 and 2, and follows the marks the audio passes. Started with "speech-off"
// it renders with the user's speech switch off instead: an utterance added while speech is off,
// then one whose first block was added before the switch went off and whose second was added
// after. The exit code names the first step that failed (0: all passed).
#include <windows.h>
#include <wchar.h>

#include "levels.h"
#include "render.h"
#include "probe_window.h"
#include "speech_server_link.h"
#include "utterance.h"

namespace {

constexpr int BOUNDED_ROUNDS = 15000;
constexpr DWORD ROUND_MS = 2;

void render_two_sentences() {
  UString utterance;
  utterance.add_chars(u"The first sentence", nullptr, 0, 1, 0);
  utterance.flush();
  utterance.add_item(END_OF_PHRASE, 0);
  utterance.add_chars(u"and the second one", nullptr, 0, 2, 0);
  utterance.flush();
  utterance.render(1);
}

// The marks the audio passes, in order, until mark 2 is reached; false when it never is, when
// the marks go back or when mark 1 was not seen on the way.
bool follow_marks() {
  LONG seen = 0;
  bool first_seen = false;
  for (int round = 0; round < BOUNDED_ROUNDS; ++round) {
    probe::pump();
    int failed = 0;
    LONG mark = last_index_reached(&failed);
    if (failed != 0 || mark < seen) return false;
    seen = mark;
    first_seen |= mark == 1;
    if (seen == 2) return first_seen;
    Sleep(ROUND_MS);
  }
  return false;
}

// With speech off nothing of an utterance added while off reaches the server; of one begun
// before the switch went off only that first block is heard. False when a render left the idle
// flag other than its rule says.
bool render_with_speech_off() {
  speech_link.speech_on = false;
  {
    UString quiet;
    quiet.add_chars(u"Added while speech is off", nullptr, 0, 1, 0);
    quiet.flush();
    speech_link.idle = false;
    quiet.render(1);
    if (!speech_link.idle) return false;
  }
  UString begun;
  speech_link.speech_on = true;
  begun.add_chars(u"Added before the switch", nullptr, 0, 1, 0);
  begun.flush();
  speech_link.speech_on = false;
  begun.add_chars(u"Added after the switch", nullptr, 0, 2, 0);
  begun.flush();
  begun.render(1);
  return !speech_link.speech_on && !speech_link.idle;
}

bool wait_for_silence() {
  for (int round = 0; round < BOUNDED_ROUNDS && is_speaking() != 0; ++round) {
    probe::pump();
    Sleep(ROUND_MS);
  }
  return is_speaking() == 0;
}

int run(HWND window, bool speech_off) {
  if (start_speech(window) != 0) return 1;
  open_synth(0);
  if (speech_link.handle == 0) return 2;
  if (speech_off) {
    if (!render_with_speech_off()) return 6;
  } else {
    render_two_sentences();
    if (speech_link.idle) return 3;
    if (!follow_marks()) return 4;
  }
  if (!wait_for_silence()) return 5;
  return 0;
}

}  // namespace

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR command_line, int) {
  bool speech_off = command_line != nullptr && wcsstr(command_line, u"speech-off") != nullptr;
  probe::make_settings();
  LevelTable* level_table = new LevelTable;
  StyleTable* style_table = new StyleTable;
  reader_level_table = level_table;
  reader_style_table = style_table;
  HWND window = probe::make_reader_window(u"RenderProbe");
  int result = run(window, speech_off);
  close_synth();
  end_speech(false);
  DestroyWindow(window);
  reader_level_table = nullptr;
  reader_style_table = nullptr;
  delete style_table;
  delete level_table;
  probe::free_settings();
  return result;
}
