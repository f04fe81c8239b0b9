// speak_focus_change: the new reader situation against the previous one. The unchanged part of
// the area chain is found, the areas left and entered are named, the focus area is described,
// the focus item read, and the edit changes handed over when the focus stayed in a text field.
#include <string.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "area_reading.h"
#include "area.h"
#include "area_description.h"
#include "area_extra.h"
#include "area_types.h"
#include "focus.h"
#include "link_orders.h"
#include "mstring.h"
#include "focus_analysis.h"
#include "focus_announcement.h"
#include "focus_announcement_internal.h"
#include "options.h"
#include "reader_levels.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "reader_state.h"
#include "reader_windows.h"
#include "rect_compare.h"
#include "rectangles.h"
#include "say_functions.h"
#include "settings_schema.h"
#include "text_runs.h"
#include "text_filter.h"
#include "utterance.h"
#include "verbosity.h"

namespace {

constexpr DWORD KEY_CLASS_DEFERRED_ECHO = 0x220;
constexpr DWORD ECHO_DEFERRED = 0x1000;
constexpr DWORD ECHO_TYPE_WORDS_NO_KEYS = 2;
constexpr DWORD STABLE_AREA_BIT = 0x40000000;  // state word: compared by type, window, place
constexpr DWORD LIST_LEVEL_BITS = 0x300;       // type row levels of tables, lists and controls
constexpr DWORD TEXT_LEVEL_BIT = 0x2000;
constexpr DWORD AREA_STATUS_FOCUS = 4;
constexpr DWORD UTTERANCE_MODE_AFTER_FOCUS = 16;
constexpr DWORD SCAN_LEFT = 0xCB;
constexpr DWORD SCAN_RIGHT = 0xCD;
constexpr DWORD SCAN_UP = 0xC8;
constexpr DWORD SCAN_DOWN = 0xD0;
constexpr DWORD SCAN_PAGE_UP = 0xC9;
constexpr DWORD SCAN_PAGE_DOWN = 0xD1;
constexpr DWORD SCAN_ENTER = 0x1C;
constexpr DWORD SCAN_DIGIT_1 = 0x02;  // 1 to 9, then 0
constexpr DWORD SCAN_DIGIT_0 = 0x0B;
constexpr BYTE STATE_CHECKED = 3;  // the checked state's code when set
constexpr DWORD KEY_MODIFIERS = 0x7F;
constexpr DWORD MODIFIER_CTRL_SHIFT_LOW = 0x3;  // modifier bits 0 and 1
constexpr DWORD DESCRIBE_FLAGS = 3;
constexpr BYTE EDIT_KIND_MULTI_LINE = 6;
constexpr DWORD FILTER_ENDS_CHAIN = 4;      // connective: the rule's outcome is the result
constexpr DWORD MARK_SELECTION_CHANGED = 1;  // a character whose selection changed

const FOCUS_CHANGE_LINKS& links() { return focus_change_links(); }

DWORD key_scan(DWORD key_word) { return (key_word >> 7) & 0xFF; }

// The announcement's view of the two situations.
struct Comparison {
  ReaderSituation* now;
  ReaderSituation* before;
  Area* focus_area;
  DWORD count;
  DWORD label_mode;
  bool own_sameness;
  bool no_focus;
  long dx = 0;
  long dy = 0;
  DWORD same = 0;
  bool focus_changed = false;
};

bool is_list_like(const Area* area) {
  return area != nullptr && (area->type == LISTBOX || area->type == LISTVIEW || area->type == TREE);
}

bool stable_pair(const Area* a, const Area* b) {
  if (a == nullptr || b == nullptr) return false;
  if (!((a->flags2 | b->flags2) & STABLE_AREA_BIT)) return false;
  return a->type == b->type && a->window == b->window &&
         rects_intersect(&a->loc.rectangle, &b->loc.rectangle);
}

bool reader_page_search_top(const ReaderSituation* before) {
  HWND dialog = links().page_search_dialog();
  Area* top = before->current_info.top_window_area;
  return dialog != nullptr && top != nullptr && top->window == dialog;
}

// Adds the scroll offsets of two equal entries that both carry an extra position.
void add_scroll_offsets(Comparison& c, const Area* a, const Area* b) {
  if (!(a->flags & AREA_FLAG_SCROLL_POSITION) || !(b->flags & AREA_FLAG_SCROLL_POSITION)) return;
  if (a->extra == nullptr || b->extra == nullptr) return;
  c.dx += b->extra->horizontal_scroll() - a->extra->horizontal_scroll();
  c.dy += b->extra->vertical_scroll() - a->extra->vertical_scroll();
}

void find_unchanged_chain(Comparison& c) {
  ReaderSituation* now = c.now;
  ReaderSituation* before = c.before;
  if (reader_page_search_top(before) || c.label_mode == NO_CHAIN_TEXTS ||
      stable_pair(c.focus_area, before->current_info.focus_area)) {
    c.same = c.count;
    return;
  }
  DWORD before_count = before->chain_length;
  c.same = 0;
  while (c.same < c.count && c.same < before_count) {
    Area* a = now->area_chain[c.same];
    Area* b = before->area_chain[c.same];
    if (a == c.focus_area && now->reading_mode != before->reading_mode) {
      if (c.same > 0 && (a->type == ITEM || is_list_like(now->area_chain[c.same - 1]))) --c.same;
      return;
    }
    if (!chain_entries_alike(c.now, c.before, a, b, c.dx, c.dy, c.own_sameness)) return;
    add_scroll_offsets(c, a, b);
    ++c.same;
  }
}

bool foci_at_same_place(const Comparison& c, Focus* focus, Focus* before) {
  if (c.own_sameness)
    return links().same_control(focus_read(c.now), focus_read(c.before),
                                c.before->current_info.focus_area) != 0;
  if (focus->CompareType() == AREA_STATUS_FOCUS && c.focus_area != nullptr &&
      c.focus_area->type == RADIOCONTROL)
    return rect_compare_rect_offset(&focus->loc.rectangle, &before->loc.rectangle, c.dx, c.dy,
                                    0) == 1;
  return loc_compare_loc_offset(&focus->loc, &before->loc, c.dx, c.dy, 0) == 1;
}

bool focus_detected(Focus* focus) {
  return focus != nullptr && !(focus->state & FOCUS_STATUS_NO_FOCUS);
}

bool focus_items_differ(ReaderSituation* now, ReaderSituation* before) {
  return situation_texts_differ(now, before);
}

constexpr DWORD WINDOW_LEVEL_BIT = 0x4;

// The physical focus is read: the reading cursor, when it is read, says where it is itself.
bool physical_focus_read(const Comparison& c) { return c.now->reading_mode != READ_READING_CURSOR; }

// Up or Down, without modifiers, went to the program since the previous situation.
bool vertical_move_key_pending(const ReaderSituation* before) {
  if (!before->has_pending_key() || (before->key_record.key & KEY_MODIFIERS) != 0) return false;
  DWORD scan = key_scan(before->key_record.key);
  return scan == SCAN_UP || scan == SCAN_DOWN;
}

// Up or Down left the physical focus where it was: the end of a list, a page of one row.
bool focus_kept_by_move_key(const Comparison& c) {
  return c.same == c.count && c.count > 0 && !c.focus_changed && c.focus_area != nullptr &&
         focus_detected(c.now->chosen_focus) && physical_focus_read(c) &&
         c.now->reading_mode == c.before->reading_mode && c.now->continuous_cursor == nullptr &&
         vertical_move_key_pending(c.before);
}

// The focus a move key kept is said again as it was when reached, not only the key's name: a
// control or a list's row is entered again with its states; a row that a window draws (the focus
// area is the window) says its item.
void say_kept_focus_again(Comparison& c) {
  if (area_data[c.focus_area->type].level_bits & WINDOW_LEVEL_BIT)
    c.focus_changed = true;
  else
    c.same = c.count - 1;
}

// A row of the reader's menu: a control of its dialog.
bool in_reader_menu(const Area* area) {
  HWND menu = reader_windows.menu_dialog;
  return menu != nullptr && area->window != nullptr && GetParent(area->window) == menu;
}

// The key chose the reader menu's checked row it was pressed on, the choice in force: Enter, or
// the digit the row shows first (its text is "&7 ..." for the seventh row).
bool key_chose_choice_in_force(const Comparison& c) {
  if (c.focus_area->states[static_cast<int>(AREA_STATE::checked)] != STATE_CHECKED) return false;
  DWORD key = c.before->key_record.key;
  if ((key & KEY_MODIFIERS) != 0) return false;
  DWORD scan = key_scan(key);
  if (scan == SCAN_ENTER) return true;
  if (scan < SCAN_DIGIT_1 || scan > SCAN_DIGIT_0 || c.focus_area->window == nullptr) return false;
  WCHAR shown[4] = {};
  GetWindowTextW(c.focus_area->window, shown, 4);
  const WCHAR* row = shown[0] == u'&' ? shown + 1 : shown;
  WCHAR digit = scan == SCAN_DIGIT_0 ? u'0' : static_cast<WCHAR>(u'1' + (scan - SCAN_DIGIT_1));
  return row[0] == digit && (row[1] == 0 || row[1] == u' ');
}

// A key chose the reader menu's choice that held the focus (Enter, or the row's own digit): its
// radio button's state changed where the focus stayed, or the choice was in force already and
// stays so. The row is said again as it was when reached, with its state, as a digit that moves
// to a row says it; a state change alone says nothing under a scheme that says no states, as the
// verbosity page's choice may make it.
bool choice_made_on_focus(const Comparison& c) {
  const Area* before = c.before->current_info.focus_area;
  return c.same == c.count && c.count > 0 && !c.focus_changed && c.focus_area != nullptr &&
         before != nullptr && c.focus_area->type == RADIOCONTROL && before->type == RADIOCONTROL &&
         physical_focus_read(c) && c.now->continuous_cursor == nullptr &&
         c.before->has_pending_key() && in_reader_menu(c.focus_area) &&
         (memcmp(c.focus_area->states, before->states, sizeof before->states) != 0 || key_chose_choice_in_force(c));
}

void compare_focus(Comparison& c) {
  Focus* focus = c.now->chosen_focus;
  Focus* before = c.before->chosen_focus;
  if (c.same == c.count && c.now->current_info.focus_kind != FOCUS_KIND_TEXT) {
    bool equal = !focus_detected(focus) || !focus_detected(before) ||
                 foci_at_same_place(c, focus, before);
    c.focus_changed = !equal;
    // A reader that keeps its own sameness and has kept its element and the areas around it
    // (a page's move that found nothing) is not compared by what its item would say.
    bool kept_by_reader = c.own_sameness && c.label_mode == NO_CHAIN_TEXTS;
    if (equal && focus_detected(focus))
      c.focus_changed = c.before->forced_change != 0 || (!kept_by_reader && focus_items_differ(c.now, c.before));
    Area* parent = c.focus_area != nullptr ? c.focus_area->parent_area() : nullptr;
    if (c.focus_changed && c.before->forced_change == 0 && c.focus_area->type == ITEM &&
        parent != nullptr && (area_data[parent->type].level_bits & LIST_LEVEL_BITS)) {
      c.focus_changed = false;
      c.same = c.count - 1;
    }
    if (focus_kept_by_move_key(c)) say_kept_focus_again(c);
    else if (choice_made_on_focus(c)) c.same = c.count - 1;
  }
  // A new reading mode, or a change forced on the focus read in full (the reading cursor asked
  // for again), enters the focus area anew.
  if (c.same == c.count && c.count > 0 &&
      (c.now->reading_mode != c.before->reading_mode || c.before->forced_change != 0))
    c.same = c.count - 1;
}

// The focus moved to another control within the window it was in: the window's title was said
// when the window was entered, and a title band the window draws is no label of the control.
void note_window_kept(const Comparison& c) {
  if (c.same >= c.count || c.now->reading_mode != c.before->reading_mode) return;
  for (long i = long(c.same) - 1; i >= 0; --i) {
    Area* area = c.now->area_chain[i];
    if (area_data[area->type].level_bits & WINDOW_LEVEL_BIT) {
      note_window_title_said(area);
      return;
    }
  }
}

bool announced_on_exit(const Area* area) {
  if (area->type == GROUP && area->labels_before == nullptr) return false;
  const AreaVerbosity* entry = verbosity_entry_of_area(area);
  return entry != nullptr && entry->tree_order != 2 && entry->on_exit != 0;
}

void say_areas_left(const Comparison& c, UString* us) {
  for (long i = long(c.before->chain_length) - 2; i >= long(c.same); --i) {
    Area* area = c.before->area_chain[i];
    if (!announced_on_exit(area)) continue;
    us->add_prompt(PROMPT_AREA_LEFT, 0);
    say_area_type_name(us, verbosity_entry_of_area(area), area, ANY_POSITION);
  }
}

// The previous chain held the same window at the focus area's place: only the reading mode
// changed, the window did not come to the front.
bool window_was_in_front(const Comparison& c) {
  DWORD index = c.count - 1;
  if (index >= c.before->chain_length) return false;
  const Area* before = c.before->area_chain[index];
  return before->type == c.focus_area->type && before->window == c.focus_area->window;
}

// The focus area is a window that has just come to the front (opened, or shown again when the
// window over it closed): nothing inside it holds the focus, or the item is a row it draws.
bool window_entered_as_focus_area(const Comparison& c) {
  return physical_focus_read(c) && c.focus_area != nullptr && c.same < c.count && c.count > 0 &&
         c.now->area_chain[c.count - 1] == c.focus_area &&
         (area_data[c.focus_area->type].level_bits & WINDOW_LEVEL_BIT) != 0 &&
         !window_was_in_front(c);
}

// The innermost window the chain entered above the focus area; null when none.
Area* window_entered_above_focus(const Comparison& c) {
  Area* window = nullptr;
  for (long i = c.same; i <= long(c.count) - 2; ++i)
    if (area_data[c.now->area_chain[i]->type].level_bits & WINDOW_LEVEL_BIT) window = c.now->area_chain[i];
  return window;
}

// The list controls that the focus left at the last change of the chain, and the arrow key that
// left them: the opposite arrow straight back into one within the same window (Down from its
// last row to the control below it, then Up) undoes the move and says the row alone, not again
// the list's label, which the user heard as the list was entered. Going on round to the list
// (Down again) reaches it anew and says its label.
constexpr int REMEMBERED_LISTS = 4;
HWND lists_left[REMEMBERED_LISTS] = {};
DWORD key_that_left = 0;

// The arrow key that brought the change (its scan code), 0 for any other.
DWORD arrow_key_of(const Comparison& c) {
  if (!c.before->has_pending_key() || (c.before->key_record.key & KEY_MODIFIERS) != 0) return 0;
  DWORD scan = key_scan(c.before->key_record.key);
  return scan == SCAN_UP || scan == SCAN_DOWN || scan == SCAN_LEFT || scan == SCAN_RIGHT ? scan : 0;
}

DWORD opposite_arrow(DWORD scan) {
  switch (scan) {
    case SCAN_UP: return SCAN_DOWN;
    case SCAN_DOWN: return SCAN_UP;
    case SCAN_LEFT: return SCAN_RIGHT;
    case SCAN_RIGHT: return SCAN_LEFT;
    default: return 0;
  }
}

bool back_into_list_just_left(const Comparison& c, const Area* area) {
  if (!is_list_like(area) || area->window == nullptr || key_that_left == 0) return false;
  if (arrow_key_of(c) != opposite_arrow(key_that_left)) return false;
  return std::find(std::begin(lists_left), std::end(lists_left), area->window) != std::end(lists_left);
}

// Called once the chain is compared: an announcement that left or entered entries remembers the
// lists it left and its key; one that kept the chain keeps what was remembered.
void remember_lists_left(const Comparison& c) {
  if (c.same == c.count && c.before->chain_length == c.count) return;
  std::fill(std::begin(lists_left), std::end(lists_left), nullptr);
  key_that_left = arrow_key_of(c);
  int kept = 0;
  for (DWORD i = c.same; i < c.before->chain_length && kept < REMEMBERED_LISTS; ++i) {
    const Area* area = c.before->area_chain[i];
    if (is_list_like(area) && area->window != nullptr) lists_left[kept++] = area->window;
  }
}

void say_areas_entered(const Comparison& c, UString* us) {
  bool same_windows = true;
  for (DWORD i = c.same; i < c.count; ++i)
    if (area_data[c.now->area_chain[i]->type].level_bits & WINDOW_LEVEL_BIT) same_windows = false;
  for (long i = c.same; i <= long(c.count) - 2; ++i)
    if (!same_windows || !back_into_list_just_left(c, c.now->area_chain[i]))
      speak_chain_area(c.now, us, i, c.label_mode);
  // A window entered as the focus area is said as the chain's windows are: its title, once.
  if (window_entered_as_focus_area(c)) speak_chain_area(c.now, us, c.count - 1, c.label_mode);
  // A dialog that opens with its focus on a button (a message box) says its text before the
  // button, which would otherwise be all that is heard of it. A button of a document (a web
  // page's first element) is no dialog's: its page says its title and first text itself.
  if (c.focus_area == nullptr || c.focus_area->type != BUTTON || c.focus_area->detector == DETECTOR_DOM ||
      c.no_focus || !physical_focus_read(c))
    return;
  if (Area* window = window_entered_above_focus(c)) say_dialog_text(window, us);
}

// The focus area is the window that had the keys before: a redraw of it says nothing new.
bool same_focus_window(const Comparison& c) {
  const Area* before = c.before->current_info.focus_area;
  return c.focus_area != nullptr && before != nullptr && c.focus_area->window != nullptr &&
         c.focus_area->window == before->window;
}

// Where the user is when the newly shown area holds no focus: a window says its text, a view
// inside one its first line. True when something was said in place of "no focus".
bool window_entered(const Comparison& c) {
  for (DWORD i = c.same; i < c.count; ++i)
    if (area_data[c.now->area_chain[i]->type].level_bits & WINDOW_LEVEL_BIT) return true;
  return false;
}

bool say_where_without_focus(const Comparison& c, UString* us) {
  if (!c.no_focus || !physical_focus_read(c) || !window_entered(c) || c.focus_area == nullptr)
    return false;
  us->flush();
  DWORD blocks = us->block_count;
  if (window_entered_as_focus_area(c))
    say_window_text(c.focus_area, us);
  else
    say_first_line(c.focus_area, us);
  us->flush();
  return us->block_count != blocks;
}

// The starts of the area's lines of text, in reading order.
std::vector<Area*> line_starts(Area* area) {
  std::vector<Area*> lines;
  if (area == nullptr) return lines;
  for (Area* text = area->find_first_type_in_loc(TEXT, nullptr, ORDER_READING); text != nullptr;
       text = area->find_next_type_in_loc(TEXT, nullptr, ORDER_READING, text)) {
    Area* start = text->first_segment_on_line(ORDER_SEGMENTS);
    if (start == nullptr) start = text;
    if (std::find(lines.begin(), lines.end(), start) == lines.end()) lines.push_back(start);
  }
  return lines;
}

std::u16string line_text(Area* line_start) {
  std::u16string text;
  for (Area* segment = line_start; segment != nullptr; segment = segment->next_segment_on_line(ORDER_SEGMENTS)) {
    if (segment->text == nullptr) continue;
    for (int i = 0; i < segment->text->length; ++i) text += static_cast<char16_t>(segment->text->code_at(i));
    text += u'\n';
  }
  return text;
}

// A view without a focus that a move key scrolled (a document the program draws itself): Up
// or Down says the line that came into view, a page key the new page's first line. True when
// a line was said.
bool say_line_scrolled_in(const Comparison& c, UString* us) {
  if (!c.no_focus || !physical_focus_read(c) || c.now->continuous_cursor != nullptr || !same_focus_window(c))
    return false;
  const ReaderSituation* before = c.before;
  if (!before->has_pending_key() || (before->key_record.key & KEY_MODIFIERS) != 0) return false;
  DWORD scan = key_scan(before->key_record.key);
  bool page = scan == SCAN_PAGE_UP || scan == SCAN_PAGE_DOWN;
  if (!page && scan != SCAN_UP && scan != SCAN_DOWN) return false;
  std::vector<std::u16string> shown_before;
  for (Area* line : line_starts(before->current_info.focus_area)) shown_before.push_back(line_text(line));
  std::vector<Area*> lines = line_starts(c.focus_area);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::u16string text = line_text(lines[i]);
    bool came = page ? i >= shown_before.size() || shown_before[i] != text
                     : std::find(shown_before.begin(), shown_before.end(), text) == shown_before.end();
    if (!came) continue;
    us->flush();
    speak_line_segments(lines[i], us, ORDER_SEGMENTS, nullptr, nullptr);
    us->flush();
    return true;
  }
  return false;
}

