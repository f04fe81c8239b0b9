// Text runs: the run array, its queries and the steps the builders take.
#include "text_runs.h"

#include <stdlib.h>
#include <string.h>

#include "area.h"
#include "fonts.h"
#include "mstring.h"
#include "rectangles.h"
#include "utterance.h"

namespace {

int failing_growths = 0;

long clamp(long value, long low, long high) {
  return value < low ? low : value > high ? high : value;
}

bool is_special(const TextRun& run) { return (run.flags & RUN_SPECIAL) != 0; }

const MSTRING* text_of(const Area* area) {
  return area_has_text(area) ? area->text : nullptr;
}

// Whether any of n characters lying one after another differ in code: four at a time, a
// difference among them found at once.
bool codes_differ(const MCHAR* mine, const MCHAR* theirs, long n) {
  long j = 0;
  for (; j + 4 <= n; j += 4, mine += 4, theirs += 4) {
    DWORD differ = (mine[0].code ^ theirs[0].code) | (mine[1].code ^ theirs[1].code) |
                   (mine[2].code ^ theirs[2].code) | (mine[3].code ^ theirs[3].code);
    if (differ != 0) return true;
  }
  for (; j < n; ++j, ++mine, ++theirs)
    if (mine->code != theirs->code) return true;
  return false;
}

}  // namespace

void fail_next_run_growths(int count) { failing_growths = count; }

bool area_has_text(const Area* area) {
  return area != nullptr && area->text != nullptr && area->text->length > 0;
}

bool is_text_level(const Area* area) {
  return area != nullptr && (area->type_info->level_bits & 0x2000) != 0;
}

bool TextRuns::reserve(long count) {
  if (count <= capacity) return true;
  if (failing_growths > 0) {
    --failing_growths;
    return false;
  }
  long wanted = (count | (RUN_BLOCK - 1)) + 1;
  auto* grown = static_cast<TextRun*>(realloc(runs, wanted * sizeof(TextRun)));
  if (grown == nullptr) return false;
  runs = grown;
  capacity = wanted;
  return true;
}

void TextRuns::release() {
  for (long i = 0; i < run_count; ++i) free(runs[i].own);
  free(runs);
  runs = nullptr;
  run_count = capacity = 0;
  char_count = line_char_count = 0;
  cursor = -1;
  current_run = 0;
}

void TextRuns::reset(int mode) {
  for (long i = 0; i < run_count; ++i) free(runs[i].own);
  run_count = 0;
  char_count = line_char_count = 0;
  cursor = -1;
  current_run = 0;
  build_mode = mode;
}

long TextRuns::run_length(long run) const {
  const TextRun& r = runs[run];
  if (r.own != nullptr) return 1;
  const MSTRING* text = text_of(r.area);
  return text != nullptr ? text->length : 1;
}

bool TextRuns::append_run(DWORD flags, MCHAR* own, Area* area, long length) {
  if (!reserve(run_count + 1)) {
    free(own);
    return false;
  }
  runs[run_count++] = {flags, own, area, char_count, -1};
  char_count += length;
  return true;
}

MCHAR* TextRuns::make_own_char(DWORD code, Area* area, long index, long x1, long x2) const {
  auto* own = static_cast<MCHAR*>(malloc(sizeof(MCHAR)));
  if (own == nullptr) return nullptr;
  *own = default_mchar;
  own->code = own->displayed_code = code;
  if (area == nullptr) return own;
  if (x1 != 0 || x2 != 0) {
    own->rect = {x1, area->loc.rectangle.top, x2, area->loc.rectangle.bottom};
    own->ref_x = rect_centre_x(&own->rect);
    own->ref_y = rect_centre_y(&own->rect);
  }
  const MSTRING* text = area->type == TEXT ? text_of(area) : nullptr;
  if (text == nullptr) return own;
  const MCHAR* lender = text->Get(clamp(index, 0, text->length - 1));
  if (lender == nullptr) return own;
  if (lender->ref_y != 0) own->ref_y = lender->ref_y;
  if (code == RUN_GAP || code == RUN_EMBEDDED_AREA) return own;
  own->font = lender->font;
  own->font_name = lender->font_name;
  own->pointsize = lender->pointsize;
  own->colour = lender->colour;
  own->bcolour = lender->bcolour;
  own->meaning_flags = lender->meaning_flags;
  own->link = lender->link;
  memcpy(&own->meaning, &lender->meaning, offsetof(MCHAR, animation) - offsetof(MCHAR, meaning) + 1);
  own->bf_status = lender->bf_status;
  return own;
}

bool TextRuns::add_text_run(Area* area) {
  const MSTRING* text = text_of(area);
  if (text != nullptr) return append_run(0, nullptr, area, text->length);
  MCHAR* own = make_own_char(RUN_EMBEDDED_AREA, nullptr, 0, 0, 0);
  if (own == nullptr) return false;
  if (area != nullptr) own->rect = area->loc.rectangle;
  return append_run(0, own, area, 1);
}

