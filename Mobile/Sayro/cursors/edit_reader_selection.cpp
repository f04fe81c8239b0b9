// What the edit reader says about its selection when the focus is announced: selected now,
// not selected now or no selection, the count of selected lines, and the characters whose
// selection changed.
#include "edit_reader.h"

#include <stdio.h>

#include "area.h"
#include "area_reading.h"
#include "focus_announcement.h"
#include "focus_info.h"
#include "qvl_pro_s.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "settings_schema.h"
#include "text_filter.h"
#include "utterance.h"

namespace {

constexpr int PROMPT_SELECTED_LINES = 1163;
constexpr DWORD FILTER_ENDS_CHAIN = 4;
constexpr DWORD MARK_SELECTION_CHANGED = 1;
constexpr DWORD KEY_MODIFIERS = 0x7F;
constexpr DWORD SELECTED = 4;
constexpr DWORD UNSELECTED = 8;
constexpr DWORD NOTHING_NEW = 32;
constexpr levels prompt_style = {0, 0, 0, 0, STYLE_PROMPT, 0, 0};

// Home, Up, Page Up, End, Down and Page Down with the extended flag.
bool is_line_key(DWORD scan) {
  static const DWORD keys[] = {0xC7, 0xC8, 0xC9, 0xCF, 0xD0, 0xD1};
  for (DWORD key : keys)
    if (scan == key) return true;
  return false;
}

bool counts_selected_lines() {
  const OutputSettings* output = reader_settings != nullptr ? current_output_settings(reader_settings) : nullptr;
  return output != nullptr && (output->doc_general_flags & 1) != 0;
}

void say_selected_lines(UString* us, long count) {
  const WCHAR* format = qvlpro_GetPromptW(PROMPT_SELECTED_LINES);
  if (format == nullptr || *format == 0) return;
  WCHAR text[128];
  _snwprintf(text, 128, format, static_cast<int>(count));
  text[127] = 0;
  us->add_chars(text, &prompt_style, 0, 0, 0);
}

}  // namespace

// The caret moved by a line key without modifiers in the same place: the whole line is read
// as it is, without selection prompts.
bool EditReader::moved_by_navigation() const {
  ReaderSituation* now = current_situation;
  if (now == nullptr || now->current_info.focus_area == nullptr) return false;
  ReaderSituation* before = now->previous;
  if (before == nullptr || before->current_info.focus_area == nullptr) return true;
  if (loc_compare_loc(&before->current_info.focus_area->loc, &now->current_info.focus_area->loc, 0) != 1)
    return true;
  DWORD key = before->key_record.key;
  return (key & KEY_MODIFIERS) == 0 && is_line_key((key >> 7) & 0xFF);
}

DWORD EditReader::announce_position(UString* us, const levels* record) {
  bool moved = moved_by_navigation();
  ReaderSituation* now = current_situation;
  Focus* before_focus = now != nullptr && now->previous != nullptr ? now->previous->chosen_focus : nullptr;
  auto* before = before_focus != nullptr && before_focus->CompareType() == EDIT_READER_COMPARE_TYPE
                     ? dynamic_cast<EditReader*>(before_focus->get_virtualfocus())
                     : nullptr;
  if (before != nullptr) {
    previous_start = before->selection_start;
    previous_end = before->selection_end;
    previous_selected_lines = before->selected_lines;
  }
  bool had = previous_start != previous_end && !moved;
  if (!has_selection()) {
    if (!had) return 2;
    us->add_prompt(PROMPT_NO_SELECTION, 0);
    return 16;
  }
  DWORD result = SELECTED;
  if (!had) {
    if (previous_selection_kind != SELECTED && !moved) us->add_prompt(PROMPT_SELECTED_NOW, 0);
  } else {
    if (selection_start == previous_start && selection_end == previous_end) {
      selected_lines = previous_selected_lines;
      return previous_selection_kind + NOTHING_NEW;
    }
    if (selection_start == previous_start)
      result = selection_end > previous_end ? SELECTED : UNSELECTED;
    else
      result = selection_start < previous_start ? SELECTED : UNSELECTED;
    if ((result & previous_selection_kind) == 0)
      us->add_prompt(result == SELECTED ? PROMPT_SELECTED_NOW : PROMPT_NOT_SELECTED_NOW, 0);
  }
  selected_lines = static_cast<long>(ask(EM_LINEFROMCHAR, selection_end) - ask(EM_LINEFROMCHAR, selection_start));
  if (selected_lines > 1 && selected_lines != previous_selected_lines && counts_selected_lines())
    say_selected_lines(us, selected_lines);
  TextFilterRule changed(nullptr, nullptr);
  changed.filter.flags = FILTER_ENDS_CHAIN;
  changed.flag_mask = changed.flag_value = moved ? 0 : MARK_SELECTION_CHANGED;
  us->add_char_filter(&changed);
  // The model's own characters carry the marks; the screen's lines of the area do not.
  int said = speak_area_contents(model_root != nullptr ? model_root : area, now, us, 1, nullptr, record, 0);
  us->flush();
  changed.disconnect();
  if (said == 0) result = previous_selection_kind + NOTHING_NEW;
  return result;
}
