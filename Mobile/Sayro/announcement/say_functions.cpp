// The say functions of the prompt fields and of the function table.
#include "say_functions.h"

#include <stdlib.h>

#include <array>
#include <utility>
#include <wchar.h>

#include "announcement_links.h"
#include "announcements.h"
#include "area.h"
#include "area_extra.h"
#include "area_description.h"
#include "area_reading.h"
#include "colour_names.h"
#include "focus.h"
#include "focus_announcement.h"
#include "link_orders.h"
#include "location.h"
#include "prompt_variables.h"
#include "reader_levels.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "settings_schema.h"
#include "mstring.h"
#include "synth_languages.h"
#include "text_filter.h"
#include "text_runs.h"
#include "utterance.h"
#include "verbosity.h"

WORD prompt_beep_code = 0;
DELETED_TEXT_RECORD deleted_text_record = {};
int link_announcement_suppressed = 0;
int element_kind_suppressed = 0;
UString* label_after_first_in = nullptr;
DWORD element_kind_after_label = 0;

namespace {

constexpr DWORD PAUSE_CODE = 0x10007;
constexpr DWORD FOCUS_NOT_DETECTED = 0x80;
constexpr BYTE CHANGE_NOT_ANNOUNCED = 254;

// ---- Attribute changes ----

// Records the utterance's speech level, speaks, and adds a pause when the level changed.
template <class Speak>
void announce_change(UString* out, Speak speak) {
  DWORD level = out->speech_level;
  speak(out);
  if (out->speech_level != level) out->add_item(PAUSE_CODE, 1);
  out->flush();
}

struct StyleRow {
  size_t offset;  // of the byte in MCHAR
  BYTE low, high;
  int base;  // prompt = base + value
};
// In the order they are spoken.
const StyleRow style_rows[] = {
    {offsetof(MCHAR, italics), 2, 2, PROMPT_ITALICS_NOW - 2},
    {offsetof(MCHAR, underline), 2, 18, 1089},
    {offsetof(MCHAR, strikethrough), 2, 3, 1107},
    {offsetof(MCHAR, weight), 2, 3, 1085},
    {offsetof(MCHAR, spell), 2, 2, PROMPT_SPELL_NOW - 2},
    {offsetof(MCHAR, grammar), 2, 2, PROMPT_GRAMMAR_NOW - 2},
    {offsetof(MCHAR, script), 2, 3, 1111},
    {offsetof(MCHAR, heading), 2, 10, 1113},
    {offsetof(MCHAR, effect), 2, 6, 1122},
    {offsetof(MCHAR, animation), 2, 7, 1127},
};

BYTE byte_at(const MCHAR& c, size_t offset) { return reinterpret_cast<const BYTE*>(&c)[offset]; }

void speak_style_change(UString* out) {
  const BYTE* change = &changed_attributes.underline;
  bool any_open = false;
  for (int i = 0; i < STYLE_BYTE_COUNT; ++i) {
    if (change[i] == ATTRIBUTE_MIXED) {
      out->add_prompt(PROMPT_MIXED_STYLE_NOW, 0);
      return;
    }
    if (change[i] < CHANGE_NOT_ANNOUNCED) any_open = true;
  }
  if (!any_open) return;
  bool said = false;
  for (const StyleRow& row : style_rows) {
    if (byte_at(changed_attributes, row.offset) == CHANGE_NOT_ANNOUNCED) continue;
    BYTE value = byte_at(group_attributes, row.offset);
    if (value < row.low || value > row.high) continue;
    out->add_prompt(row.base + value, 0);
    said = true;
  }
  if (!said) out->add_prompt(PROMPT_NORMAL_NOW, 0);
}

void speak_meaning_change(UString* out) {
  BYTE change = changed_attributes.meaning;
  if (change == ATTRIBUTE_MIXED) {
    out->add_prompt(PROMPT_MIXED_MEANING_NOW, 0);
    return;
  }
  if (change >= CHANGE_NOT_ANNOUNCED) return;
  bool said = false;
  for (int bit = 0; bit <= 6; ++bit) {
    if (((group_attributes.meaning_flags >> bit) & 1) == 0) continue;
    out->add_prompt(PROMPT_MEANING_NOW + bit, 0);
    said = true;
  }
  if (!said) out->add_prompt(PROMPT_NORMAL_MEANING_NOW, 0);
}

// The font's name: its font record's name, else the readers' font name string.
void speak_font_change(UString* out) {
  BYTE change = changed_attributes.bf_status;
  if (change == 0) return;
  if (change == 2) {
    out->add_prompt(PROMPT_MIXED_FONT_NOW, 0);
    return;
  }
  prompt_string_a = {character_font_name(group_attributes), &prompt_levels};
  out->add_prompt(PROMPT_FONT_NOW, 0);
  prompt_string_a = {nullptr, nullptr};
}

void speak_word_change(UString* out, DWORD change, DWORD value, int mixed_prompt, int prompt) {
  if (change == VALUE_NOT_SET) return;
  if (change == WORD_MIXED) {
    out->add_prompt(mixed_prompt, 0);
    return;
  }
  prompt_number_a = value;
  out->add_prompt(prompt, 0);
}

void speak_hilight_change(UString* out) {
  BYTE change = changed_attributes.hilight;
  if (change == 0) return;
  if (change == ATTRIBUTE_MIXED) out->add_prompt(PROMPT_MIXED_HILIGHT_NOW, 0);
  else if (group_attributes.hilight == 2) out->add_prompt(PROMPT_HILIGHT_NOW, 0);
  else if (group_attributes.hilight == 1) out->add_prompt(PROMPT_UNHILIGHT_NOW, 0);
}

void speak_link_change(UString* out) {
  WORD change = changed_attributes.link;
  if (link_announcement_suppressed != 0 || change == 0) return;
  if (change == 3) out->add_prompt(PROMPT_MIXED_LINK_NOW, 0);
  else if ((group_attributes.link & 3) == 1) out->add_prompt(PROMPT_LINK_NOW, 0);
  else if ((group_attributes.link & 3) == 2) out->add_prompt(PROMPT_UNLINK_NOW, 0);
}

void speak_caps(UString* out) {
  BYTE value = changed_attributes.caps_status;
  if (value < 2 || value > 5) return;
  const SynthUserSettings* user =
      reader_settings != nullptr ? reader_settings->current_synth_user : nullptr;
  prompt_beep_code = user != nullptr ? user->record.caps_beep : 0;
  BYTE type = reader_settings != nullptr ? reader_settings->global.caps_type : 0;
  if (type == 1 && synth_has_special_code(prompt_beep_code))
    out->add_prompt(PROMPT_BEEPS_CAPS_STATUS + value - 2, 0);
  else if (type <= 1)
    out->add_prompt(PROMPT_CAPS_STATUS + value - 2, 0);
}

// ---- Prompt fields without a situation ----

void say_beep(UString* out, int) {
  out->add_item(synth_special_code(prompt_beep_code), 1);
  out->flush();
}
void say_style_change(UString* out, int) { announce_change(out, speak_style_change); }
void say_font_change(UString* out, int) { announce_change(out, speak_font_change); }
void say_meaning_change(UString* out, int) { announce_change(out, speak_meaning_change); }
void say_caps(UString* out, int) { announce_change(out, speak_caps); }
void say_hilight_change(UString* out, int) { announce_change(out, speak_hilight_change); }
void say_link_change(UString* out, int) { announce_change(out, speak_link_change); }
void say_pointsize_change(UString* out, int) {
  announce_change(out, [](UString* u) {
    speak_word_change(u, static_cast<DWORD>(changed_attributes.pointsize),
                      static_cast<DWORD>(group_attributes.pointsize), PROMPT_MIXED_POINTSIZE_NOW,
                      PROMPT_POINTSIZE_NOW);
  });
}
void say_colour_change(UString* out, int) {
  announce_change(out, [](UString* u) {
    speak_word_change(u, changed_attributes.colour, group_attributes.colour,
                      PROMPT_MIXED_COLOUR_NOW, PROMPT_COLOUR_NOW);
  });
}
void say_bcolour_change(UString* out, int) {
  announce_change(out, [](UString* u) {
    if (group_attributes.bcolour == 0xFB000000) return;
    speak_word_change(u, changed_attributes.bcolour, group_attributes.bcolour,
                      PROMPT_MIXED_BCOLOUR_NOW, PROMPT_BCOLOUR_NOW);
  });
}

void say_decimal(UString* out, DWORD number) {
  WCHAR text[16];
  WCHAR* p = text + 15;
  *p = 0;
  do {
    *--p = static_cast<WCHAR>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  out->add_text(p, 0);
  out->flush();
}
void say_number_a(UString* out, int) { say_decimal(out, prompt_number_a); }
void say_number_b(UString* out, int) { say_decimal(out, prompt_number_b); }

void say_string_a(UString* out, int) {
  if (prompt_string_a.text == nullptr) return;
  const levels* record = prompt_string_a.record;
  if (record == nullptr || record == &prompt_levels)
    out->add_text(prompt_string_a.text, 0);
  else
    out->add_chars(prompt_string_a.text, record, LANGUAGE_CHOICE_VOICE, 0, 0);
  out->flush();
}

void say_colour_from_number_a(UString* out, int) {
  int prompt = prompt_from_colour(prompt_number_a);
  if (prompt > 0) out->add_prompt(prompt, 0);
  out->flush();
}

// ---- Functions over the situation ----

Area* focus_area_of(ReaderSituation* s) { return s != nullptr ? s->current_info.focus_area : nullptr; }
Area* top_area_of(ReaderSituation* s) {
  return s != nullptr ? s->current_info.top_window_area : nullptr;
}
Area* application_area_of(Area* area) {
  for (Area* a = area; a != nullptr; a = a->parent_area())
    if (a->type == APPLICATION) return a;
  return nullptr;
}

void say_foci_kind(UString* out, ReaderSituation* s) {
  out->add_prompt(PROMPT_FOCI_TYPES + static_cast<int>(s->current_info.focus_kind), 0);
}

void say_foci_position_pixels(UString* out, ReaderSituation* s) {
  if (s == nullptr) return;
  say_foci_kind(out, s);
  prompt_number_a = static_cast<DWORD>(s->current_info.loc.rectangle.left);
  prompt_number_b = static_cast<DWORD>(s->current_info.loc.rectangle.top);
  out->add_prompt(PROMPT_FOCI_PIXELS_DESC, 0);
  out->flush();
}

// The offset in per cent of the extent, truncated; 0 for an empty extent.
DWORD percent_of(long offset, long extent) {
  if (extent == 0) return 0;
  return static_cast<DWORD>(static_cast<long>(100.0 * offset / extent));
}

void say_foci_position_percent(UString* out, ReaderSituation* s) {
  Area* top = top_area_of(s);
  if (top == nullptr) return;
  say_foci_kind(out, s);
  const RECT& f = s->current_info.loc.rectangle;
  const RECT& t = top->loc.rectangle;
  prompt_number_a = percent_of(f.left - t.left, t.right - t.left);
  prompt_number_b = percent_of(f.top - t.top, t.bottom - t.top);
  out->add_prompt(PROMPT_FOCI_PERCENT_DESC, 0);
  out->flush();
}

void say_foci_position_char_pos(UString* out, ReaderSituation* s) {
  if (s == nullptr) return;
  say_foci_kind(out, s);
  if (s->current_info.text_runs != nullptr) {
    prompt_number_a = static_cast<DWORD>(s->current_info.caret_index);
    out->add_prompt(PROMPT_FOCI_CHAR_DESC, 0);
  }
  out->flush();
}

void say_title_of(UString* out, ReaderSituation* s, Area* area) {
  if (area != nullptr) speak_area_link(area, s, out, 1, nullptr, 0);
  out->flush();
}
void say_window_title(UString* out, ReaderSituation* s) { say_title_of(out, s, top_area_of(s)); }
void say_document_title(UString* out, ReaderSituation* s) {
  Area* top = top_area_of(s);
  if (top != nullptr && top->type == DOCUMENT) say_title_of(out, s, top);
}
void say_application_title(UString* out, ReaderSituation* s) {
  say_title_of(out, s, application_area_of(top_area_of(s)));
}

void say_window(UString* out, ReaderSituation* s) {
  Area* top = top_area_of(s);
  if (top != nullptr) speak_area_contents(top, s, out, -1, nullptr, nullptr, 0);
  out->flush();
}

void say_status_bar(UString* out, ReaderSituation* s) {
  Area* top = top_area_of(s);
  if (top == nullptr) return;
  Area* bar = top->find_first_type_in_loc(STATUSBAR, nullptr, 0);
  Area* application = application_area_of(top);
  if (bar == nullptr && application != nullptr)
    bar = application->find_first_type_in_loc(STATUSBAR, nullptr, 0);
  if (bar == nullptr) out->add_prompt(PROMPT_NO_STATUS_BAR, 0);
  else speak_area_contents(bar, s, out, 0, nullptr, nullptr, 0);
  out->flush();
}

// The focus control: the focus area, or its list-like parent for an item.
Area* focus_control_of(ReaderSituation* s) { return s != nullptr ? effective_focus_area(s) : nullptr; }

void say_text_control(UString* out, ReaderSituation* s) {
  Area* control = focus_control_of(s);
  if (control != nullptr) speak_area_contents(control, s, out, -1, nullptr, nullptr, 0);
  out->flush();
}

void say_label_in_direction(UString* out, ReaderSituation* s, int direction) {
  Area* control = focus_control_of(s);
  if (control == nullptr) return;
  Area* label = control->get_label(control->sort_parent(0), direction);
  if (label != nullptr) speak_text_area(label, out, nullptr, &label_reading_levels(s));
  out->flush();
}
void say_label_left(UString* out, ReaderSituation* s) { say_label_in_direction(out, s, 0); }
void say_label_above(UString* out, ReaderSituation* s) { say_label_in_direction(out, s, 1); }
void say_label_right(UString* out, ReaderSituation* s) { say_label_in_direction(out, s, 2); }
void say_label_below(UString* out, ReaderSituation* s) { say_label_in_direction(out, s, 3); }

void say_control_type_at(UString* out, ReaderSituation* s, DWORD position) {
  Area* area = focus_area_of(s);
  if (area == nullptr) return;
  say_area_type_name(out, verbosity_entry_of_area(area), area, position);
}
void say_control_type(UString* out, ReaderSituation* s) { say_control_type_at(out, s, 1); }
void say_control_type_before(UString* out, ReaderSituation* s) { say_control_type_at(out, s, 0); }

void say_control_status(UString* out, ReaderSituation* s) {
  Area* area = focus_area_of(s);
  if (area == nullptr) return;
  describe_area_complete(s, out, verbosity_entry_of_area(area), area, nullptr, nullptr, 17);
}

// A text from the focus provider (sentence or paragraph); 0 when it does not provide it.
int say_focus_text_unit(UString* out, ReaderSituation* s, bool sentence) {
  Focus* focus = s->current_info.focus;
  if (focus == nullptr) return 0;
  MSTRING* text = nullptr;
  int provided = sentence ? focus->get_text_sentence(&text) : focus->get_text_paragraph(&text);
  if (text != nullptr) {
    out->add_mstring(text, &reading_levels(s), 0, nullptr, 0);
    delete text;
  } else if (provided != 0 && reader_settings != nullptr &&
             current_output_settings(reader_settings) != nullptr &&
             current_output_settings(reader_settings)->text_blanklines != 0) {
    out->add_prompt(PROMPT_TEXT_BLANKLINE, 0);
  }
  return provided;
}

void say_text_sentence(UString* out, ReaderSituation* s) {
  if (s == nullptr) return;
  if (say_focus_text_unit(out, s, true) == 0) out->add_prompt(PROMPT_NOT_IMPLEMENTED, 0);
  out->flush();
}
void say_text_paragraph(UString* out, ReaderSituation* s) {
  if (s == nullptr) return;
  say_focus_text_unit(out, s, false);
  out->flush();
}

void say_heading_text(UString* out, ReaderSituation* s, bool column) {
  if (s == nullptr || s->current_info.focus == nullptr) return;
  Focus* focus = s->current_info.focus;
  levels record = label_reading_levels(s);
  int result = column ? focus->get_text_column_heading(out, nullptr, &s->current_info, &record)
                      : focus->get_text_row_heading(out, nullptr, &s->current_info, &record);
  if (result == 0) out->add_prompt(PROMPT_NOT_IMPLEMENTED, 0);
  out->flush();
}
void say_text_column_heading(UString* out, ReaderSituation* s) { say_heading_text(out, s, true); }
void say_text_row_heading(UString* out, ReaderSituation* s) { say_heading_text(out, s, false); }

void say_table_cells(UString* out, ReaderSituation* s, int column, int part) {
  if (s == nullptr || s->current_info.focus == nullptr) return;
  levels record = reading_levels(s);
  int result = s->current_info.focus->get_table_cells(out, nullptr, column, part, &record);
  if (result == -1) out->add_prompt(PROMPT_NOT_IMPLEMENTED, 0);
  if (result == -2) out->add_prompt(PROMPT_NO_TABLE, 0);
  out->flush();
}
void say_table_row(UString* o, ReaderSituation* s) { say_table_cells(o, s, 0, 0); }
void say_table_row_to_cell(UString* o, ReaderSituation* s) { say_table_cells(o, s, 0, 1); }
void say_table_row_from_cell(UString* o, ReaderSituation* s) { say_table_cells(o, s, 0, 2); }
void say_table_column(UString* o, ReaderSituation* s) { say_table_cells(o, s, 1, 0); }
void say_table_column_to_cell(UString* o, ReaderSituation* s) { say_table_cells(o, s, 1, 1); }
void say_table_column_from_cell(UString* o, ReaderSituation* s) { say_table_cells(o, s, 1, 2); }

// ---- Time and date ----

enum LocaleText { LOCAL_TIME, NUMERIC_DATE, FULL_DATE };

WCHAR* locale_text(LocaleText which) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  auto format = [&](WCHAR* buffer, int size) {
    if (which == LOCAL_TIME)
      return GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &now, nullptr, buffer, size);
    DWORD flags = which == NUMERIC_DATE ? DATE_SHORTDATE : DATE_LONGDATE;
    return GetDateFormatW(LOCALE_USER_DEFAULT, flags, &now, nullptr, buffer, size);
  };
  int length = format(nullptr, 0);
  if (length <= 0) return nullptr;
  WCHAR* buffer = static_cast<WCHAR*>(calloc(static_cast<size_t>(length) + 20, sizeof(WCHAR)));
  if (buffer == nullptr) return nullptr;
  if (format(buffer, length + 20) <= 0) buffer[0] = 0;
  return buffer;
}