bool TextRuns::add_special_run(DWORD code, Area* area, long index, long x1, long x2) {
  if (x2 < x1) return true;
  MCHAR* own = make_own_char(code, area, index, x1, x2);
  if (own == nullptr) return false;
  return append_run(code != RUN_EMBEDDED_AREA ? RUN_SPECIAL : 0, own, area, 1);
}

long TextRuns::add_separator(Area* previous, long x, long next_left, Area* next) {
  long distance = next_left - x;
  bool continued = (previous->flags2 & 0x80000000) != 0;
  if (continued && distance == 1 && is_text_level(previous) && area_has_text(previous) &&
      is_text_level(next) && area_has_text(next))
    return x;
  long average = 0;
  const MSTRING* text = text_of(previous);
  if (text != nullptr && text->font != nullptr) {
    long font_height = text->font->logical.elfLogFont.lfHeight & 0xFFFF;
    if (font_height != 0)
      average = rect_height(&text->Get(0)->rect) * text->font->logical.elfLogFont.lfWidth /
                font_height;
  }
  if (distance < 1) return x;
  long last = text != nullptr ? text->length - 1 : 0;
  add_special_run(distance > 2 * average - 1 ? RUN_GAP : RUN_NARROW_SPACE, previous, last, x,
                  next_left);
  return next_left;
}

// ---- queries ----

