// The edit reader's model: the caret's line as one TEXT area whose characters carry their
// rectangles (from the control's character positions), the control's colours and font, and
// the marks of the selection; an empty line gives a caret rectangle instead.
#include "edit_reader.h"

#include <string.h>

#include <new>

#include "area.h"
#include "focus_info.h"
#include "heap_strings.h"
#include "mstring.h"
#include "qvl_mem.h"
#include "text_runs.h"

namespace {

constexpr int PASSWORD_STATE = static_cast<int>(AREA_STATE::password);
constexpr long FALLBACK_LINE_HEIGHT = 16;
constexpr BYTE HIGHLIGHTED = 2;
constexpr BYTE SELECTION_CHANGED = 1;
constexpr DWORD WINDOW_TEXT_COLOUR = 8;
constexpr DWORD WINDOW_COLOUR = 5;
constexpr int FONT_DESCRIPTION_SIZE = 92;
static_assert(sizeof(LOGFONTW) == FONT_DESCRIPTION_SIZE);

// What every character of the line shares: the template, the last character's width and the
// control's font.
struct LineLook {
  MCHAR model;
  long last_width;
  HFONT font;
};

RECT normalised(long left, long top, long right, long bottom) {
  RECT r = {left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
            top < bottom ? bottom : top};
  return r;
}

bool inside(DWORD position, DWORD start, DWORD end) { return position >= start && position < end; }

bool same_point(const KnownPoint& a, const KnownPoint& b) {
  return a.state == b.state && (a.state != KNOWN_POINT_AT || (a.at.x == b.at.x && a.at.y == b.at.y));
}

// The characters before `end` (from `from`) hold no tab, whose stop would not move with them.
bool without_tabs(const WCHAR* text, long from, long end) {
  for (long i = from; i < end; ++i)
    if (text[i] == u'\t') return false;
  return true;
}

// The union of the characters' rectangles that are not empty (empty when all are).
RECT united_rectangles(const MCHAR* chars, int count) {
  long left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (const MCHAR* c = chars; c != chars + count; ++c) {
    const RECT& r = c->rect;
    if (r.left >= r.right || r.top >= r.bottom) continue;
    if (!any) {
      left = r.left, top = r.top, right = r.right, bottom = r.bottom;
      any = true;
      continue;
    }
    if (r.left < left) left = r.left;
    if (r.top < top) top = r.top;
    if (r.right > right) right = r.right;
    if (r.bottom > bottom) bottom = r.bottom;
  }
  return RECT{left, top, right, bottom};
}

// The bytes of a known line's characters, rounded up so that its points follow aligned.
size_t text_room(long count) {
  size_t bytes = static_cast<size_t>(count) * sizeof(WCHAR);
  return (bytes + alignof(KnownPoint) - 1) / alignof(KnownPoint) * alignof(KnownPoint);
}

}  // namespace

// ---- The line known from the model before ----

const KnownPoint* KnownLine::points() const {
  return block != nullptr ? reinterpret_cast<const KnownPoint*>(static_cast<const BYTE*>(block) + text_room(count))
                          : nullptr;
}

void KnownLine::forget() {
  qvl_delete(block);
  block = nullptr;
  start = 0;
  count = 0;
  font = nullptr;
}

void KnownLine::keep(DWORD line_start, const WCHAR* text, long characters, const KnownPoint* points) {
  forget();
  if (characters <= 0) return;
  size_t bytes = text_room(characters) + static_cast<size_t>(characters + 1) * sizeof(KnownPoint);
  block = qvl_new(static_cast<unsigned>(bytes));
  if (block == nullptr) return;
  start = line_start;
  count = characters;
  memcpy(block, text, static_cast<size_t>(characters) * sizeof(WCHAR));
  memcpy(static_cast<BYTE*>(block) + text_room(characters), points,
         static_cast<size_t>(characters + 1) * sizeof(KnownPoint));
}

void KnownLine::copy_from(const KnownLine& other) {
  if (&other == this) return;
  if (!other.known()) {
    forget();
    return;
  }
  keep(other.start, other.text(), other.count, other.points());
  if (known()) font = other.font;
}