// The focus area's description around its item.
struct Description {
  const AreaVerbosity* entry = nullptr;
  const Area* previous = nullptr;
  const Area* previous_same = nullptr;
  bool describe = false;
  bool type_name = false;
};

Description plan_description(const Comparison& c) {
  Description d;
  Area* fa = c.focus_area;
  Area* before_fa = c.before->current_info.focus_area;
  d.entry = fa != nullptr ? verbosity_entry_of_area(fa) : nullptr;
  d.previous = c.same == c.count ? before_fa : nullptr;
  if (c.same + 1 >= c.count && fa != nullptr && before_fa != nullptr &&
      fa->marker == before_fa->marker)
    d.previous_same = before_fa;
  else
    reset_state_flags();
  if (fa == nullptr || d.entry == nullptr || c.no_focus) return d;
  Area* control = c.now->current_info.control_area;
  bool text_control = (control != nullptr && (area_data[control->type].level_bits & TEXT_LEVEL_BIT)) ||
                      c.now->current_info.focus_kind == FOCUS_KIND_TEXT;
  bool unchanged = c.same == c.count;
  d.describe = !(unchanged && c.label_mode == NO_CHAIN_TEXTS) &&
               !(unchanged && c.before->chain_length > c.count && text_control);
  d.type_name = !(fa->type == GROUP && fa->labels_before == nullptr) && !unchanged &&
                d.entry->enable != 0 &&
                describe_area_by_verbosity(c.now, nullptr, d.entry, fa, DESCRIBE_FLAGS, d.previous,
                                           d.previous_same, ANY_GROUP, ANY_POSITION,
                                           EVERY_STATE) == 0;
  return d;
}

