// The edit reader: its making (the factory entries and the copy), the edit messages it asks
// with, and its moves: by line, to the top and the bottom, to a point and to a caret.
#include "edit_reader.h"

#include "area.h"
#include "focus_announcement.h"
#include "focus_info.h"
#include "qvl_mem.h"
#include "reader_situation.h"
#include "situation.h"
#include "text_runs.h"

namespace {

constexpr DWORD SEND_REQUEST = 4;  // a message whose answers come back in its buffers
constexpr int EDIT_STATE = static_cast<int>(AREA_STATE::edit);
constexpr BYTE COMPOSING_EDIT = 7;
constexpr DWORD REAL_WINDOW = 0;  // the detection kind of an area made from a window

enum NAVIGATION_CODE : DWORD {
  NEXT_LINE = 2,
  PREVIOUS_LINE = 3,
  TOP = 10,
  BOTTOM = 11,
  LAST_CODE = 32,
};
constexpr int MOVED_TO_NEXT = 2;
constexpr int MOVED_TO_PREVIOUS = 1;
constexpr int MOVE_WITHIN_LINE = 9;

bool moves_within_line(DWORD code) { return (code >= 4 && code <= 9) || code == 25 || code == 26; }

EditReader* edit_reader_of(Focus* focus) {
  return focus != nullptr && focus->CompareType() == EDIT_READER_COMPARE_TYPE
             ? dynamic_cast<EditReader*>(focus->get_virtualfocus())
             : nullptr;
}

// The conditions both factory entries share: an area from a real window with an owner.
DWORD readable_owner(Area* area) {
  if (area == nullptr || area->detector != REAL_WINDOW || area->window == nullptr) return 0;
  return window_owner_id(area->window);
}

}  // namespace

DWORD window_owner_id(HWND window) {
  DWORD process = 0;
  if (window != nullptr) GetWindowThreadProcessId(window, &process);
  return process;
}

EditReader::~EditReader() = default;

void* EditReader::operator new(size_t size) noexcept { return qvl_new(static_cast<unsigned>(size)); }
void EditReader::operator delete(void* block) noexcept { qvl_delete(block); }

EditReader::EditReader(DWORD start, DWORD end, Area* area_, DWORD flags, DWORD owner, EditReader* previous,
                       LIST3* list)
    : ControlReader(CONTROL_READER_METHOD, EDIT_READER_KIND, area_, flags,
                    (flags & VC_MADE_AT_INSTALL) == 0 ? previous : nullptr, list) {
  if ((flags & VC_MADE_AT_INSTALL) == 0) mode |= VF_TO_REGISTRY;
  bool composing = (state & FOCUS_STATUS_COMPOSITION) != 0 && area_ != nullptr &&
                   area_->states[EDIT_STATE] == COMPOSING_EDIT;
  if ((flags & VC_MADE_AT_INSTALL) != 0 && composing) {
    start += composition_caret;
    end += composition_caret;
  }
  caret = start;
  if (previous != nullptr) {
    if (start == previous->selection_start) caret = end;
    previous_start = previous->selection_start;
    previous_end = previous->selection_end;
    line_height = previous->line_height;
    line_start = previous->line_start;
    line_length = previous->line_length;
    line_index = previous->line_index;
    range_start = previous->range_start;
    range_end = previous->range_end;
    previous_selection_kind = previous->selection_state;
    if (previous->window == window) known_line.share(previous->known_line);
  } else {
    previous_start = start;
    previous_end = end;
  }
  owner_id = owner;
  selection_start = start;
  selection_end = end;
  empty_loc(&loc);
  selection_state = 2;
}

ControlReader* EditReader::create(Area* area, Situation* situation, ControlReader* previous) {
  DWORD owner = readable_owner(area);
  if (owner == 0 || situation == nullptr || area->window != situation->focus_window) return nullptr;
  DWORD start = 0, end = 0;
  // Without the control's selection the reader would read a line the caret is not on: the
  // area is read from the screen instead until a later situation asks again.
  if (!send_control_request(area->window, EM_GETSEL, &start, sizeof start, &end, sizeof end, SEND_REQUEST,
                            nullptr))
    return nullptr;
  return new EditReader(start, end, area, VC_MADE_AT_INSTALL, owner, edit_reader_of(previous), &situation->foci);
}