void say_locale_text(UString* out, LocaleText which) {
  WCHAR* text = locale_text(which);
  if (text != nullptr && which != FULL_DATE) {
    WCHAR* tidied = tidy_locale_text(text);
    free(text);
    text = tidied;
  }
  if (text != nullptr) out->add_text(text, 0);
  free(text);
  out->flush();
}
void say_local_time(UString* out, ReaderSituation*) { say_locale_text(out, LOCAL_TIME); }
void say_numeric_date(UString* out, ReaderSituation*) { say_locale_text(out, NUMERIC_DATE); }
void say_full_date(UString* out, ReaderSituation*) { say_locale_text(out, FULL_DATE); }
void say_day_of_week(UString* out, ReaderSituation*) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  out->add_prompt(PROMPT_DAY_OF_WEEK + now.wDayOfWeek, 0);
  out->flush();
}

// ---- Text functions over the focus's text runs ----

bool blank_lines_on() {
  if (reader_settings == nullptr) return false;
  const OutputSettings* output = current_output_settings(reader_settings);
  return output != nullptr && output->text_blanklines != 0;
}

// The situation's runs when its focus is of the text kind (null: none); without runs the
// blank-line prompt when the setting asks for it.
TextRuns* text_runs_of(UString* out, ReaderSituation* s) {
  if (s == nullptr) return nullptr;
  TextRuns* runs = s->current_info.text_runs;
  if (runs != nullptr && runs->has_runs()) return runs;
  if (blank_lines_on()) out->add_prompt(PROMPT_TEXT_BLANKLINE, 0);
  return nullptr;
}