void describe_group(const Comparison& c, const Description& d, UString* us, DWORD group,
                    DWORD position) {
  describe_area_by_verbosity(c.now, us, d.entry, c.focus_area, DESCRIBE_FLAGS, d.previous,
                             d.previous_same, group, position, EVERY_STATE);
}

// A reading cursor over a whole window reads the title the window draws with the rest of its
// text: the window's label before it would say the title twice.
bool title_read_with_item(const Comparison& c) {
  Area* fa = c.focus_area;
  return !physical_focus_read(c) && fa != nullptr &&
         (area_data[fa->type].level_bits & WINDOW_LEVEL_BIT) != 0 &&
         window_title_drawn_in(fa, &c.now->current_info.loc);
}

void open_description(const Comparison& c, const Description& d, UString* us) {
  if (c.same != c.count && !title_read_with_item(c)) say_label_before(us, c.now);
  if (d.describe) describe_group(c, d, us, 1, ANY_POSITION);
  if (d.type_name) say_area_type_name(us, d.entry, c.focus_area, 0);
  if (d.describe) describe_group(c, d, us, 2, 0);
}

// A control that labels itself after its item (a web page's button, by its caption; a drawn
// control labels itself before) says that label first, before its states and its kind, as every
// element of a page says its text first.
bool says_own_label_first(const Comparison& c) {
  return c.same != c.count && c.label_mode == LABELS_SPOKEN && c.focus_area != nullptr &&
         label_link_of(c.focus_area, 0) == c.focus_area;
}

