// What the options see of the current reader situation: its reading mode and mode flags, the
// kind of its focus, the types of its area chain and the mode bits of its current reading
// cursor, whose bit 2 the remember option reads and sets.
#include "area.h"
#include "focus_info.h"
#include "option_links.h"
#include "reader_situation.h"
#include "reading_cursor.h"

namespace {

CURRENT_FOCUS_VIEW view;
int chain_types[AREA_CHAIN_LENGTH];

// No part of the reader reads a speech-resumed flag, so the view offers none.
CURRENT_FOCUS_VIEW* current_focus_view() {
  ReaderSituation* rs = current_situation;
  if (rs == nullptr) return nullptr;
  constexpr DWORD limit = AREA_CHAIN_LENGTH;
  DWORD count = rs->chain_length < limit ? rs->chain_length : limit;
  for (DWORD i = 0; i < count; ++i)
    chain_types[i] = rs->area_chain[i] != nullptr ? static_cast<int>(rs->area_chain[i]->type) : 0;
  view.kind = rs->reading_mode;
  view.state_flags = rs->mode_flags;
  view.text_focus = rs->current_info.focus_kind == FOCUS_KIND_TEXT ? 1 : 0;
  view.area_types = chain_types;
  view.area_count = count;
  view.vf_flags = rs->current_cursor != nullptr ? &rs->current_cursor->mode : nullptr;
  view.speech_resumed = nullptr;
  return &view;
}

}  // namespace

void fill_reading_cursor_links(OPTION_LINKS* options) { options->current_focus = current_focus_view; }