void say_runs(UString* out, ReaderSituation* s, TextRuns* runs, long start, long end) {
  say_text_runs(runs, out, &reading_levels(s), start, end, 0, s, 0);
}

void say_text_to_crsr(UString* out, ReaderSituation* s) {
  if (TextRuns* runs = text_runs_of(out, s)) {
    long end = s->current_info.caret_index;
    if (runs->code_at(end) == CODE_GAP && s->current_info.gap_position != 0) ++end;
    say_runs(out, s, runs, 0, end);
  }
  out->flush();
}

void say_text_from_crsr(UString* out, ReaderSituation* s) {
  if (TextRuns* runs = text_runs_of(out, s)) say_runs(out, s, runs, s->current_info.caret_index, -1);
  out->flush();
}

void say_text_from_crsr_until_attr_change(UString* out, ReaderSituation* s) {
  if (TextRuns* runs = text_runs_of(out, s)) {
    long caret = s->current_info.caret_index;
    if (caret < runs->char_count) {
      const MCHAR* first = runs->char_at(caret);
      long end = caret + 1;
      while (end < runs->char_count && compare_mchar_attrs(first, runs->char_at(end)) != 0) ++end;
      say_runs(out, s, runs, caret, end);
    }
  }
  out->flush();
}

// The word or character functions act on a focus of the text kind only.
TextRuns* text_focus_runs(UString* out, ReaderSituation* s) {
  if (s == nullptr || s->current_info.focus_kind != FOCUS_KIND_TEXT) return nullptr;
  return text_runs_of(out, s);
}