// The runs' first indices grow from run to run: the last run starting at or before the index
// is found by halving.
long TextRuns::run_for_index(long index) const {
  if (run_count <= 0) return -1;
  long low = 0, high = run_count - 1;
  while (low < high) {
    long middle = low + (high - low + 1) / 2;
    if (runs[middle].first <= index)
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}

const MCHAR* TextRuns::char_of_run(long run, long index, long* at) const {
  if (run < 0 || run >= run_count) return nullptr;
  const TextRun& r = runs[run];
  if (r.own != nullptr) {
    if (at != nullptr) *at = r.first;
    return r.own;
  }
  const MSTRING* text = text_of(r.area);
  if (text == nullptr) return nullptr;
  long inside = clamp(index - r.first, 0, text->length - 1);
  if (at != nullptr) *at = r.first + inside;
  return text->Get(inside);
}

const MCHAR* TextRuns::char_at(long index) const {
  if (char_count <= 0) return &mc_space;
  index = clamp(index, 0, char_count - 1);
  const MCHAR* found = char_of_run(run_for_index(index), index, nullptr);
  return found != nullptr ? found : &mc_space;
}

const MCHAR* CharWalk::at_another(long index) {
  if (runs_.char_count <= 0) return &mc_space;
  index = clamp(index, 0, runs_.char_count - 1);
  if (run_ < 0 || index < begin_ || index >= end_) {
    run_ = runs_.run_for_index(index);
    const TextRun& r = runs_.runs[run_];
    begin_ = run_ == 0 ? 0 : r.first;
    end_ = run_ + 1 < runs_.run_count ? runs_.runs[run_ + 1].first : runs_.char_count;
    first_ = r.first;
    own_ = r.own;
    text_ = own_ == nullptr ? text_of(r.area) : nullptr;
    last_ = text_ != nullptr ? text_->length - 1 : 0;
  }
  if (own_ != nullptr) return own_;
  if (text_ == nullptr) return &mc_space;
  return text_->inside(clamp(index - first_, 0, last_));
}

long CharWalk::stretch(long index, const MCHAR** first) {
  *first = at(index);
  if (index < 0 || index >= runs_.char_count || own_ != nullptr || text_ == nullptr ||
      text_->direction == MSTRING_RIGHT_TO_LEFT)
    return 1;
  long inside = index - first_;
  if (inside < 0 || inside > last_) return 1;
  long in_run = end_ - index;
  long in_text = last_ - inside + 1;
  return in_run < in_text ? in_run : in_text;
}

Area* TextRuns::area_at(long index, long* offset) const {
  if (offset != nullptr) *offset = -1;
  if (run_count <= 0 || char_count <= 0) return nullptr;
  index = clamp(index, 0, char_count - 1);
  long run = run_for_index(index);
  long inside = index - runs[run].first;
  if (is_special(runs[run])) {
    long before = run - 1;
    while (before >= 0 && is_special(runs[before])) --before;
    if (before >= 0) {
      run = before;
      inside = run_length(run) - 1;
    } else {
      run = current_run;
      inside = 0;
    }
  }
  if (offset != nullptr) *offset = inside;
  return runs[run].area;
}

void TextRuns::set_cursor(long index) {
  if (cursor != -1) {
    long old = run_for_index(cursor);
    if (old >= 0) runs[old].cursor_offset = -1;
  }
  if (char_count <= 0) {
    cursor = -1;
    return;
  }
  index = clamp(index, 0, char_count - 1);
  long run = run_for_index(index);
  long at = -1;
  cursor = index;
  runs[run].cursor_offset =
      char_of_run(run, index, &at) != nullptr ? index - runs[run].first : -1;
}

long TextRuns::set_cursor_in_area(Area* area, long offset) {
  for (long i = 0; i < run_count; ++i) {
    if (is_special(runs[i]) || runs[i].area != area) continue;
    long index = clamp(runs[i].first + offset, 0, char_count - 1);
    set_cursor(index);
    return index;
  }
  return 0;
}

long TextRuns::index_at_point(const RECT* where, DWORD* fraction) {
  if (fraction != nullptr) *fraction = 0;
  for (long i = 0; i < char_count; ++i) {
    const MCHAR* c = char_at(i);
    if (!rects_intersect(&c->rect, where)) continue;
    set_cursor(i);
    if (c->code != RUN_GAP || fraction == nullptr) return i;
    long left = where->left > c->rect.left ? where->left : c->rect.left;
    long right = where->right < c->rect.right ? where->right : c->rect.right;
    long x = right - left >= 2 ? left + 1 : left;
    long width = rect_width(&c->rect);
    if (x - c->rect.left > 6 && width > 0)
      *fraction = static_cast<DWORD>((x - c->rect.left) * 65535 / width);
    return i;
  }
  if (char_count <= 0) return 0;
  long last = char_count - 1;
  return where->left >= char_at(last)->rect.right ? last : 0;
}

int TextRuns::word_at(long index, long* start, long* end) const {
  if (index < 0) {
    *start = *end = 0;
    return 0;
  }
  if (index >= char_count) {
    *start = *end = char_count;
    return 0;
  }
  bool blank = is_blank_code(code_at(index));
  long s = index;
  while (s > 0 && is_blank_code(code_at(s - 1)) == blank) --s;
  long e = index;
  while (e < char_count && is_blank_code(code_at(e)) == blank) ++e;
  *start = s;
  *end = e;
  return blank ? 0 : 1;
}

// The characters' rectangles united in index order. Rectangles that line up are joined here
// first and each joined stretch is united into the location at once: the location covers the
// same pixels as when every rectangle is united on its own.
void TextRuns::get_location(location* out) const {
  empty_loc(out);
  RECT joined = {};
  bool joining = false;
  // The character begins where the joined rectangle ends, on its row, and is not empty.
  auto goes_on = [&](const MCHAR* c) {
    return joining && c->rect.left == joined.right && c->rect.right > c->rect.left &&
           c->rect.top == joined.top && c->rect.bottom == joined.bottom;
  };
  CharWalk walk(*this);
  for (long i = 0; i < char_count;) {
    const MCHAR* chars = nullptr;
    long n = walk.stretch(i, &chars);
    const TextRun& run = runs[walk.run()];
    // A run told to lie along one row, read whole: once one of its characters goes on along
    // the joined row, every one after it does too, and the last one's end ends the row.
    bool row_run = (run.flags & RUN_ONE_ROW) != 0 && i == run.first && n == run_length(walk.run());
    i += n;
    for (const MCHAR* c = chars; c != chars + n; ++c) {
      if (row_run && goes_on(c)) {
        joined.right = chars[n - 1].rect.right;
        break;
      }
      // The characters that go on along the joined row only widen it: taken in a tight loop.
      while (c != chars + n && goes_on(c)) {
        joined.right = c->rect.right;
        ++c;
      }
      if (c == chars + n) break;
      RECT r = c->rect;
      if (r.right == r.left && r.bottom > r.top) r.right = r.left + 1;
      if (r.right <= r.left || r.bottom <= r.top) {
        if (run.own != nullptr || run.area == nullptr) continue;
        r = run.area->loc.rectangle;
        if (r.right <= r.left || r.bottom <= r.top) continue;
      }
      // The next character along the same row joins most often: tried before the other joins.
      if (joining && r.left == joined.right && r.top == joined.top && r.bottom == joined.bottom) {
        joined.right = r.right;
        continue;
      }
      if (joining && rect_join(&joined, &r)) continue;
      if (joining) loc_or_rect(out, &joined);
      joined = r;
      joining = true;
    }
  }
  if (joining) loc_or_rect(out, &joined);
}

int TextRuns::texts_differ(const TextRuns* runs, long index, const TextRuns* other, long start,
                           long count) {
  if (count < 1) return 0;
  if (runs == nullptr || other == nullptr) return runs != other ? 1 : 0;
  CharWalk walk(*runs), other_walk(*other);
  // Stretch by stretch: the characters of both sides that lie one after another in memory.
  for (long k = start; k < start + count;) {
    const MCHAR* mine = nullptr;
    const MCHAR* theirs = nullptr;
    long n = walk.stretch(index - start + k, &mine);
    long m = other_walk.stretch(k, &theirs);
    if (m < n) n = m;
    if (start + count - k < n) n = start + count - k;
    if (codes_differ(mine, theirs, n)) return 1;
    k += n;
  }
  return 0;
}

void TextRuns::mark_one_row(const Area* area) {
  for (long i = 0; i < run_count; ++i)
    if (runs[i].area == area && runs[i].own == nullptr && text_of(area) != nullptr) runs[i].flags |= RUN_ONE_ROW;
}

int TextRuns::is_empty_line(long count, int flag) const {
  if (count == 0) return 1;
  return build_mode != 3 && count == 1 && flag == 0 && code_at(0) == RUN_GAP ? 1 : 0;
}