// The control's font, measured in a device context of the control: its colours, point size,
// line height, face name and the width of the line's last character.
static LineLook line_look(HWND window, WCHAR last, long* line_height, const WCHAR** font_name) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  LineLook look = {default_mchar, 0, font};
  LOGFONTW description;
  if (font == nullptr || GetObjectW(font, sizeof description, &description) != FONT_DESCRIPTION_SIZE) return look;
  HDC dc = GetDC(window);
  if (dc == nullptr) return look;
  look.model.colour = GetSysColor(WINDOW_TEXT_COLOUR);
  look.model.bcolour = GetSysColor(WINDOW_COLOUR);
  HFONT made = CreateFontIndirectW(&description);
  HGDIOBJ before = made != nullptr ? SelectObject(dc, made) : nullptr;
  TEXTMETRICW metrics = {};
  if (GetTextMetricsW(dc, &metrics)) {
    look.model.pointsize = MulDiv(metrics.tmHeight - metrics.tmInternalLeading, 72, GetDeviceCaps(dc, LOGPIXELSY));
    *line_height = metrics.tmHeight;
  }
  INT width = 0;
  if (GetCharWidth32W(dc, last, last, &width)) look.last_width = width;
  *font_name = intern_font_name(description.lfFaceName);
  look.model.font_name = *font_name;
  if (made != nullptr) {
    SelectObject(dc, before);
    DeleteObject(made);
  }
  ReleaseDC(window, dc);
  return look;
}

void EditReader::build_model() {
  line_index = static_cast<long>(ask(EM_LINEFROMCHAR, caret));
  line_start = static_cast<DWORD>(ask(EM_LINEINDEX, line_index));
  line_length = static_cast<long>(ask(EM_LINELENGTH, line_start));
  model_first = line_start;
  if (line_length <= 0) {
    model_empty_line();
    update_scroll();
    return;
  }
  WCHAR* text = nullptr;
  NewString(&text, static_cast<int>(line_length + 1));
  long count = text != nullptr ? read_line(line_index, text, line_length) : -1;
  if (count > 0) {
    if (area != nullptr && area->states[PASSWORD_STATE] == 1) {
      WCHAR mask = area->extra != nullptr && area->extra->password_char != 0 ? area->extra->password_char : u'*';
      for (long i = 0; i < count; ++i) text[i] = mask;
    }
    MSTRING* line = model_line(text, count);
    if (line != nullptr && line->length > 0) {
      mark_selection(line);
      settle_selection_state();
      Area* made = create_area(TEXT, &line->loc);
      if (made != nullptr && model_root != nullptr) {
        made->text = line;
        line = nullptr;
        made->confidence = 100;
        append_child_area(made, model_root, 1);
        object_area = made;
      }
    }
    delete line;
  }
  DeleteString(&text);
  update_scroll();
}