void say_text_word(UString* out, ReaderSituation* s) {
  if (TextRuns* runs = text_focus_runs(out, s)) {
    long caret = s->current_info.caret_index;
    long start = 0;
    long end = 0;
    if (caret >= runs->char_count) out->add_prompt(PROMPT_TEXT_EOLN, 0);
    else if (runs->word_at(caret, &start, &end) == 0) out->add_prompt(PROMPT_TEXT_NOWORD, 0);
    else say_runs(out, s, runs, start, end);
  }
  out->flush();
}

void say_text_char(UString* out, ReaderSituation* s) {
  if (TextRuns* runs = text_focus_runs(out, s)) {
    long caret = s->current_info.caret_index;
    if (caret >= runs->char_count) out->add_prompt(PROMPT_TEXT_EOLN, 0);
    else say_runs(out, s, runs, caret, caret + 1);
  }
  out->flush();
}

DWORD label_mode_of(ReaderSituation* s);

void say_text_line(UString* out, ReaderSituation* s) {
  if (s == nullptr) return;
  FocusInfo& info = s->current_info;
  if (info.focus_kind != FOCUS_KIND_TEXT) {
    Area* area = info.focus_area;
    if (area != nullptr) {
      location band = {{area->loc.rectangle.left, info.loc.rectangle.top,
                        area->loc.rectangle.right, info.loc.rectangle.bottom},
                       nullptr};
      speak_area_contents(area, s, out, 0, &band, nullptr, 0);
    }
  } else if (label_mode_of(s) == 2) {
    if (TextRuns* runs = text_runs_of(out, s)) say_runs(out, s, runs, 0, -1);
  } else if (info.line_start != nullptr && info.focus_area != nullptr) {
    TextRuns line;
    line.build_from_segments(info.line_start, info.focus_area, 0, nullptr);
    if (line.has_runs()) say_runs(out, s, &line, 0, -1);
    else if (blank_lines_on()) out->add_prompt(PROMPT_TEXT_BLANKLINE, 0);
  } else if (blank_lines_on()) {
    out->add_prompt(PROMPT_TEXT_BLANKLINE, 0);
  }
  out->flush();
}

void say_text_delete(UString* out, int) {
  DELETED_TEXT_RECORD& d = deleted_text_record;
  if (d.pending_run != nullptr && d.end > d.first)
    out->add_char_run(d.pending_run, &char_plain_levels, static_cast<DWORD>(d.first),
                      static_cast<int>(d.end - d.first), 0);
  if (d.runs != nullptr) say_text_runs(d.runs, out, &d.record, d.first, d.end, 0, nullptr, 0);
  out->flush();
}

// ---- The focus item ----

const FOCUS_ANNOUNCEMENT_LINKS& announcement() { return focus_announcement_links(); }

DWORD label_mode_of(ReaderSituation* s) { return announcement().label_mode(s); }

// A control that is its own label: never in reading-cursor mode; else an area linked to itself
// through its second link, or a check or radio control or box.
constexpr DWORD WINDOW_LEVEL_BITS = 0x4;
bool is_window_level(const Area* area) { return (area_data[area->type].level_bits & WINDOW_LEVEL_BITS) != 0; }

