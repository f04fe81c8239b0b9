// Text shapes: runs of ordinary characters of one line, each an attributed text of one
// direction. Runs of one direction that a neutral run separates are joined; a single space at
// the place of a real text gives way to it.
#include <new>

#include "characters.h"
#include "detect_atlas.h"
#include "mstring.h"
#include "shape_detector.h"
#include "shape_info.h"
#include "shape_text_pass.h"
#include "shape_tree.h"
#include "text_styles.h"
#include "unicode_tables.h"
#include "wininfo.h"

using namespace text_pass;

namespace {

constexpr DWORD FILLER_COLOUR = 0xFB000000;
constexpr DWORD BLANK_LETTER_DROPPED = 2;  // map flags bit 1
constexpr DWORD ADJUST_RECTANGLES = 4;     // map flags bit 2: the texts' rectangle adjustment
constexpr int PHRASE_GAP = 1;

enum RUN_END { END_PHRASE, END_DIRECTION, END_LINE };

struct RUN {
  MSTRING* text = nullptr;
  RECT rect = {};  // one pixel high, from the first character's position to one past the last's
  int direction = DIRECTION_LEFT_TO_RIGHT;
  RUN_END end = END_LINE;
  int next_direction = DIRECTION_NEUTRAL;  // of the character that ended it at a direction change
};

struct WALK {
  GLYPH_LAYERS layers;
  bool visible = false;
  bool has_pending = false;
  RUN pending;
  WININFO* window = nullptr;  // the window last looked up; null when that found none
};

DWORD low_code(DWORD code) { return code & 0xFFFF; }
bool is_space_code(DWORD code) { return code == 32 || code == 160; }
int direction_of(const Character* c) { return get_simple_char_dir(low_code(c->code)); }

// The model forms no phrase links: a character continues the phrase when it starts where the
// one before ends, give or take a pixel.
bool continues_phrase(const Character* c, const Character* next) {
  long gap = next->left - (c->left + c->advance);
  return gap >= -PHRASE_GAP && gap <= PHRASE_GAP;
}

bool is_filler_space(const Character* c) {
  return low_code(c->drawn_code) == 32 && c->style != nullptr && c->style->background == FILLER_COLOUR;
}

// The shape window of the root's children that holds the point; the search ends at a window
// whose map turns the detector off.
WININFO* text_window_at(POINT point) {
  WININFO* root = shape_state.handle->root;
  for (WININFO* w = root->first_child_window(); w != nullptr; w = w->next_window()) {
    if (!shape_detector_on(w->map)) return nullptr;
    if (pointin_loc(&point, &w->loc)) return w;
  }
  return nullptr;
}

int adjust_flag(const WININFO* window) {
  return (shape_settings(window->map).flags & ADJUST_RECTANGLES) != 0 ? 1 : 0;
}

RECT one_pixel_rect(const MSTRING* text) {
  const MCHAR* first = text->GetPhysChar(0);
  const MCHAR* last = text->GetPhysChar(text->length - 1);
  return RECT{first->ref_x, first->ref_y, last->ref_x + 1, first->ref_y + 1};
}

// Appends the characters from `first` while the text takes them; the run ends at a phrase
// break, a change of direction or the line's end. Returns the last character taken.
Character* collect(Character* first, int adjust, RUN* run, bool* visible) {
  Character* c = first;
  for (;;) {
    Character* next = c->next;
    if (next == nullptr) {
      run->end = END_LINE;
      return c;
    }
    if (!is_space_code(low_code(c->drawn_code))) *visible = true;
    if (!continues_phrase(c, next)) {
      Character* after = next->next;
      if (!is_filler_space(next) || after == nullptr || after->left != c->left + c->advance) {
        run->end = END_PHRASE;
        return c;
      }
      delete_Character(next);
      next = after;
    }
    if (direction_of(next) != run->direction) {
      run->end = END_DIRECTION;
      run->next_direction = direction_of(next);
      return c;
    }
    if (!run->text->append_character(next, adjust)) {
      run->end = END_PHRASE;
      return c;
    }
    c = next;
  }
}

// The run again from its first character, with only the characters inside the window.
void keep_inside_window(Character* first, Character* last, WININFO* window, int adjust, RUN* run) {
  auto* inside = new MSTRING(run->direction);
  if (inside == nullptr) return;
  Character* before = nullptr;
  for (Character* c = first; c != nullptr; before = c, c = c->next) {
    POINT p = position_of(c);
    if (before != nullptr && !continues_phrase(before, c)) break;
    if (!pointin_loc(&p, &window->loc) || !inside->append_character(c, adjust)) break;
    if (c == last) break;
  }
  if (inside->length == 0) {
    delete inside;
    return;
  }
  delete run->text;
  run->text = inside;
}

// Builds the run that starts at `first`; returns its last character, null when its text
// could not be made.
Character* build_run(Character* first, WININFO* window, RUN* run, bool* visible) {
  int adjust = adjust_flag(window);
  run->direction = direction_of(first);
  run->text = new MSTRING(run->direction);
  if (run->text == nullptr) return nullptr;
  if (!run->text->append_character(first, adjust)) {
    delete run->text;
    run->text = nullptr;
    return nullptr;
  }
  Character* last = collect(first, adjust, run, visible);
  run->rect = one_pixel_rect(run->text);
  if (!rect_in_loc(&run->text->loc.rectangle, &window->loc))
    keep_inside_window(first, last, window, adjust, run);
  if (*visible) run->text->mark_all();
  if (run->end == END_PHRASE) *visible = false;
  return last;
}

bool is_single_space(const MSTRING* text) {
  return text->length == 1 && low_code(text->GetPhysChar(0)->displayed_code) == 32;
}

bool meets(const RECT& a, const RECT& b) {
  RECT both;
  return IntersectRect(&both, &a, &b) != FALSE;
}

// A single space and a real text at one place: the real text stays. False when the new text
// gives way.
bool settle_single_spaces(WININFO* window, const MSTRING* text) {
  bool single = is_single_space(text);
  auto** link = reinterpret_cast<SHAPEINFO**>(&window->side_lists[SIDE_TEXTS]);
  while (*link != nullptr) {
    SHAPEINFO* listed = *link;
    if (is_single_space(listed->text) != single && meets(listed->loc.rectangle, text->loc.rectangle)) {
      if (single) return false;
      *link = listed->side_next;
      delete listed;
      continue;
    }
    link = &listed->side_next;
  }
  return true;
}

void add_text_run(WININFO* window, RUN* run) {
  MSTRING* text = run->text;
  run->text = nullptr;
  if (window == nullptr) {
    delete text;
    return;
  }
  bool drop_blank = (shape_settings(window->map).flags & BLANK_LETTER_DROPPED) != 0;
  if (text->length == 1 && drop_blank && text->is_blank()) {
    delete text;
    return;
  }
  if (is_single_space(text) || (window->window_flags & WIN_SINGLE_SPACE) != 0) {
    window->window_flags |= WIN_SINGLE_SPACE;
    if (!settle_single_spaces(window, text)) {
      delete text;
      return;
    }
  }
  SHAPEINFO* shape = new_text_shape(text, run->rect, window->map, window->application, window->map_count);
  if (shape == nullptr) {
    delete text;
    return;
  }
  shape->side_next = side_list(window, SIDE_TEXTS);
  window->side_lists[SIDE_TEXTS] = shape;
}

// The pending run goes to the window last looked up, or is discarded without one.
void flush_pending(WALK* walk) {
  if (!walk->has_pending) return;
  walk->has_pending = false;
  add_text_run(walk->window, &walk->pending);
}

bool joins_pending(const RUN& pending, const RUN& run) {
  if (run.direction == pending.direction) return true;
  return run.direction == DIRECTION_NEUTRAL && run.end == END_DIRECTION &&
         run.next_direction == pending.direction;
}

// Appends the run to the pending one; false when the text refused it.
bool join(RUN* pending, RUN* run) {
  int own = run->text->direction;
  run->text->set_direction(pending->direction);
  if (!pending->text->append_mstring(run->text)) {
    run->text->set_direction(own);
    return false;
  }
  pending->rect.right = run->rect.right;
  pending->end = run->end;
  delete run->text;
  run->text = nullptr;
  return true;
}

void take_run(WALK* walk, RUN* run, WININFO* window) {
  if (walk->has_pending) {
    if (joins_pending(walk->pending, *run) && join(&walk->pending, run)) {
      if (run->end != END_DIRECTION) flush_pending(walk);
      return;
    }
    flush_pending(walk);
  }
  if (run->end == END_DIRECTION && run->direction != DIRECTION_NEUTRAL) {
    walk->pending = *run;
    walk->has_pending = true;
  } else {
    add_text_run(window, run);
  }
}

// An ordinary character starts a run; returns the character the walk goes on after.
Character* take_text(Character* c, WALK* walk) {
  walk->layers.clear();
  WININFO* window = text_window_at(position_of(c));
  walk->window = window;
  if (window == nullptr) return c;
  window->move_to_head();
  RUN run;
  Character* last = build_run(c, window, &run, &walk->visible);
  if (last == nullptr) {
    flush_pending(walk);
    return c;
  }
  take_run(walk, &run, window);
  return last;
}

void walk_line(Character* head, WALK* walk) {
  walk->visible = false;
  for (Character* c = head; c != nullptr; c = c->next) {
    if (is_symbol_character(c)) {
      flush_pending(walk);
      walk->visible = false;
      c = take_glyph(c, &walk->layers);
    } else {
      c = take_text(c, walk);
    }
  }
  flush_pending(walk);
}

}  // namespace

SHAPEINFO* new_text_shape(MSTRING* text, const RECT& rect, Detect_Atlas* map, ApplicProcess* process,
                          DWORD map_count) {
  auto* shape = new SHAPEINFO(nullptr, map_count);
  if (shape == nullptr) return nullptr;
  shape->kind = SHAPE_TEXT;
  copy_loc(&shape->loc, &rect);
  shape->map = map;
  if (process != nullptr) {
    hold_process_entry(process);
    shape->process = process;
  }
  shape->text = text;
  return shape;
}

void find_text_shapes() {
  if (shape_state.characters == nullptr || shape_state.handle == nullptr || shape_state.handle->root == nullptr)
    return;
  shape_state.window = shape_state.handle->root;
  WALK walk;
  for (Character* line = shape_state.characters->GetFirstChar(); line != nullptr; line = line->GetNextLine())
    walk_line(line, &walk);
}
