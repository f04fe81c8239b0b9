// Speaking the chain around the focus: an entered area before the focus and its closing items
// after it, the focus area through its own label, and the text at the focus. Also the mask of
// attribute announcements in force and the typed word buffer's end.
#include "area_reading.h"
#include "area.h"
#include "area_description.h"
#include "announcement_links.h"
#include "area_types.h"
#include "focus.h"
#include "focus_announcement.h"
#include "focus_announcement_internal.h"
#include "focus_stage_links.h"
#include "mstring.h"
#include "reader_windows.h"
#include "reader_levels.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "say_functions.h"
#include "settings_schema.h"
#include "text_runs.h"
#include "utterance.h"
#include "verbosity.h"

namespace {

constexpr DWORD LIST_LEVEL_BIT = 0x200;
constexpr DWORD WINDOW_LEVEL_BIT = 0x4;
constexpr DWORD CHAIN_FLAGS = 4;
constexpr DWORD CHAIN_FLAGS_LIST_BEFORE_FOCUS = 36;
constexpr DWORD SENTENCE_END = 0x1000A;
constexpr DWORD UTTERANCE_MODE_AFTER_FOCUS = 16;
constexpr DWORD AREA_FLAG_BIT_16 = 0x10000;


DWORD chain_flags(const ReaderSituation* rs, DWORD index, const Area* area) {
  return index + 2 == rs->chain_length && (area_data[area->type].level_bits & LIST_LEVEL_BIT)
             ? CHAIN_FLAGS_LIST_BEFORE_FOCUS
             : CHAIN_FLAGS;
}

bool quiet_in_reader_menu(const ReaderSituation* rs, DWORD index) {
  const Area* fa = rs->current_info.focus_area;
  return reader_windows.menu_dialog != nullptr && index >= 2 && rs->chain_length - index >= 2 &&
         fa != nullptr && (fa->type == BUTTON || fa->type == CHECKBOX);
}

bool control_spoken_by_link(AREA_TYPE type) {
  switch (type) {
    case LINK: case BUTTON: case CHECKCONTROL: case RADIOCONTROL: case GRAPHIC: case CHECKBOX:
    case RADIO: case TRACKBAR: case PROGRESS:
      return true;
    default:
      return false;
  }
}

DWORD joined(WORD low, WORD high) { return DWORD(low) | (DWORD(high) << 16); }

// The say functions' view of the announcement.
int speak_focus_area_said(UString* out, ReaderSituation* rs, int text_only) {
  DWORD level = out->highest_level;
  speak_focus_area(out, rs, text_only);
  out->flush();
  return out->highest_level > level ? 1 : 0;
}
void speak_chain_area_entry(ReaderSituation* rs, UString* out, int index, int label_mode) {
  if (index >= 0) speak_chain_area(rs, out, DWORD(index), DWORD(label_mode));
}
void speak_chain_label_entry(ReaderSituation* rs, UString* out, int index, int label_mode) {
  if (index >= 0) speak_chain_label(rs, out, DWORD(index), DWORD(label_mode));
}
DWORD label_mode_of(ReaderSituation* rs) {
  Focus* focus = rs != nullptr ? rs->current_info.focus : nullptr;
  return focus != nullptr ? focus_change_links().label_mode(focus) : LABELS_SPOKEN;
}

DWORD current_attribute_filter_mask() {
  return current_situation != nullptr ? attribute_filter_mask(current_situation) : 0xFFFFFFFF;
}

}  // namespace

void speak_chain_area(ReaderSituation* rs, UString* us, DWORD index, DWORD label_mode) {
  if (index >= rs->chain_length || quiet_in_reader_menu(rs, index)) return;
  Area* area = rs->area_chain[index];
  // The container around a focused check box or radio button is labelled by its contents, the
  // box and its text: the box, described as the focus area, says both.
  if (frames_focus_box(rs, area)) return;
  DWORD level = us->highest_level;
  us->flush();
  DWORD blocks = us->block_count;
  if (label_mode != NO_CHAIN_TEXTS)
    speak_area_link(area, rs, us, 1, nullptr, label_mode == LABEL_TEXT_ONLY);
  speak_area_by_verbosity(rs, us, area, chain_flags(rs, index, area), 0);
  us->flush();
  if ((area_data[area->type].level_bits & WINDOW_LEVEL_BIT) && us->block_count != blocks)
    note_window_title_said(area);
  if (us->highest_level <= level) return;
  us->add_item(SENTENCE_END, 0);
  us->flush();
}

void speak_chain_label(ReaderSituation* rs, UString* us, DWORD index, DWORD /*label_mode*/) {
  if (index >= rs->chain_length) return;
  Area* area = rs->area_chain[index];
  if (area->type == SCREEN || area->type == TABSHEET) return;
  if (area->type == GROUP && area->labels_before == nullptr) return;
  DWORD saved_mode = us->mode_bits;
  us->mode_bits |= UTTERANCE_MODE_AFTER_FOCUS;
  speak_area_by_verbosity(rs, us, area, chain_flags(rs, index, area), 1);
  // The entry's own label was said when the entry was entered, before the focus: it is not said
  // again after it.
  us->flush();
  us->mode_bits = saved_mode;
}