bool is_self_labelled_control(ReaderSituation* s, Area* area) {
  if (area == nullptr || s->reading_mode == READ_READING_CURSOR) return false;
  if (label_link_of(area, 1) == area) return true;
  return area->type == CHECKCONTROL || area->type == RADIOCONTROL || area->type == CHECKBOX ||
         area->type == RADIO;
}


bool focus_missing(ReaderSituation* s) {
  Focus* focus = s->current_info.focus;
  return focus == nullptr || (focus->state & FOCUS_NOT_DETECTED) != 0;
}

bool substitute_menu_without_selection(ReaderSituation* s) {
  Focus* focus = s->current_info.focus;
  Area* window = s->current_info.window_area;
  if (focus == nullptr || focus != s->substitute_focus || window == nullptr) return false;
  if (s->current_info.focus_area != window || focus->area != window) return false;
  if (focus->method >= FOCUS_METHODS || focus_method_info[focus->method].type != 0) return false;
  return window->type == MENU || window->type == POPUP_COMBO;
}

Area* first_child_of_type(Area* area, AREA_TYPE type) {
  for (Area* child = area->first_child_area(); child != nullptr; child = child->next_area())
    if (child->type == type) return child;
  return nullptr;
}

// Where the focus area is read: the focus location, except that a tip or balloon under the
// reading mode's tip bit, whose focus has an own area other than the window area, is read
// through the window area's location.
const location* focus_area_reading_location(ReaderSituation* s, Area* area) {
  const FocusInfo& info = s->current_info;
  if (area->type != TIP && area->type != BALLOON) return &info.loc;
  if ((s->reading_mode & READ_TIPS_BY_WINDOW) == 0 || info.focus == nullptr) return &info.loc;
  Area* own = info.focus->area;
  if (own == nullptr || own == info.window_area || info.window_area == nullptr) return &info.loc;
  return &info.window_area->loc;
}


// The area is read in the order of the situation's sort index (its line scope).
void say_focus_area_item(UString* out, ReaderSituation* s) {
  Area* area = s->current_info.focus_area;
  if (area == nullptr) return;
  if (area->type == ALTTAB) {
    Area* text = first_child_of_type(area, TEXT);
    if (text != nullptr) speak_line_segments(text, out, 0, nullptr, nullptr);
    return;
  }
  if (say_row_drawn_on_window(area, &s->current_info.loc, out)) return;
  speak_row_or_contents(area, s, out, static_cast<int>(s->current_info.line_scope),
                        focus_area_reading_location(s, area), nullptr);
}

// The kind of the element the focus's control reader models, where the reader names its
// elements' kinds itself (a web page's links, headings, fields, select boxes and buttons);
// 0 for none.
DWORD reader_kind_prompt(ReaderSituation* s) {
  if (element_kind_suppressed != 0) return 0;
  Focus* focus = s->current_info.focus;
  return focus != nullptr ? focus_change_links().element_kind_prompt(focus, false) : 0;
}

// A text field with nothing in it would say nothing at all: unless the scheme names the kind
// of every field already, its kind is said, so that the user knows the field is there; the
// kind its reader names, where the reader names one.
void say_empty_field_kind(UString* out, Area* field, DWORD reader_kind) {
  if (reader_kind != 0) {
    out->add_prompt(static_cast<int>(reader_kind), 0);
    return;
  }
  const AreaVerbosity* entry = verbosity_entry_of_area(field);
  if (entry != nullptr && entry->enable != 0) return;
  out->add_prompt(PROMPT_AREA_SPEAK + static_cast<int>(field->type_info->stored_index), 0);
}

// True when the control's item said the reader's kind itself (an empty field).
bool say_control_item(UString* out, ReaderSituation* s, bool label_said, DWORD reader_kind) {
  Area* control = s->current_info.control_area;
  if (control == nullptr) return false;
  switch (control->type) {
    case LINK: case BUTTON: case CHECKCONTROL: case RADIOCONTROL: case GRAPHIC:
      if (label_mode_of(s) == 0 || (control == s->current_info.focus_area && label_said)) return false;
      if (label_link_of(control, 1) == control) speak_area_link(control, s, out, 1, nullptr, 0);
      break;
    case CHECKBOX: case RADIO: case TRACKBAR: case PROGRESS:
      return false;
    default:
      break;
  }
  if (label_said) return false;
  int said = speak_row_or_contents(control, s, out, static_cast<int>(s->current_info.line_scope),
                                   nullptr, nullptr);
  if (said != 0 || control->type != EDIT) return false;
  // An empty field that labels itself has said its label before its item: the kind its reader
  // names follows the label; the label alone tells that the field is there.
  if (holds_its_label_as_text(control)) {
    if (reader_kind == 0) return false;
    out->add_prompt(static_cast<int>(reader_kind), 0);
    return true;
  }
  if (area_has_text(control)) return false;
  say_empty_field_kind(out, control, reader_kind);
  return true;
}

// Step 2 of the item: a self-labelled control speaks its label first; true when it did.
bool say_own_label_first(UString* out, ReaderSituation* s) {
  Area* area = s->current_info.focus_area;
  if (s->current_info.focus_kind == FOCUS_KIND_TEXT || area == nullptr) return false;
  bool labels_on = label_mode_of(s) == 0 ||
                   ((area->flags & 0x10000) != 0 && label_link_of(area, 1) == area);
  if (!labels_on || !is_self_labelled_control(s, area)) return false;
  // A window labelled by its own title: the title belongs to the window's announcement, once,
  // not to each item found in it.
  if (is_window_level(area)) return false;
  announcement().speak_focus_area(out, s, 0);
  return true;
}

// The control whose value the text focus shows (a filled field, a select box's chosen option),
// where the control labels itself through its second link with flag bit 16: a control reader's
// element that is said by its label (as the chain enters it), then its kind, then the value.
// Null for any other focus.
Area* self_labelled_control_of_value(ReaderSituation* s) {
  if (s->current_info.focus_kind != FOCUS_KIND_TEXT) return nullptr;
  Area* value = s->current_info.focus_area;
  Area* control = value != nullptr && value->type != EDIT && value->type != LISTBOX ? value->parent_area() : value;
  if (control != nullptr && control->type == ITEM && control->parent_area() != nullptr &&
      control->parent_area()->type == LISTBOX)
    control = control->parent_area();
  if (control == nullptr || (control->type != EDIT && control->type != LISTBOX)) return nullptr;
  if ((control->flags & 0x10000) == 0 || label_link_of(control, 1) != control) return nullptr;
  return control;
}