void close_description(const Comparison& c, const Description& d, UString* us) {
  bool label_first = says_own_label_first(c);
  if (label_first) {
    say_label_after(us, c.now);
    if (element_kind_after_label != 0) {
      us->add_prompt(static_cast<int>(element_kind_after_label), 0);
      us->flush();
      element_kind_after_label = 0;
    }
  }
  if (d.describe) describe_group(c, d, us, 2, 1);
  if (d.type_name) say_area_type_name(us, d.entry, c.focus_area, 1);
  if (d.describe) describe_group(c, d, us, 3, ANY_POSITION);
  if (!label_first && c.same != c.count && c.label_mode == LABELS_SPOKEN) say_label_after(us, c.now);
  for (long i = long(c.count) - 2; i >= long(c.same); --i)
    speak_chain_label(c.now, us, i, c.label_mode);
}

// The item through the speak clip; without one only the characters that carry the mark of a
// changed selection (mark bit 0) pass. Non-zero when something was said.
int read_item(const Comparison& c, UString* us, Area* item, const levels* record) {
  int sort_index = int(c.now->current_info.line_scope);
  if (!location_empty(&c.now->speak_clip))
    return speak_area_contents(item, c.now, us, sort_index, &c.now->speak_clip, record, 0);
  TextFilterRule marked(nullptr, nullptr);
  marked.filter.flags = FILTER_ENDS_CHAIN;
  marked.flag_value = MARK_SELECTION_CHANGED;
  marked.flag_mask = MARK_SELECTION_CHANGED;
  us->add_char_filter(&marked);
  int said = speak_area_contents(item, c.now, us, sort_index, nullptr, record, 0);
  us->flush();
  marked.disconnect();
  return said;
}