ControlReader* EditReader::attach(Area* area, DWORD flags, LIST3* list) {
  DWORD owner = readable_owner(area);
  if (owner == 0) return nullptr;
  return new EditReader(0, 0, area, flags, owner, nullptr, list);
}

ControlReader* EditReader::create_copy(Area* new_area, DWORD flags, LIST3* list) {
  return new EditReader(caret, selection_end, new_area, flags, owner_id, this, list);
}

int EditReader::Compare(Focus* other) {
  EditReader* reader = edit_reader_of(other);
  return reader != nullptr && reader->window == window && reader->selection_start == selection_start &&
                 reader->selection_end == selection_end
             ? 1
             : 0;
}

// ---- The edit messages ----

LRESULT EditReader::ask(UINT message, WPARAM wparam, LPARAM lparam) const {
  return SendMessageW(window, message, wparam, lparam);
}

bool EditReader::read_selection(DWORD* start, DWORD* end) const {
  return send_control_request(window, EM_GETSEL, start, sizeof *start, end, sizeof *end, SEND_REQUEST, nullptr);
}

long EditReader::read_line(long line, WCHAR* buffer, long length) const {
  if (length <= 0 || length > 0xFFFF) return -1;
  buffer[0] = static_cast<WCHAR>(length);
  DWORD count = 0;
  auto wparam = reinterpret_cast<void*>(static_cast<uintptr_t>(line));
  if (!send_control_request(window, EM_GETLINE, wparam, 0, buffer,
                            static_cast<DWORD>((length + 1) * sizeof(WCHAR)), SEND_REQUEST, &count))
    return -1;
  // Never past the buffer asked with, whatever the control answers.
  long read = static_cast<long>(count) < length ? static_cast<long>(count) : length;
  buffer[read] = 0;
  return read;
}

bool EditReader::screen_point(DWORD position, POINT* point) const {
  LRESULT answer = ask(EM_POSFROMCHAR, position);
  if (answer == -1) return false;
  point->x = static_cast<short>(LOWORD(answer));
  point->y = static_cast<short>(HIWORD(answer));
  ClientToScreen(window, point);
  return true;
}

// ---- Moves ----

void EditReader::place_at(DWORD position) {
  caret = selection_start = selection_end = position;
  selection_state = 2;
}

int EditReader::navigate(ReaderSituation* rs, DWORD code) {
  if (moves_within_line(code)) {
    set_label_mode(1);
    return MOVE_WITHIN_LINE;
  }
  if (code != NEXT_LINE && code != PREVIOUS_LINE && code != TOP && code != BOTTOM) return 0;
  if (rs != nullptr) rs->movement_unit = UNIT_LINE;
  long lines = static_cast<long>(ask(EM_GETLINECOUNT));
  if (code == NEXT_LINE || code == PREVIOUS_LINE) {
    bool next = code == NEXT_LINE;
    if (next ? (lines <= 1 || line_index >= lines - 1) : line_index <= 0) return 0;
    long target = line_index + (next ? 1 : -1);
    DWORD start = static_cast<DWORD>(ask(EM_LINEINDEX, target));
    if (range_limited()) {
      if (next && range_end <= start) return 0;
      if (!next && range_start >= start + static_cast<DWORD>(ask(EM_LINELENGTH, start))) return 0;
    }
    line_index = target;
    place_at(start);
    char_index = 0;
    set_label_mode(1);
    return next ? MOVED_TO_NEXT : MOVED_TO_PREVIOUS;
  }
  set_label_mode(1);
  if (code == TOP) {
    char_index = 0;
    place_at(range_limited() ? range_start : static_cast<DWORD>(ask(EM_LINEINDEX, 0)));
  } else if (range_limited() && range_end > 0) {
    DWORD last = range_end - 1;
    place_at(last);
    char_index = static_cast<long>(last - ask(EM_LINEINDEX, ask(EM_LINEFROMCHAR, last)));
  } else {
    char_index = 0;
    place_at(static_cast<DWORD>(ask(EM_LINEINDEX, lines > 0 ? lines - 1 : 0)));
  }
  line_index = static_cast<long>(ask(EM_LINEFROMCHAR, caret));
  return code == TOP ? MOVED_TO_PREVIOUS : MOVED_TO_NEXT;
}