void say_item(UString* out, ReaderSituation* s) {
  if (s == nullptr) return;
  if (focus_missing(s)) {
    if (reader_settings != nullptr && reader_settings->global.announce_no_focus != 0)
      out->add_prompt(PROMPT_NO_FOCUS_DETECTED, 0);
    out->flush();
    return;
  }
  DWORD reader_kind = reader_kind_prompt(s);
  if (reader_kind != 0) out->flush();
  DWORD blocks = out->block_count;
  bool label_said = say_own_label_first(out, s);
  bool kind_said = false;
  // A field or box that shows its value: its kind before the value, after its label (said as
  // the chain entered the control, which labels itself), as a field that shows none says them,
  // so that the user hears what the value is the value of.
  if (self_labelled_control_of_value(s) != nullptr && reader_kind != 0) {
    out->add_prompt(static_cast<int>(reader_kind), 0);
    out->flush();
    kind_said = true;
  }
  if (substitute_menu_without_selection(s)) {
    out->add_prompt(PROMPT_MENU_NOSELECTION, 0);
  } else if (s->current_info.focus_kind == FOCUS_KIND_AREA) {
    say_focus_area_item(out, s);
  } else if (s->current_info.focus_kind == FOCUS_KIND_TEXT) {
    if (TextRuns* runs = text_runs_of(out, s)) say_runs(out, s, runs, 0, -1);
  } else {
    kind_said = say_control_item(out, s, label_said, reader_kind);
  }
  out->flush();
  // The element's kind after its text, once: not for an item that said nothing, unless the
  // control is said by its own label after the item (a button as the labels are spoken), which
  // then follows the kind.
  Area* control = s->current_info.focus_kind == FOCUS_KIND_CONTROL ? s->current_info.control_area : nullptr;
  bool said_by_label_after = control != nullptr && label_mode_of(s) == 0 && label_link_of(control, 0) == control &&
                             area_has_text(control);
  // A button that shows no text (an icon) is said by its kind alone: a stop on it says something.
  bool button_without_text = control != nullptr && control->type == BUTTON && !area_has_text(control);
  if (reader_kind != 0 && !kind_said && (out->block_count != blocks || said_by_label_after || button_without_text)) {
    if (said_by_label_after && out == label_after_first_in) {
      element_kind_after_label = reader_kind;
      return;
    }
    out->add_prompt(static_cast<int>(reader_kind), 0);
    out->flush();
  }
}

// ---- Functions over the focus announcement's routines ----

// Sets mode bit 3 of the utterance for the duration of a function.
struct ModeBit3 {
  UString* out;
  DWORD saved;
  explicit ModeBit3(UString* u) : out(u), saved(u->mode_bits) { out->mode_bits |= 8; }
  ~ModeBit3() { out->mode_bits = saved; }
};

void say_current_focus(UString* out, ReaderSituation* s) {
  if (s != nullptr) announcement().speak_focus_text(out, s);
  out->flush();
}

void pause_when_said(UString* out, int said) {
  if (said != 0) out->add_item(PAUSE_CODE, 1);
  out->flush();
}

void say_before_label(UString* out, ReaderSituation* s) {
  if (s == nullptr) return;
  DWORD mode = label_mode_of(s);
  if (mode == 2 || is_self_labelled_control(s, s->current_info.focus_area)) return;
  pause_when_said(out, announcement().speak_focus_area(out, s, mode == 1 ? 1 : 0));
}

void say_after_label(UString* out, ReaderSituation* s) {
  Area* area = focus_area_of(s);
  if (area == nullptr) return;
  ModeBit3 bit(out);
  pause_when_said(out, speak_area_link(area, s, out, 0, nullptr, 0));
}

void say_before_all_groups(UString* out, ReaderSituation* s) {
  if (s == nullptr) return;
  int count = static_cast<int>(s->chain_length);
  for (int index = 0; index <= count - 2; ++index) announcement().speak_chain_area(s, out, index, 0);
  out->flush();
}

void say_after_all_groups(UString* out, ReaderSituation* s) {
  if (s == nullptr) return;
  int count = static_cast<int>(s->chain_length);
  for (int index = count - 2; index >= 1; --index) announcement().speak_chain_label(s, out, index, 0);
  out->flush();
}

bool blocks_grew(UString* out, DWORD before) {
  out->flush();
  return out->block_count != before;
}

void say_current_focus_describe(UString* out, ReaderSituation* s) {
  if (s == nullptr) return;
  ModeBit3 bit(out);
  if (focus_missing(s)) {
    if (reader_settings != nullptr && reader_settings->global.announce_no_focus != 0)
      out->add_prompt(PROMPT_NO_FOCUS_DETECTED, 0);
    out->flush();
    return;
  }
  Area* area = s->current_info.focus_area;
  const AreaVerbosity* e = area != nullptr ? verbosity_entry_of_area(area) : nullptr;
  auto group = [&](DWORD number, DWORD position, DWORD flags) {
    if (e != nullptr)
      describe_area_by_verbosity(s, out, e, area, flags, nullptr, nullptr, number, position,
                                 EVERY_STATE);
  };
  bool name_type = e != nullptr && e->enable != 0 &&
                   describe_area_by_verbosity(s, nullptr, e, area, 0, nullptr, nullptr,
                                              ANY_GROUP, ANY_POSITION, EVERY_STATE) == 0 &&
                   !(area->type == GROUP && label_link_of(area, 1) == nullptr);
  group(1, ANY_POSITION, 1);
  if (name_type) say_area_type_name(out, e, area, 0);
  group(2, 0, 0);
  int saved_suppression = link_announcement_suppressed;
  if (area != nullptr && (area->type == LINK || area->type == TEXTLINK))
    link_announcement_suppressed = 1;
  say_item(out, s);
  link_announcement_suppressed = saved_suppression;
  group(2, 1, 0);
  if (name_type) say_area_type_name(out, e, area, 1);
  group(3, ANY_POSITION, 0);
  out->flush();
}

