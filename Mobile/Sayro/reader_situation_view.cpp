// The reader situation as text, for the test on the running phone: when detection made its
// situation, the chain of areas from the top of the situation down to the focus area, a line
// each (the area type's name and the area's text in double quotes when it has one), the area
// that the focus announcement speaks for, and the focus line that the analysis built.
// Characters above 0x7F are written "?".
#include <string.h>

#include <string>

#include "area.h"
#include "mstring.h"
#include "reader_situation.h"
#include "situation.h"
#include "text_runs.h"

namespace {

char plain(DWORD code) { return code < 0x80 ? static_cast<char>(code) : '?'; }

std::string area_line(const char* what, const Area* area) {
  std::string line = what;
  line += area->type_info != nullptr && area->type_info->name != nullptr ? area->type_info->name : "?";
  const MSTRING* text = area->text;
  if (text != nullptr && text->length > 0) {
    line += " \"";
    for (int i = 0; i < text->length; ++i) line += plain(text->text[i].code);
    line += "\"";
  }
  return line + "\n";
}

std::string focus_line(const TextRuns* runs) {
  std::string line = "line \"";
  for (long i = 0; i < runs->char_count; ++i) line += plain(runs->code_at(i));
  return line + "\"\n";
}

}  // namespace

// The text into `text` (cut to room - 1 characters, zero-ended); the whole text's length.
extern "C" int sayro_reader_situation(char* text, int room) {
  std::string view;
  ReaderSituation* situation = current_situation;
  if (situation != nullptr) {
    if (situation->situation != nullptr)
      view += "made at " + std::to_string(situation->situation->creation_tick) + " ms\n";
    for (DWORD i = 0; i < situation->chain_length; ++i)
      view += area_line("chain ", situation->area_chain[i]);
    Area* focus = effective_focus_area(situation);
    if (focus != nullptr) view += area_line("focus ", focus);
    if (situation->current_info.text_runs != nullptr)
      view += focus_line(situation->current_info.text_runs);
  }
  if (text != nullptr && room > 0) {
    size_t kept = view.size() < static_cast<size_t>(room) ? view.size() : static_cast<size_t>(room) - 1;
    memcpy(text, view.data(), kept);
    text[kept] = 0;
  }
  return static_cast<int>(view.size());
}