void speak_focus_area(UString* us, ReaderSituation* rs, int text_only) {
  if (rs == nullptr) return;
  Area* fa = rs->current_info.focus_area;
  if (fa == nullptr) return;
  DWORD label_mode = label_mode_of(rs);
  bool own_label = fa->labels_before == fa && !(fa->flags & AREA_FLAG_BIT_16);
  if (!text_only && rs->reading_mode == READ_READING_CURSOR && label_mode != LABELS_SPOKEN &&
      own_label)
    return;
  speak_area_link(fa, rs, us, 1, nullptr, text_only);
}

namespace {

// A control's contents. A field with nothing under it that holds its label as its own text
// (linked to itself through its second link, as a web page's field is) says that label: the
// label is what the field shows the user, as a caption drawn in it would be.
void speak_control_contents(Area* control, ReaderSituation* rs, UString* us) {
  if (speak_area_contents(control, rs, us, -1, nullptr, nullptr, 0) != 0) return;
  if (holds_its_label_as_text(control)) speak_area_link(control, rs, us, 1, nullptr, 0);
}

}  // namespace

namespace {

// Where the user is in an area that shows no focus, as its announcement said it: a window its
// text (the line that repeats its title left out), a view inside one its first line. False when
// the area holds no text to say.
bool say_place_without_focus(Area* area, UString* us) {
  if (area == nullptr) return false;
  us->flush();
  DWORD blocks = us->block_count;
  if (area_data[area->type].level_bits & WINDOW_LEVEL_BIT) {
    // The window's title is its name, said by the title command: its line drawn in the window
    // is left out here, whatever the announcement said last.
    note_window_title_said(area);
    say_window_text(area, us);
  } else
    say_first_line(area, us);
  us->flush();
  return us->block_count != blocks;
}

}  // namespace

void speak_focus_text(UString* us, ReaderSituation* rs) {
  const FocusInfo& info = rs->current_info;
  Focus* focus = rs->chosen_focus;
  if (focus == nullptr || (focus->state & FOCUS_STATUS_NO_FOCUS)) {
    if (!say_place_without_focus(info.focus_area, us)) us->add_prompt(PROMPT_NO_FOCUS_DETECTED, 0);
  } else if (info.focus_kind == FOCUS_KIND_AREA) {
    // A row the program draws on its window says its texts, as the announcement said it.
    if (info.focus_area != nullptr && !say_row_drawn_on_window(info.focus_area, &rs->current_info.loc, us))
      speak_row_or_contents(info.focus_area, rs, us, -1, &info.loc, nullptr);
  } else if (info.focus_kind == FOCUS_KIND_TEXT) {
    const levels* record =
        rs->reading_mode == READ_READING_CURSOR ? &navigation_levels : &text_levels;
    const OutputSettings* output =
        reader_settings != nullptr ? current_output_settings(reader_settings) : nullptr;
    if (info.text_runs != nullptr)
      say_text_runs(info.text_runs, us, record, 0, -1, 0, rs, 0);
    else if (output != nullptr && output->text_blanklines != 0)
      us->add_prompt(PROMPT_TEXT_BLANKLINE, 0);
  } else if (info.focus_kind == FOCUS_KIND_CONTROL && info.control_area != nullptr) {
    if (control_spoken_by_link(info.control_area->type))
      speak_area_link(info.control_area, rs, us, 1, nullptr, 0);
    else
      speak_control_contents(info.control_area, rs, us);
  }
  us->flush();
}

DWORD attribute_filter_mask(const ReaderSituation* rs) {
  const OutputSettings* o =
      reader_settings != nullptr ? current_output_settings(reader_settings) : nullptr;
  if (o == nullptr) return 0;
  if (rs != nullptr && (rs->mode_flags & MODE_DOCUMENT_READ))
    return joined(o->docread_attrs_low_word, o->docread_attrs_high_word);
  return joined(o->vf_attrs_low_word, o->vf_attrs_high_word) |
         joined(o->menu_attrs_low_word, o->menu_attrs_high_word) |
         joined(o->label_attrs_low_word, o->label_attrs_high_word) |
         joined(o->text_attrs_low_word, o->text_attrs_high_word);
}

void drop_typed_word(ReaderSituation* rs) {
  delete rs->typed_word;
  rs->typed_word = nullptr;
}

void fill_focus_announcement_links(FOCUS_STAGE_LINKS* stage_links) {
  stage_links->track_application = track_current_application;
  stage_links->attribute_filter_mask = current_attribute_filter_mask;
}
void fill_focus_announcement_links(FOCUS_ANNOUNCEMENT_LINKS* say_links) {
  *say_links = {speak_focus_text, speak_focus_area_said, speak_chain_area_entry, speak_chain_label_entry,
                label_mode_of};
}