// A list box's row says its whole text, which its drawing may cut at the box's width, where
// what is drawn of it would say anything.
void speak_item_contents(const Comparison& c, UString* us, Area* item, const levels* record) {
  if (list_row_text(item) == nullptr) {
    read_item(c, us, item, record);
    return;
  }
  UString drawn;
  drawn.dry_run = members_only_text(item, int(c.now->current_info.line_scope));
  if (read_item(c, &drawn, item, record) != 0) say_list_row(item, us, record);
}

// The focus item of a standard focus; true when it counts as handled.
bool speak_standard_item(const Comparison& c, UString* us) {
  DWORD& state = c.now->current_info.selection_state;
  if (state == SELECTION_GONE) {
    us->add_prompt(PROMPT_NO_SELECTION, 0);
    state = SELECTION_NOTHING;
  }
  if (state == SELECTION_NOTHING || (state & SELECTION_NO_CHANGE)) return false;
  c.before->current_info.selection_state &= ~SELECTION_NO_CHANGE;
  Area* item = c.focus_area;
  bool in_cell = false;
  if (item->type == CELL && item->parent_area() != nullptr &&
      item->parent_area()->type == TABLE) {
    item = item->parent_area();
    in_cell = true;
  }
  if (state != c.before->current_info.selection_state) {
    if (state == SELECTION_UNSELECTED) us->add_prompt(PROMPT_NOT_SELECTED_NOW, 0);
    if (state == SELECTION_SELECTED) us->add_prompt(PROMPT_SELECTED_NOW, 0);
  }
  state = SELECTION_NOT_ANALYSED;
  DWORD key = c.before->key_record.key;
  DWORD scan = key_scan(key);
  bool sideways = (scan == SCAN_LEFT || scan == SCAN_RIGHT) &&
                  !(key & MODIFIER_CTRL_SHIFT_LOW) && !in_cell;
  speak_item_contents(c, us, item, sideways ? &char_levels : nullptr);
  return true;
}

