// The links of the reading of areas and the say functions.
#include "area_reading_links.h"

#include "area_reading.h"
#include "description_links.h"
#include "focus_stage_links.h"
#include "heap_strings.h"
#include "model_fonts.h"
#include "reader_levels.h"
#include "reader_situation.h"
#include "reader_window.h"
#include "say_functions.h"
#include "speech_links.h"
#include "text_filter.h"
#include "text_runs.h"
#include "utterance.h"

namespace {

ReaderSituation* writable(const ReaderSituation* s) { return const_cast<ReaderSituation*>(s); }

FocusInfo* focus_of(const ReaderSituation* s) { return s != nullptr ? &writable(s)->current_info : nullptr; }
const ReaderSituation* previous_of(const ReaderSituation* s) { return s != nullptr ? s->previous : nullptr; }
DWORD mode_of(const ReaderSituation* s) { return s != nullptr ? s->reading_mode : 0; }
Area* focus_area(const FocusInfo* focus) { return focus != nullptr ? focus->focus_area : nullptr; }
const levels* own_attributes(const FocusInfo*) { return nullptr; }
// No focus has a control handler for state values: neither the edit reader nor the web page
// reader has an operation that claims or speaks one, so every state is said from its
// verbosity entry.
int no_claim(const FocusInfo*, DWORD, const Area*) { return 0; }
int says_nothing(const FocusInfo*, DWORD, const Area*, UString*) { return 0; }
int shortcut(const ReaderSituation* s, UString* out) { return say_shortcut(out, writable(s)); }
void x_label(const ReaderSituation* s, UString* out) { say_x_label(out, writable(s)); }
void y_label(const ReaderSituation* s, UString* out) { say_y_label(out, writable(s)); }

constexpr DESCRIPTION_LINKS reading_description_links = {
    focus_of, previous_of, mode_of, focus_area, own_attributes,
    no_claim, says_nothing, shortcut, x_label, y_label};

// Embedded areas of the text runs are spoken by their verbosity entry.
void speak_embedded_area(UString* out, Area* area, DWORD flags, DWORD state) {
  speak_area_by_verbosity(current_situation, out, area, flags, state);
}

}  // namespace

WCHAR* area_spoken_text(Area* area) {
  if (area == nullptr) return nullptr;
  UString utterance;
  utterance.set_style(STYLE_PROMPT);
  speak_area_contents(area, nullptr, &utterance, 0, nullptr, &prompt_levels, 0);
  utterance.flush();
  WCHAR* text = utterance.plain_text(0);
  if (text != nullptr && text[0] == 0) {
    DeleteString(&text);
    return nullptr;
  }
  return text;
}

int areas_speak_alike(Area* first, Area* second) {
  UString one;
  UString two;
  speak_area_contents(first, nullptr, &one, 0, nullptr, &text_levels, 0);
  speak_area_contents(second, nullptr, &two, 0, nullptr, &text_levels, 0);
  return UString::differs(&one, &two) == 0 ? 1 : 0;
}

void fill_area_reading_links(BlockLinks* blocks) {
  blocks->match_attribute_rules = match_attribute_rules;
  blocks->font_width_ratio = model_font_width_ratio;
  blocks->font_record_name = model_font_name;
}
void fill_area_reading_links(DESCRIPTION_LINKS* description) { *description = reading_description_links; }
void fill_area_reading_links(FOCUS_STAGE_LINKS* links) { links->areas_speak_alike = areas_speak_alike; }

void connect_area_speakers() {
  register_say_functions();
  set_area_text_speaker(area_spoken_text);
  set_embedded_area_speaker(speak_embedded_area);
}