// The points of the positions line_start + k, k from `skip` to `count` (the point after the
// last character included). A point depends only on the control's font, where the line starts
// on the screen and the characters before it: the points the line known from the model before
// shares with this one (the same start, the same characters before them) are taken from it
// while the control keeps its font and the first of them is asked again and found the same (a
// scrolled line moves it); after a change inside the line, the characters behind it that were
// there before keep their points moved by the amount the first of them moved, once the last of
// them is found moved by the same (a tab among them asks them all). Every other point is asked.
void EditReader::line_points(const WCHAR* text, long skip, long count, HFONT font, KnownPoint* points) {
  static_assert(KNOWN_POINT_UNASKED == 0);
  memset(points, 0, static_cast<size_t>(count + 1) * sizeof(KnownPoint));
  auto ask_point = [&](long k) {
    KnownPoint& p = points[k];
    if (p.state == KNOWN_POINT_UNASKED)
      p.state = screen_point(line_start + static_cast<DWORD>(k), &p.at) ? KNOWN_POINT_AT : KNOWN_POINT_NONE;
    return p;
  };
  const KnownPoint* before = known_line.points();
  if (known_line.known() && known_line.start == line_start) {
    const WCHAR* old_text = known_line.text();
    long old_count = known_line.count;
    long shorter = count < old_count ? count : old_count;
    long prefix = 0;
    while (prefix < shorter && old_text[prefix] == text[prefix]) ++prefix;
    // Positions up to the prefix's end that were characters both times.
    long last_same = prefix < shorter - 1 ? prefix : shorter - 1;
    bool prefix_holds = last_same >= skip && font == known_line.font &&
                        before[skip].state != KNOWN_POINT_UNASKED && same_point(ask_point(skip), before[skip]);
    if (prefix_holds && last_same > skip)
      memcpy(points + skip + 1, before + skip + 1, static_cast<size_t>(last_same - skip) * sizeof(KnownPoint));
    // The characters behind the change, from the end: new position j was old position j - moved.
    long suffix = 0;
    while (suffix < shorter - prefix && old_text[old_count - 1 - suffix] == text[count - 1 - suffix]) ++suffix;
    long first = count - suffix > skip ? count - suffix : skip;
    long last = count - 1;
    long moved = count - old_count;
    if (prefix_holds && last - first >= 2 && without_tabs(text, first, count) &&
        before[first - moved].state == KNOWN_POINT_AT && before[last - moved].state == KNOWN_POINT_AT &&
        ask_point(first).state == KNOWN_POINT_AT && ask_point(last).state == KNOWN_POINT_AT) {
      long dx = points[first].at.x - before[first - moved].at.x;
      long dy = points[first].at.y - before[first - moved].at.y;
      bool shifted = points[last].at.x - before[last - moved].at.x == dx &&
                     points[last].at.y - before[last - moved].at.y == dy;
      for (long j = first + 1; shifted && j < last; ++j) {
        const KnownPoint& was = before[j - moved];
        if (was.state != KNOWN_POINT_AT) continue;
        points[j].state = KNOWN_POINT_AT;
        points[j].at = POINT{was.at.x + dx, was.at.y + dy};
      }
    }
  }
  for (long k = skip; k <= count; ++k) ask_point(k);
  known_line.keep(line_start, text, count, points);
  known_line.font = font;
}

// Step by step along the line: each character reaches to the next one's point; where there is
// none (past the text) or it lies to the left (a wrapped line), the last character's width or
// three quarters of the line height stand in.
MSTRING* EditReader::model_line(const WCHAR* text, long count) {
  long skip = 0;
  if (range_limited()) {
    if (range_start > line_start) skip = static_cast<long>(range_start - line_start);
    if (skip > count) skip = count;
    if (range_end < line_start + static_cast<DWORD>(count))
      count = range_end > line_start + static_cast<DWORD>(skip) ? static_cast<long>(range_end - line_start) : skip;
    line_length = count - skip;
  }
  model_first = line_start + static_cast<DWORD>(skip);
  if (count <= skip) return nullptr;
  LineLook look = line_look(window, text[count - 1], &line_height, &font_name);
  RECT client = {};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  auto* points = static_cast<KnownPoint*>(qvl_new(static_cast<unsigned>((count + 1) * sizeof(KnownPoint))));
  if (points == nullptr) return nullptr;
  line_points(text, skip, count, look.font, points);
  if (points[skip].state != KNOWN_POINT_AT) {
    qvl_delete(points);
    return nullptr;
  }
  POINT at = points[skip].at;
  if (line_height == 0 && at.y < client.bottom) {
    long lines = static_cast<long>(ask(EM_GETLINECOUNT));
    long other = line_index + 1 < lines ? line_index + 1 : line_index - 1;
    POINT there = {};
    if (other >= 0 && screen_point(static_cast<DWORD>(ask(EM_LINEINDEX, other)), &there))
      line_height = there.y > at.y ? there.y - at.y : at.y - there.y;
  }
  if (line_height == 0) line_height = FALLBACK_LINE_HEIGHT;
  long stand_in = look.last_width != 0 ? look.last_width : line_height * 3 / 4;
  auto* line = new MSTRING(0);
  if (line == nullptr || !line->set_length(static_cast<int>(count - skip))) {
    delete line;
    qvl_delete(points);
    return nullptr;
  }
  // Every character is the model's with its own code and rectangle; the text takes the model's
  // font and size and, as its place, the union of the rectangles that are not empty.
  line->font = look.model.font;
  line->pointsize = look.model.pointsize;
  // Locals, and the union taken in a pass of its own: the stores into the characters would
  // otherwise reload members and locals every step.
  const long height = line_height;
  MCHAR* out = line->text;
  fill_mchars(out, static_cast<int>(count - skip), look.model);
  for (long i = skip; i < count; ++i, ++out) {
    const KnownPoint& next = points[i + 1];
    bool has_next = next.state == KNOWN_POINT_AT;
    long right = has_next && next.at.x >= at.x ? next.at.x : at.x + stand_in;
    RECT r = normalised(at.x, at.y, right, at.y + height);
    out->rect = r;
    out->ref_x = r.left;
    out->ref_y = r.bottom;
    out->code = out->displayed_code = text[i];
    at = has_next ? next.at : POINT{right, at.y};
  }
  RECT bounds = united_rectangles(line->text, static_cast<int>(count - skip));
  qvl_delete(points);
  copy_loc(&line->loc, &bounds);
  return line;
}