bool speak_control_reader_item(const Comparison& c, UString* us) {
  const levels* record =
      c.now->reading_mode == READ_READING_CURSOR ? &navigation_levels : &text_levels;
  DWORD& state = c.now->current_info.selection_state;
  state = links().announce_position(c.now->chosen_focus, us, record);
  if (state == 0 || state == SELECTION_NOTHING || state == SELECTION_GONE) {
    state = SELECTION_NOTHING;
    return false;
  }
  return true;
}

bool speak_focus_item(const Comparison& c, UString* us) {
  Focus* focus = c.now->chosen_focus;
  if (c.now->reading_mode == READ_READING_CURSOR || c.no_focus || focus == nullptr ||
      c.focus_area == nullptr)
    return false;
  if (focus->CompareType() < READER_FOCUS_TYPES) return speak_standard_item(c, us);
  return speak_control_reader_item(c, us);
}

// A text link around the focus: the link's description wraps the item.
void speak_wrapped_item(const Comparison& c, UString* us, bool is_link, Area* control) {
  if (is_link || control == nullptr || control->type != TEXTLINK ||
      c.label_mode == NO_CHAIN_TEXTS) {
    say_focus_item(us, c.now);
    return;
  }
  const AreaVerbosity* entry = verbosity_entry_of_area(control);
  if (entry == nullptr) {
    say_focus_item(us, c.now);
    return;
  }
  auto group = [&](DWORD number, DWORD position) {
    describe_area_by_verbosity(c.now, us, entry, control, DESCRIBE_FLAGS, nullptr, nullptr,
                               number, position, EVERY_STATE);
  };
  group(1, ANY_POSITION);
  bool names_type = describe_area_by_verbosity(c.now, nullptr, entry, control, DESCRIBE_FLAGS,
                                               nullptr, nullptr, ANY_GROUP, ANY_POSITION,
                                               EVERY_STATE) != 0;
  if (entry->enable != 0 && !names_type) say_area_type_name(us, entry, control, 0);
  group(2, 0);
  say_focus_item(us, c.now);
  group(2, 1);
  say_area_type_name(us, entry, control, 1);
  group(3, ANY_POSITION);
}

