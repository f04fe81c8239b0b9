// A reader-like program for the rendering road test: it opens the synthesiser through the
// speech link, renders an utterance of two model-character blocks with a sentence end between
// them and index marks 1 and 2, and follows the marks the audio passes. The exit code names the
// first step that failed (0: all passed).
#include <windows.h>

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

int run(HWND window) {
  if (start_speech(window) != 0) return 1;
  open_synth(0);
  if (speech_link.handle == 0) return 2;
  render_two_sentences();
  if (speech_link.idle) return 3;
  if (!follow_marks()) return 4;
  for (int round = 0; round < BOUNDED_ROUNDS && is_speaking() != 0; ++round) {
    probe::pump();
    Sleep(ROUND_MS);
  }
  if (is_speaking() != 0) return 5;
  return 0;
}

}  // namespace

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  probe::make_settings();
  LevelTable* level_table = new LevelTable;
  StyleTable* style_table = new StyleTable;
  reader_level_table = level_table;
  reader_style_table = style_table;
  HWND window = probe::make_reader_window(u"RenderProbe");
  int result = run(window);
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