// What the entry lists of the additional states, and the states 250, 4096 and 4097.
bool say_additional_states(UString* out, ReaderSituation* s, Area* area) {
  const AreaVerbosity* e = verbosity_entry_of_area(area);
  if (e == nullptr) return false;
  DWORD before = out->block_count;
  say_area_type_name(out, e, area, ANY_POSITION);
  bool said = blocks_grew(out, before);
  const WORD listed[] = {239, 240, 242, 243, 244, 245, 246};
  for (WORD code : listed)
    for (StateVerb* st = e->first_state(); st != nullptr; st = st->next_state())
      if (st->state == code) said |= say_area_state_value(&s->current_info, code, area, out) != 0;
  for (DWORD code : {250u, 4096u, 4097u})
    said |= say_area_state_value(&s->current_info, code, area, out) != 0;
  return said;
}

void say_additional_foci_info(UString* out, ReaderSituation* s) {
  Area* area = focus_area_of(s);
  if (area == nullptr) return;
  bool said = false;
  if (area->type == CELL) {
    Area* table = area->parent_area();
    while (table != nullptr && table->type != TABLE) table = table->parent_area();
    if (table != nullptr) said |= say_additional_states(out, s, table);
  }
  said |= say_additional_states(out, s, area);
  if (!said && area->text != nullptr && area->text->length > 0)
    said = out->add_mstring(area->text, &reading_levels(s), 0, nullptr, 0) != 0;
  if (!said) out->add_prompt(PROMPT_NO_ADDITIONAL_INFO, 0);
  out->flush();
}

void say_shortcut_entry(UString* out, ReaderSituation* s) {
  if (say_shortcut(out, s) == 0 && s != nullptr) out->add_prompt(PROMPT_NO_SHORTCUT, 0);
  out->flush();
}
void say_x_label_entry(UString* out, ReaderSituation* s) { say_x_label(out, s); }
void say_y_label_entry(UString* out, ReaderSituation* s) { say_y_label(out, s); }


}  // namespace

// ---- Table labels ----

namespace {

BYTE heading_kind(const Area* heading) {
  return heading->states[static_cast<int>(AREA_STATE::heading)];
}

// The child of a heading of the table's siblings whose extent holds the cell's centre.
Area* heading_child_over(Area* table, Area* cell, bool column) {
  const RECT& c = cell->loc.rectangle;
  long centre = column ? (c.left + c.right) / 2 : (c.top + c.bottom) / 2;
  Area* parent = table->parent_area();
  if (parent == nullptr) return nullptr;
  DWORD kind = column ? 1 : 2;
  for (Area* h = parent->first_child_area(); h != nullptr; h = h->next_area()) {
    if (h->type != HEADING || heading_kind(h) != kind) continue;
    for (Area* child = h->first_child_area(); child != nullptr; child = child->next_area()) {
      const RECT& r = child->loc.rectangle;
      long low = column ? r.left : r.top, high = column ? r.right : r.bottom;
      if (low < centre && centre < high) return child;
    }
    return nullptr;
  }
  return nullptr;
}

// FIXME: the model's areas carry no origin word and no cell heading flag that the reader can
// read yet (see the area facts); the detector word stands for the origin (2 the table
// detector, 3 a control reader), the heading state byte for the heading kind, and "selected
// to" is never added.
void say_reader_cell_label(UString* out, const AreaExtra* extra, bool column) {
  const WCHAR* heading = extra->constructor_texts[column ? 1 : 0];
  if (heading != nullptr && heading[0] != 0) {
    prompt_string_a = {heading, &label_levels};
    out->add_prompt(column ? PROMPT_COLUMN_S : PROMPT_ROW_S, 0);
    prompt_string_a = {nullptr, nullptr};
    return;
  }
  prompt_number_a = static_cast<DWORD>(extra->constructor_values[column ? 1 : 0]);
  out->add_prompt(column ? PROMPT_COLUMN_N : PROMPT_ROW_N, 0);
}

void say_table_label(UString* out, ReaderSituation* s, bool column) {
  Area* cell = focus_area_of(s);
  if (cell == nullptr || cell->type != CELL) return;
  Area* table = cell->parent_area();
  while (table != nullptr && table->type != TABLE) table = table->parent_area();
  if (table != nullptr && cell->detector == 2) {
    Area* label = heading_child_over(table, cell, column);
    if (label != nullptr) speak_area_contents(label, s, out, 1, nullptr, &label_levels, 0);
  } else if (cell->detector == 3 && cell->extra != nullptr) {
    say_reader_cell_label(out, cell->extra, column);
  }
  out->flush();
}

}  // namespace

void say_x_label(UString* out, ReaderSituation* situation) { say_table_label(out, situation, true); }
void say_y_label(UString* out, ReaderSituation* situation) { say_table_label(out, situation, false); }

namespace {

bool is_menu(const Area* area) {
  return area->type == MENU || area->type == MENUBAR || area->type == MENU_EMBEDDED;
}

// The item itself on a bar or tab, or in a menu; else the first entry of the chain outwards
// from the focus area that speaks through its own label, up to a window-level entry.
void speak_shortcut_source(UString* out, ReaderSituation* s) {
  Area* area = s->current_info.focus_area;
  Area* top = s->current_info.top_window_area;
  if (area == nullptr) return;
  Area* parent = area->parent_area();
  if (area->type == MENUBAR || area->type == TABCTR || area->type == TAB ||
      (top != nullptr && top->type == MENU) || (parent != nullptr && parent->type == MENUBAR)) {
    say_item(out, s);
    return;
  }
  for (int index = static_cast<int>(s->chain_length) - 1; index > 1; --index) {
    Area* entry = s->area_chain[index];
    if (entry == nullptr || is_menu(entry)) return;
    if (speak_area_link(entry, s, out, 1, nullptr, 0) != 0) return;
    if (area_data[entry->type].level_bits <= 0x20) return;
  }
}

}  // namespace

int say_shortcut(UString* out, ReaderSituation* situation) {
  if (situation == nullptr) return 0;
  List2* head = nullptr;
  List2* tail = nullptr;
  TextFilterRule underlined(&head, &tail);
  underlined.filter.underline = 2;
  out->add_char_filter(&underlined);
  DWORD before = out->block_count;
  speak_shortcut_source(out, situation);
  out->flush();
  underlined.disconnect();
  for (DWORD b = before; b < out->block_count; ++b) {
    ItemBlock* block = out->block(b);
    for (DWORD i = 0; i < block->count; ++i)
      if (reinterpret_cast<const BYTE*>(block->items[i])[28] == 2) return 1;
  }
  return 0;
}