// Characters inside the selection are highlighted; those whose selection changed are marked.
void EditReader::mark_selection(MSTRING* line) {
  if (has_selection()) selection_state = 32;
  // Without a selection now or before no character is marked.
  if (!has_selection() && previous_start == previous_end) return;
  for (int i = 0; i < line->length; ++i) {
    MCHAR* c = line->GetPhysChar(i);
    DWORD position = model_first + static_cast<DWORD>(i);
    bool now = inside(position, selection_start, selection_end);
    if (now) c->hilight = HIGHLIGHTED;
    if (now != inside(position, previous_start, previous_end)) c->flags |= SELECTION_CHANGED;
  }
}

// An unchanged selection keeps the "nothing new" state of the marks.
void EditReader::settle_selection_state() {
  bool had = previous_start != previous_end;
  if (had && selection_start == previous_start && selection_end == previous_end) return;
  if (had && !has_selection()) {
    selection_state = 16;
  } else if (had && selection_start == previous_start) {
    selection_state = selection_end > previous_end ? 4 : 8;
  } else if (had && selection_end == previous_end) {
    selection_state = selection_start < previous_start ? 4 : 8;
  } else if (!had && has_selection()) {
    selection_state = 4;
  }
}

// The caret rectangle of an empty line: at the line's start, or one line below the start of
// the line before when it is the last line (whose start has no point).
void EditReader::model_empty_line() {
  long lines = static_cast<long>(ask(EM_GETLINECOUNT));
  bool last = line_index == lines - 1;
  if (last && line_index == 0) return;
  DWORD position = last ? static_cast<DWORD>(ask(EM_LINEINDEX, line_index - 1)) : line_start;
  POINT at = {};
  if (!screen_point(position, &at)) return;
  long height = line_height != 0 ? line_height : FALLBACK_LINE_HEIGHT;
  long top = at.y + (last ? height : 0);
  empty_line_caret = {at.x, top, at.x + 1, top + height};
}

void EditReader::get_focus_info(FocusInfo* info, DWORD) {
  info->focus_kind = FOCUS_KIND_TEXT;
  Area* text = text_area();
  if (text != nullptr) {
    info->line_start = info->text_segment = text;
    if (info->text_runs == nullptr) info->text_runs = new (std::nothrow) TextRuns;
    if (info->text_runs != nullptr) {
      info->text_runs->build_from_line(info, 1);
      // The caret's offset in its line area: where a reading from the caret starts.
      info->segment_index = static_cast<long>(caret - model_first);
      info->caret_index = info->text_runs->set_cursor_in_area(text, info->segment_index);
    }
    info->selection_state = selection_state;
  } else {
    info->line_start = info->text_segment = nullptr;
    if (info->text_runs != nullptr) {
      delete info->text_runs;
      info->text_runs = nullptr;
    }
    info->segment_index = 0;
    info->caret_index = 0;
    copy_loc(&info->loc, &empty_line_caret);
  }
  if ((creation & VC_MADE_AT_INSTALL) != 0) return;
  POINT at = {};
  if (!screen_point(caret, &at)) return;
  RECT caret_rect = {at.x, at.y, at.x + 1, at.y + (line_height != 0 ? line_height : FALLBACK_LINE_HEIGHT)};
  copy_loc(&loc, &caret_rect);
}