// The item, with the link announcements suppressed while a link is the focus area.
void speak_item_in_text_link(const Comparison& c, UString* us) {
  Area* fa = c.focus_area;
  Area* control = c.now->current_info.control_area;
  bool is_link = fa != nullptr && (fa->type == LINK || fa->type == TEXTLINK);
  int suppressed = link_announcement_suppressed;
  if (is_link) link_announcement_suppressed = 1;
  speak_wrapped_item(c, us, is_link, control);
  link_announcement_suppressed = suppressed;
}

bool is_multi_line_edit(const Area* area) {
  return area != nullptr && area->type == EDIT && text_kind_byte(area) == EDIT_KIND_MULTI_LINE;
}

// The caret of a multi-line edit moved within the same field: the text it passed forward, or the
// text it took back with it as deleted text.
void speak_caret_passage(const Comparison& c, UString* us) {
  long caret = c.now->current_info.caret_index;
  long before = c.before->current_info.caret_index;
  if (caret > before)
    say_text_runs(c.now->current_info.text_runs, us, &char_levels, before, caret, 0, c.now, 0);
  else if (caret < before)
    say_deleted_text(us, c.before->current_info.text_runs, caret, before);
}

// The text field held the previous focus inside it (a line found by its drawing), so its text
// was read then; now the field itself holds the caret, as the program's control states came
// after the first reading of its window. The two carets count in different texts: nothing moved.
// A key pressed since may have moved the caret (the states can come with the key's own
// redrawing): then the field's change is read as the key's.
bool caret_found_in_field_just_read(const Comparison& c) {
  return c.same == c.count && c.before->chain_length > c.count &&
         c.now->current_info.focus_kind == FOCUS_KIND_TEXT && !c.before->has_pending_key();
}

// What is said when the item was not handled.
void speak_unhandled_item(Comparison& c, UString* us, int* spoken) {
  if (c.same == c.count && c.now->current_info.focus_kind == FOCUS_KIND_TEXT) {
    speak_edit_change(c.now, us, spoken, 0);
    return;
  }
  if (c.same == c.count && !c.focus_changed) return;
  drop_typed_word(c.now);
  if (c.same == c.count && is_multi_line_edit(c.focus_area) &&
      c.now->current_info.text_runs != nullptr && c.before->current_info.text_runs != nullptr) {
    speak_caret_passage(c, us);
    return;
  }
  speak_item_in_text_link(c, us);
}

// The keys say_keys_given said, until the situation they lead to echoes its keys; a note older
// than KEYS_GIVEN_LIFE_MS (keys that never reached a situation) is dropped.
struct KeysGiven {
  DWORD key_word;
  DWORD tick;
  bool noted;
};
KeysGiven keys_given = {};
constexpr DWORD KEYS_GIVEN_LIFE_MS = 3000;
// The key word's scan code and its modifier groups (left and right Ctrl, Shift, Alt).
constexpr DWORD KEY_SCAN_CODE_BITS = 0x7F80;
constexpr DWORD KEY_CTRL_GROUP = 0x03;
constexpr DWORD KEY_SHIFT_GROUP = 0x0C;
constexpr DWORD KEY_ALT_GROUP = 0x30;

// The same key under the same modifiers (either side of a modifier counts alike).
bool same_keys(DWORD first, DWORD second) {
  if (((first ^ second) & KEY_SCAN_CODE_BITS) != 0) return false;
  for (DWORD group : {KEY_CTRL_GROUP, KEY_SHIFT_GROUP, KEY_ALT_GROUP})
    if (((first & group) != 0) != ((second & group) != 0)) return false;
  return true;
}

// The key echo of a situation: nothing for the keys the reader said when it gave them.
void echo_key(UString* us, DWORD key_word, DWORD echo_mask) {
  if (keys_given.noted) {
    bool fresh = GetTickCount() - keys_given.tick <= KEYS_GIVEN_LIFE_MS;
    if (fresh && same_keys(keys_given.key_word, key_word)) {
      keys_given.noted = false;
      return;
    }
    if (!fresh) keys_given.noted = false;
  }
  links().speak_key(us, key_word, echo_mask);
}

DWORD echo_mask_for(ReaderSituation* rs, ReaderSituation* before, const OutputSettings* output) {
  DWORD mask = output != nullptr ? output->key_echo : 0;
  if (rs->continuous_cursor != nullptr || before == nullptr) return mask;
  if (rs->current_info.focus_kind == FOCUS_KIND_TEXT &&
      (links().key_echo_class(before->key_record.key) & KEY_CLASS_DEFERRED_ECHO))
    mask = output != nullptr && output->echo_type == ECHO_TYPE_WORDS_NO_KEYS ? 0 : ECHO_DEFERRED;
  return mask;
}