WCHAR* tidy_locale_text(const WCHAR* text) {
  size_t length = wcslen(text);
  WCHAR* out = static_cast<WCHAR*>(calloc(2 * length + 1, sizeof(WCHAR)));
  if (out == nullptr) return nullptr;
  size_t n = 0;
  for (size_t i = 0; i < length; ++i) {
    WCHAR c = text[i];
    bool digit = c >= L'0' && c <= L'9';
    bool after_digit = i > 0 && text[i - 1] >= L'0' && text[i - 1] <= L'9';
    if (!digit) {
      out[n++] = after_digit ? L' ' : c;
      continue;
    }
    if (!after_digit) {
      if (n > 0 && out[n - 1] != L' ') out[n++] = L' ';
      bool after_colon = i > 0 && text[i - 1] == L':';
      bool more_digits = text[i + 1] >= L'0' && text[i + 1] <= L'9';
      if (c == L'0' && !after_colon && more_digits) {
        out[n++] = L' ';
        continue;
      }
    }
    out[n++] = c;
  }
  out[n] = 0;
  return out;
}

const SayFunction say_function_table[SAY_FUNCTION_COUNT] = {
    say_current_focus,             // 1
    say_text_control,              // 2
    say_text_to_crsr,              // 3
    say_text_from_crsr,            // 4
    say_text_char,                 // 5
    say_text_word,                 // 6
    say_text_line,                 // 7
    say_window,                    // 8
    say_status_bar,                // 9
    say_shortcut_entry,            // 10
    say_x_label_entry,             // 11
    say_y_label_entry,             // 12
    say_control_type,              // 13
    say_control_status,            // 14
    say_window_title,              // 15
    say_before_all_groups,         // 16
    say_after_all_groups,          // 17
    say_item,                      // 18
    say_control_type_before,       // 19
    say_before_label,              // 20
    say_after_label,               // 21
    say_application_title,         // 22
    say_document_title,            // 23
    say_foci_position_pixels,      // 24
    say_foci_position_percent,     // 25
    say_foci_position_char_pos,    // 26
    say_additional_foci_info,      // 27
    say_current_focus_describe,    // 28
    say_text_from_crsr_until_attr_change,// 29
    say_text_sentence,             // 30
    say_text_paragraph,            // 31
    nullptr,                       // 32 empty
    say_text_column_heading,       // 33
    say_text_row_heading,          // 34
    say_label_left,                // 35
    say_label_above,               // 36
    say_label_right,               // 37
    say_label_below,               // 38
    say_local_time,                // 39
    say_numeric_date,              // 40
    say_full_date,                 // 41
    say_day_of_week,               // 42
    say_table_row,                 // 43
    say_table_row_to_cell,         // 44
    say_table_row_from_cell,       // 45
    say_table_column,              // 46
    say_table_column_to_cell,      // 47
    say_table_column_from_cell,    // 48
};

void run_say_function(int number, UString* out, ReaderSituation* situation) {
  if (number < 1 || number > SAY_FUNCTION_COUNT) return;
  SayFunction f = say_function_table[number - 1];
  if (f != nullptr) f(out, situation);
}

namespace {
// Prompt field k's function for slots 14 to 66: function number of the table, 0 none.
const int field_function_numbers[PROMPT_FIELD_COUNT] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   // 0-13 own functions
    1,  24, 25, 26, 27, 18, 11, 12, 20, 21, 16, 17, 10, 28,  // 14-27
    13, 19, 14, 15, 23, 22, 8,  9,  7,  6,  5,  2,  0,  3,   // 28-41
    4,  30, 31, 33, 34, 29, 0,  0,  0,  0,  0,  35, 36, 37,  // 42-55
    38, 43, 44, 45, 46, 47, 48, 39, 40, 41, 42,              // 56-66
};
// A prompt field's call: the function of the table without a situation.
template <int Slot>
void field_through_table(UString* out, int) {
  run_say_function(field_function_numbers[Slot], out, nullptr);
}
template <int... Slots>
constexpr std::array<ItemKindFunction, PROMPT_FIELD_COUNT> field_calls(
    std::integer_sequence<int, Slots...>) {
  return {field_through_table<Slots>...};
}
constexpr auto field_call_table = field_calls(std::make_integer_sequence<int, PROMPT_FIELD_COUNT>());
}  // namespace

void register_say_functions() {
  const ItemKindFunction own[14] = {
      say_beep,          say_style_change,     say_font_change,   say_meaning_change,
      say_caps,          say_hilight_change,   say_link_change,   say_pointsize_change,
      say_colour_change, say_bcolour_change,   say_number_a,      say_number_b,
      say_string_a,      say_colour_from_number_a};
  for (int slot = 0; slot < 14; ++slot) register_item_kind(slot, own[slot]);
  for (int slot = 14; slot < PROMPT_FIELD_COUNT; ++slot) {
    if (field_function_numbers[slot] == 0) continue;
    register_item_kind(slot, field_call_table[slot]);
  }
  register_item_kind(40, say_text_delete);
}

void speak_area_by_verbosity(ReaderSituation* situation, UString* out, Area* area, DWORD flags,
                             DWORD position) {
  const AreaVerbosity* entry = verbosity_entry_of_area(area);
  if (entry == nullptr) return;
  DWORD side = entry->tree_order;
  if ((flags & 0x20) != 0 && entry->tree_order != 2) side = entry->order == 1 ? 1 : 0;
  if (position < ANY_POSITION && position != side) return;
  bool group_without_label = area->type == GROUP && label_link_of(area, 1) == nullptr;
  bool type_named_by_state = describe_area_by_verbosity(situation, nullptr, entry, area, flags,
                                                        nullptr, nullptr, ANY_GROUP,
                                                        ANY_POSITION, EVERY_STATE) != 0;
  bool name_type = (entry->enable != 0 || position == side) && !type_named_by_state &&
                   !group_without_label;
  auto group = [&](DWORD number, DWORD at) {
    describe_area_by_verbosity(situation, out, entry, area, flags, nullptr, nullptr, number, at,
                               EVERY_STATE);
  };
  group(1, ANY_POSITION);
  if (name_type) say_area_type_name(out, entry, area, 0);
  group(2, 0);
  group(2, 1);
  if (name_type) say_area_type_name(out, entry, area, 1);
  group(3, ANY_POSITION);
  out->flush();
}
