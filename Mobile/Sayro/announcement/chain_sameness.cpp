// Sameness of two chain entries: the same type and stable flag, the same window for window-level
// areas, the same label places for labelled areas, the same place otherwise (moved by the
// scroll offsets), and the same spoken text. Texts are compared as scratch utterances; one
// that cannot be made differs from a present one.
#include <new>

#include "area.h"
#include "area_extra.h"
#include "area_reading.h"
#include "area_types.h"
#include "focus.h"
#include "focus_analysis.h"
#include "focus_announcement.h"
#include "focus_announcement_internal.h"
#include "mstring.h"
#include "reader_windows.h"
#include "reader_situation.h"
#include "rect_compare.h"
#include "say_functions.h"
#include "utterance.h"

namespace {

constexpr DWORD STATE_WORD_BIT_16 = 0x10000;
constexpr DWORD WINDOW_LEVEL_BIT = 0x4;
constexpr DWORD LABELLED_BY_LINKS = 0x10 | 0x1000;
constexpr int RELATION_DISJOINT = 0;
constexpr int RELATION_EQUAL = 1;
constexpr BYTE EDIT_KIND_SINGLE_LINE = 5;

const FOCUS_CHANGE_LINKS& links() { return focus_change_links(); }

void speak_own_label(UString* u, Area* area) { speak_area_link(area, nullptr, u, 1, nullptr, 0); }

// Each side is spoken by `speak` into a scratch utterance of its own; 1 when they differ.
template <class Speak>
bool spoken_differently(Speak speak) {
  UString* first = new (std::nothrow) UString;
  UString* second = new (std::nothrow) UString;
  if (first != nullptr) speak(first, 0);
  if (second != nullptr) speak(second, 1);
  bool differ = UString::differs(first, second) != 0;
  delete first;
  delete second;
  return differ;
}

bool areas_speak_differently(Area* a, Area* b) {
  return spoken_differently(
      [&](UString* u, int side) { speak_own_label(u, side == 0 ? a : b); });
}

bool same_window(const Area* a, const Area* b) {
  const AreaExtra* x = a->extra;
  const AreaExtra* y = b->extra;
  if (x == nullptr || y == nullptr) return x == y;
  return x->window == y->window && EqualRect(&x->window_rect, &y->window_rect);
}

bool same_link_place(const Area* x, const Area* y, long dx, long dy) {
  if (x == nullptr || y == nullptr) return x == y;
  return loc_compare_loc_offset(&x->loc, &y->loc, dx, dy, 0) == RELATION_EQUAL;
}

// The two entries of one chain index, with the situations they belong to.
struct EntryPair {
  ReaderSituation* now;
  ReaderSituation* before;
  Area* a;
  Area* b;
  long dx;
  long dy;
};

bool single_line_edit(const Area* area) {
  return area->type == EDIT && text_kind_byte(area) == EDIT_KIND_SINGLE_LINE;
}

bool is_control_reader(Focus* focus) {
  return focus != nullptr && focus->CompareType() >= READER_FOCUS_TYPES;
}

// Two single-line edits, and a control reader's focus area in the window of the previous focus
// area, are alike when they merely overlap.
bool partly_alike_accepted(const EntryPair& p) {
  if (single_line_edit(p.a) && single_line_edit(p.b)) return true;
  const Area* before_focus_area = p.before->current_info.focus_area;
  return p.a == p.now->current_info.focus_area && is_control_reader(p.now->chosen_focus) &&
         p.a->window != nullptr && before_focus_area != nullptr &&
         before_focus_area->window == p.a->window;
}

bool same_place(const EntryPair& p) {
  const Area* a = p.a;
  const Area* b = p.b;
  int relation = a->type == RADIOCONTROL
                     ? rect_compare_rect_offset(&a->loc.rectangle, &b->loc.rectangle, p.dx, p.dy, 0)
                     : loc_compare_loc_offset(&a->loc, &b->loc, p.dx, p.dy, 0);
  if (relation == RELATION_DISJOINT) return false;
  return relation == RELATION_EQUAL || partly_alike_accepted(p);
}

// An area that a control reader made (detection kind 3), under a focus that decides sameness
// itself: the focus compares itself with the previous focus on the previous area.
bool control_reader_decides(const EntryPair& p, bool own_sameness) {
  return own_sameness && p.a->detector == DETECTOR_DOM;
}

bool kind_alike(const EntryPair& p, bool own_sameness) {
  Area* a = p.a;
  Area* b = p.b;
  long dx = p.dx, dy = p.dy;
  if (area_data[a->type].level_bits & WINDOW_LEVEL_BIT) {
    if (!same_window(a, b)) return false;
    HWND menu = reader_windows.menu_dialog;
    return menu == nullptr || a->extra == nullptr || a->extra->window != menu ||
           !areas_speak_differently(a, b);
  }
  if ((a->flags & LABELLED_BY_LINKS) == LABELLED_BY_LINKS &&
      (b->flags & LABELLED_BY_LINKS) == LABELLED_BY_LINKS)
    return same_link_place(a->labels_before, b->labels_before, dx, dy) &&
           same_link_place(a->labels_after, b->labels_after, dx, dy);
  if (a->flags2 & STATE_WORD_BIT_16) return true;
  if (control_reader_decides(p, own_sameness))
    return links().same_control(focus_read(p.now), focus_read(p.before), b) != 0;
  return same_place(p);
}

bool spoken_with_texts(const Area* area) {
  switch (area->type) {
    case APPLICATION: case POPUP_DIALOG: case MENU: case DOCUMENT: case MENU_EMBEDDED:
      return false;
    default:
      return true;
  }
}

}  // namespace

bool frames_focus_box(const ReaderSituation* situation, const Area* area) {
  const Area* box = situation->current_info.focus_area;
  return box != nullptr && box->parent_area() == area && is_checkable_container(area);
}

bool chain_entries_alike(ReaderSituation* now, ReaderSituation* before, Area* a, Area* b,
                         long dx, long dy, bool own_sameness) {
  if (a->type != b->type || ((a->flags2 ^ b->flags2) & STATE_WORD_BIT_16)) return false;
  if (!kind_alike({now, before, a, b, dx, dy}, own_sameness)) return false;
  // A container framing the focus box speaks the box's state among its contents: the state is
  // compared with the focus, not here.
  if (!spoken_with_texts(a) || frames_focus_box(now, a)) return true;
  return !spoken_differently([&](UString* u, int side) {
    speak_own_label(u, side == 0 ? a : b);
    say_x_label(u, side == 0 ? now : before);
    say_y_label(u, side == 0 ? now : before);
  });
}

bool situation_texts_differ(ReaderSituation* now, ReaderSituation* before) {
  return spoken_differently([&](UString* u, int side) {
    ReaderSituation* s = side == 0 ? now : before;
    say_focus_item(u, s);
    say_x_label(u, s);
    say_y_label(u, s);
  });
}

DWORD typed_word_count(const ReaderSituation* situation) {
  return situation->typed_word != nullptr ? DWORD(situation->typed_word->length) : 0;
}
