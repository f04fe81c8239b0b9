// The edit reader's model: the caret's line as one TEXT area whose characters carry their
// rectangles (from the control's character positions), the control's colours and font, and
// the marks of the selection; an empty line gives a caret rectangle instead.
#include "edit_reader.h"

#include <stdint.h>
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

// How many characters from the start two texts share: blocks compared whole first (a letter
// leaves most of a long line as it was), the first block that differs four at a time.
long common_prefix(const WCHAR* a, const WCHAR* b, long count) {
  constexpr long BLOCK = 256;
  long same = 0;
  while (same + BLOCK <= count && memcmp(a + same, b + same, BLOCK * sizeof(WCHAR)) == 0) same += BLOCK;
  for (; same + 4 <= count; same += 4) {
    uint64_t mine, theirs;
    memcpy(&mine, a + same, sizeof mine);
    memcpy(&theirs, b + same, sizeof theirs);
    if (mine != theirs) break;
  }
  while (same < count && a[same] == b[same]) ++same;
  return same;
}

}  // namespace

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
  model_one_row = false;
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
// last character included), into the memory, whose text becomes the line's. A point depends
// only on the control's font, where the line starts on the screen and the characters before
// it: the points the line known from the model before shares with this one (the same start,
// the same characters before them) are kept while the control keeps its font and the first of
// them is asked again and found the same (a scrolled line moves it); after a change inside the
// line, the characters behind it that were there before keep their points moved by the amount
// the first of them moved, once the last of them is found moved by the same (a tab among them
// asks them all). Every other point is asked. The characters made before stay known as far as
// their text and both their points are the same.
void EditReader::line_points(LineMemory& memory, const WCHAR* text, long skip, long count, HFONT font) {
  static_assert(KNOWN_POINT_UNASKED == 0);
  KnownPoint* points = memory.points;
  auto ask_point = [&](long k) {
    KnownPoint& p = points[k];
    if (p.state == KNOWN_POINT_UNASKED)
      p.state = screen_point(line_start + static_cast<DWORD>(k), &p.at) ? KNOWN_POINT_AT : KNOWN_POINT_NONE;
    return p;
  };
  bool same_line = memory.count > 0 && memory.start == line_start && memory.first == skip && memory.font == font;
  long old_count = same_line ? memory.count : 0;
  long shorter = count < old_count ? count : old_count;
  long prefix = common_prefix(memory.text, text, shorter);
  // Positions up to the prefix's end that were characters both times.
  long last_same = prefix < shorter - 1 ? prefix : shorter - 1;
  // The characters behind the change, from the end: new position j was old position j - moved.
  long suffix = 0;
  while (suffix < shorter - prefix && memory.text[old_count - 1 - suffix] == text[count - 1 - suffix]) ++suffix;
  long first = count - suffix > skip ? count - suffix : skip;
  long last = count - 1;
  long moved = count - old_count;
  // Their points known before, set aside: the new line's points take their places.
  KnownPoint* behind = nullptr;
  if (same_line && last_same >= skip && last - first >= 2 && without_tabs(text, first, count) &&
      points[first - moved].state == KNOWN_POINT_AT && points[last - moved].state == KNOWN_POINT_AT) {
    size_t bytes = static_cast<size_t>(last - first + 1) * sizeof(KnownPoint);
    behind = static_cast<KnownPoint*>(qvl_new(static_cast<unsigned>(bytes)));
    if (behind != nullptr) memcpy(behind, points + first - moved, bytes);
  }
  KnownPoint first_before = points[skip];
  points[skip].state = KNOWN_POINT_UNASKED;
  bool prefix_holds = same_line && last_same >= skip && first_before.state != KNOWN_POINT_UNASKED &&
                      same_point(ask_point(skip), first_before);
  // The prefix's points stay; every point after them starts unasked.
  long kept_end = prefix_holds ? last_same + 1 : skip + 1;
  memset(points + kept_end, 0, static_cast<size_t>(count + 1 - kept_end) * sizeof(KnownPoint));
  if (prefix_holds && behind != nullptr && ask_point(first).state == KNOWN_POINT_AT &&
      ask_point(last).state == KNOWN_POINT_AT) {
    long dx = points[first].at.x - behind[0].at.x;
    long dy = points[first].at.y - behind[0].at.y;
    bool shifted = points[last].at.x - behind[last - first].at.x == dx &&
                   points[last].at.y - behind[last - first].at.y == dy;
    for (long j = first + 1; shifted && j < last; ++j) {
      const KnownPoint& was = behind[j - first];
      if (was.state != KNOWN_POINT_AT) continue;
      points[j].state = KNOWN_POINT_AT;
      points[j].at = POINT{was.at.x + dx, was.at.y + dy};
    }
  }
  qvl_delete(behind);
  for (long k = prefix_holds ? kept_end : skip; k <= count; ++k) ask_point(k);
  memcpy(memory.text + prefix, text + prefix, static_cast<size_t>(count - prefix) * sizeof(WCHAR));
  // A character before the prefix's last point has its text and both its points as before.
  long made = prefix_holds ? (memory.made < last_same ? memory.made : last_same) : skip;
  memory.start = line_start;
  memory.count = count;
  memory.font = font;
  memory.first = skip;
  memory.made = made;
}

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
  LineMemory* memory = known_line.begin(count);
  if (memory == nullptr) return nullptr;
  MSTRING* line = model_known_line(*memory, text, skip, count);
  KnownLine::done(memory);
  return line;
}

// The line's points and characters in the memory, and the model's text of them: every
// character is the model's with its own code and rectangle; the text takes the model's font
// and size and, as its place, the union of the rectangles that are not empty.
MSTRING* EditReader::model_known_line(LineMemory& memory, const WCHAR* text, long skip, long count) {
  LineLook look = line_look(window, text[count - 1], &line_height, &font_name);
  RECT client = {};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  line_points(memory, text, skip, count, look.font);
  if (memory.points[skip].state != KNOWN_POINT_AT) return nullptr;
  POINT at = memory.points[skip].at;
  if (line_height == 0 && at.y < client.bottom) {
    long lines = static_cast<long>(ask(EM_GETLINECOUNT));
    long other = line_index + 1 < lines ? line_index + 1 : line_index - 1;
    POINT there = {};
    if (other >= 0 && screen_point(static_cast<DWORD>(ask(EM_LINEINDEX, other)), &there))
      line_height = there.y > at.y ? there.y - at.y : at.y - there.y;
  }
  if (line_height == 0) line_height = FALLBACK_LINE_HEIGHT;
  long stand_in = look.last_width != 0 ? look.last_width : line_height * 3 / 4;
  make_line_characters(memory, skip, count, look.model, line_height, stand_in);
  model_one_row = memory.row_break >= count;
  auto* line = new MSTRING(0);
  if (line == nullptr || !line->set_characters(memory.chars + skip, static_cast<int>(count - skip))) {
    delete line;
    return nullptr;
  }
  line->font = look.model.font;
  line->pointsize = look.model.pointsize;
  copy_loc(&line->loc, &memory.unions[count - 1]);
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
      if (model_one_row) info->text_runs->mark_one_row(text);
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