// The focus whose item is read (the physical focus or the reading cursor) is missing.
bool item_focus_missing(const Comparison& c) {
  const Focus* focus = c.now->current_info.focus;
  return focus == nullptr || (focus->state & FOCUS_STATUS_NO_FOCUS) != 0;
}

bool announce_no_focus_on() {
  return reader_settings != nullptr && reader_settings->global.announce_no_focus != 0;
}

DWORD typed_word_length(const ReaderSituation* situation) {
  return situation != nullptr && situation->typed_word != nullptr ? typed_word_count(situation)
                                                                   : 0;
}

bool owns_sameness(const Focus* focus) {
  return focus != nullptr && (focus->state & FOCUS_STATUS_OWN_SAMENESS) != 0;
}

}  // namespace

Focus* focus_read(const ReaderSituation* rs) {
  Focus* cursor = rs->current_info.focus;
  return rs->reading_mode == READ_READING_CURSOR && cursor != nullptr ? cursor : rs->chosen_focus;
}

void say_keys_given(DWORD key_word) {
  if (!display_on) return;
  const OutputSettings* output =
      reader_settings != nullptr ? current_output_settings(reader_settings) : nullptr;
  UString us;
  links().speak_key(&us, key_word, output != nullptr ? output->key_echo : 0);
  us.flush();
  keys_given = {key_word, GetTickCount(), true};
  if (us.block_count != 0) us.render(1);
}

int speak_focus_change(ReaderSituation* rs, UString* us, int announce_mode) {
  if (!display_on || links().parameter_key_mode() != 0) return 0;
  us->set_mode_flags(MODE_COMPARE_FIRST_RUN | MODE_COMPARE_LATER_RUNS);
  ReaderSituation* before = rs->previous;
  const OutputSettings* output =
      reader_settings != nullptr ? current_output_settings(reader_settings) : nullptr;
  DWORD echo_mask = echo_mask_for(rs, before, output);
  if (!(echo_mask & ECHO_DEFERRED) && before != nullptr && before->has_pending_key())
    echo_key(us, before->key_record.key, echo_mask);
  // The mode prompt counts as said: after "application" the key needs no echo of its own.
  us->flush();
  DWORD level_before = us->highest_level;
  if (announce_mode) us->add_prompt(int(focus_mode_prompt(rs->reading_mode, rs->mode_flags)), 0);
  us->flush();
  int spoken = 1;
  Focus* focus = rs->chosen_focus;
  bool moved_within_line = speak_cursor_move_within_line(rs, us);
  if (!moved_within_line && rs->situation != nullptr && before != nullptr &&
      before->situation != nullptr) {
    memcpy(&us->announced_attributes, rs->attribute_state, sizeof rs->attribute_state);
    us->announced_valid = rs->attribute_word;
    Focus* reading = rs->current_info.focus;  // the reading cursor in its mode
    Comparison c{rs, before, rs->current_info.focus_area, rs->chain_length,
                 reading != nullptr ? links().label_mode(reading) : LABELS_SPOKEN,
                 owns_sameness(focus_read(rs)),
                 focus == nullptr || (focus->state & FOCUS_STATUS_NO_FOCUS)};
    note_window_title_said(nullptr);
    find_unchanged_chain(c);
    compare_focus(c);
    note_window_kept(c);
    say_areas_left(c, us);
    say_areas_entered(c, us);
    remember_lists_left(c);
    Description d = plan_description(c);
    open_description(c, d, us);
    label_after_first_in = says_own_label_first(c) ? us : nullptr;
    element_kind_after_label = 0;
    bool handled = caret_found_in_field_just_read(c) || speak_focus_item(c, us) ||
                   say_where_without_focus(c, us) || say_line_scrolled_in(c, us);
    if (!handled && announce_no_focus_on() && c.no_focus && (c.focus_changed || c.same != c.count) &&
        !same_focus_window(c))
      us->add_prompt(PROMPT_NO_FOCUS_DETECTED, 0);
    // "no focus" once: an item without a focus would say it again. A reading cursor is read
    // even where the application shows no focus.
    if (!handled && !item_focus_missing(c)) speak_unhandled_item(c, us, &spoken);
    close_description(c, d, us);
    label_after_first_in = nullptr;
    element_kind_after_label = 0;
  }
  us->flush();
  us->mode_bits |= UTTERANCE_MODE_AFTER_FOCUS;
  if (us->highest_level > level_before) {
    memcpy(rs->attribute_state, &us->announced_attributes, sizeof rs->attribute_state);
    rs->attribute_word = us->announced_valid;
    return 1;
  }
  if (spoken && before != nullptr &&
      !(rs->current_info.selection_state & SELECTION_NO_CHANGE) &&
      typed_word_length(rs) <= typed_word_length(before) && before->has_pending_key() &&
      (echo_mask & ECHO_DEFERRED))
    echo_key(us, before->key_record.key, echo_mask);
  return 0;
}