void EditReader::set_char_position(TextRuns* runs, long index) {
  char_index = index;
  if (runs != nullptr) runs->set_cursor(index);
  place_at(model_first + static_cast<DWORD>(index));
}

int EditReader::place_caret(FocusInfo*, DWORD flag, long index) {
  if (flag != 0) return 0;
  if ((state & VF_STATUS_CARRIED) != 0) return 9;
  if (GetAsyncKeyState(VK_SHIFT) < 0) return 0;
  DWORD position = line_start + static_cast<DWORD>(index);
  ask(EM_SETSEL, position, position);
  return 3;
}

int EditReader::move_to_point(ReaderSituation*, POINT point) {
  ScreenToClient(window, &point);
  LRESULT answer = ask(EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y));
  long line = HIWORD(answer);
  DWORD start = static_cast<DWORD>(ask(EM_LINEINDEX, line));
  // The answer's low word holds only the low 16 bits of the position.
  DWORD position = start + ((LOWORD(answer) - start) & 0xFFFF);
  line_index = line;
  line_start = start;
  place_at(position);
  return 1;
}

void EditReader::update_scroll() {
  scroll_offset = line_height * static_cast<long>(ask(EM_GETFIRSTVISIBLELINE));
  if (area != nullptr) area->extra_pos(scroll_offset, 0);
}

int EditReader::scroll_into_view() {
  if (ask(EM_GETLINECOUNT) <= 1) return 0;
  long first = static_cast<long>(ask(EM_GETFIRSTVISIBLELINE));
  scroll_offset = line_height * first;
  if (area != nullptr) area->extra_pos(scroll_offset, 0);
  RECT format = {};
  send_control_request(window, EM_GETRECT, nullptr, 0, &format, sizeof format, SEND_REQUEST, nullptr);
  long visible = line_height > 0 ? (format.bottom - format.top) / line_height : 1;
  long last = first + visible - 1;
  if (last - first >= 5) {
    long margin = (last - first + 3) / 5;
    first += margin;
    last -= margin;
  }
  DWORD from = static_cast<DWORD>(ask(EM_LINEINDEX, first));
  LRESULT after = ask(EM_LINEINDEX, last + 1);
  bool shown = selection_start >= from && (after == -1 || selection_start <= static_cast<DWORD>(after) - 1);
  if (shown) return 0;
  ask(EM_LINESCROLL, 0, selection_start < from ? line_index - first : line_index - last);
  update_scroll();
  return 1;
}

int EditReader::sync_with_caret() {
  if (!read_selection(&range_start, &range_end) || range_start == range_end) return 0;
  char_index = 0;
  creation |= VC_RANGE;
  place_at(range_start);
  return 1;
}

void EditReader::go_to(Area*, long offset, int move_caret, int no_offset) {
  set_label_mode(1);
  DWORD position = static_cast<DWORD>(ask(EM_LINEINDEX, line_index)) + (no_offset ? 0 : static_cast<DWORD>(offset));
  if (!move_caret) {
    char_index = offset;
    place_at(position);
    return;
  }
  ask(EM_SETSEL, position, position);
  ask(EM_SCROLLCARET);
}

void EditReader::take_line_of(ControlReader* reached) {
  EditReader* copy = edit_reader_of(reached);
  if (copy != nullptr && copy->window == window) line_index = copy->line_index;
}

int EditReader::compare_position(VirtualFocus* other) {
  EditReader* reader = edit_reader_of(other);
  if (reader == nullptr || reader->window != window) return 2;
  if (reader->caret == caret) return 0;
  return caret < reader->caret ? 3 : 4;
}

int EditReader::read_caret(FocusInfo*) {
  DWORD start = 0, end = 0;
  if (!read_selection(&start, &end)) return 0;
  line_index = static_cast<long>(ask(EM_LINEFROMCHAR, start));
  char_index = static_cast<long>(start - ask(EM_LINEINDEX, line_index));
  place_at(start);
  return 1;
}
