// The control reader base: the reader's fields, its input state read at creation, its model
// root under the reader's area, and the areas it makes.
#include "control_reader.h"

#include <new>
#include <string.h>

#include "area.h"
#include "continuous_reading.h"
#include "qvl_mem.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "focus_announcement.h"
#include "focus_info.h"
#include "heap_strings.h"
#include "labels.h"
#include "reader_dispatch.h"
#include "reader_situation.h"
#include "reader_settings.h"
#include "situation.h"
#include "text_runs.h"

namespace {

bool agent_request(HWND window, UINT message, void* wparam_data, DWORD wparam_size, void* lparam_data,
                   DWORD lparam_size, DWORD kind, DWORD* result) {
  DWORD answer = 0;
  auto word = [](const void* p) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(p)); };
  DWORD done = local_send_request(word(&answer), word(window), word(window), message, word(wparam_data),
                                  word(lparam_data), wparam_size, lparam_size, kind, 0);
  if (result != nullptr) *result = answer;
  return done != 0;
}

CONTROL_REQUEST_SENDER request_sender = agent_request;

constexpr DWORD FIRST_COMPOSITION_ROOM = 16;
constexpr int COMPOSITION_TRIES = 4;
constexpr DWORD REQUEST_COMPOSITION = 13;
constexpr DWORD REQUEST_INPUT_MODE = 14;
constexpr int IME_MODE_STATE = static_cast<int>(AREA_STATE::ime_mode);

constexpr DWORD ROOT_FLAGS = 0x2000030;
constexpr DWORD ROOT_FLAGS2 = 0x30000;
constexpr DWORD READER_MADE = 3;  // the areas' detection kind: made by a control reader
constexpr DWORD READER_ROOT = 4;

bool reads_input_state(DWORD kind) { return kind == 0 || kind == 1 || kind == 3; }

long text_length(const WCHAR* text) { return text == nullptr ? 0 : static_cast<long>(wcslen(text)); }

}  // namespace

void set_control_request_sender(CONTROL_REQUEST_SENDER sender) {
  request_sender = sender != nullptr ? sender : agent_request;
}

bool send_control_request(HWND window, UINT message, void* wparam_data, DWORD wparam_size, void* lparam_data,
                          DWORD lparam_size, DWORD kind, DWORD* result) {
  return request_sender(window, message, wparam_data, wparam_size, lparam_data, lparam_size, kind, result);
}

// Asked with a growing buffer while the answer says it needs more room; a control that keeps
// asking for more than the limit leaves the reader without the composition.
int read_composition_text(HWND window, WCHAR** text, DWORD* caret, DWORD* delta_start) {
  *text = nullptr;
  DWORD room = FIRST_COMPOSITION_ROOM;
  for (int attempt = 0; attempt < COMPOSITION_TRIES; ++attempt) {
    WCHAR* buffer = nullptr;
    NewString(&buffer, static_cast<int>(room));
    if (buffer == nullptr) return 1;
    DWORD positions[2] = {};
    DWORD answer = 0;
    bool done = send_control_request(window, 0, positions, sizeof positions, buffer, room * sizeof(WCHAR),
                                     REQUEST_COMPOSITION, &answer);
    if (done && answer == 1) {
      buffer[room - 1] = 0;
      *text = buffer;
      *caret = positions[0];
      *delta_start = positions[1];
      return 0;
    }
    DeleteString(&buffer);
    if (!done || static_cast<LONG>(answer) <= 1) return 1;
    DWORD needed = answer + 8;
    if (needed > COMPOSITION_LIMIT || needed <= room) return 1;
    room = needed;
  }
  return 1;
}

ControlReader::ControlReader(DWORD method_, DWORD kind, Area* area_, DWORD flags, ControlReader* previous,
                             LIST3* list)
    : VirtualFocus(method_, area_, flags, list, previous), reader_kind(kind) {
  window = area_ != nullptr ? area_->window : nullptr;
  object_area = area_;
  if (previous != nullptr) {
    previous_selection_kind = previous->previous_selection_kind;
    if ((previous->label_state & LABELLED_HERE) != 0) label_state = LABELLED_BEFORE;
  } else {
    set_label_mode(0);
  }
  if ((flags & VC_MADE_AT_INSTALL) != 0 && reads_input_state(kind)) read_input_state();
}

// The input mode (cached by the area), then the composition while a mode is on.
void ControlReader::read_input_state() {
  BYTE cached = area != nullptr ? area->states[IME_MODE_STATE] : 0;
  if (cached != 0) {
    input_mode = cached;
  } else {
    DWORD mode = 0;
    if (!send_control_request(window, 0, nullptr, 0, nullptr, 0, REQUEST_INPUT_MODE, &mode)) return;
    input_mode = mode;
    if (area != nullptr) area->states[IME_MODE_STATE] = static_cast<BYTE>(mode);
  }
  if (input_mode == 0) return;
  DWORD caret = 0, delta_start = 0;
  if (read_composition_text(window, &composition_text, &caret, &delta_start) != 0) return;
  composition_caret = caret;
  composition_delta = caret - delta_start;
  state |= FOCUS_STATUS_COMPOSITION;
}

ControlReader::~ControlReader() { release_model(); }

void ControlReader::release_model() {
  discard_model();
  object_area = nullptr;
  while (snapshots.first != nullptr) delete snapshots.first;  // the reading's position entries
  DeleteString(&composition_text);
}

void ControlReader::SetupLocation(FocusInfo* info) {
  if (area == nullptr || info == nullptr || info->focus == nullptr) return;
  if (loc_equal_loc(&loc, &area->loc)) copy_loc(&loc, &info->focus->loc);
}

void ControlReader::FindPhysicalFocus(ReaderSituation* rs) {
  if (rs == nullptr || rs->situation == nullptr) return;
  rs->second_info.focus = rs->situation->find_a_focus(2, nullptr, area);
}

int ControlReader::follow_focus(FocusInfo* info, DWORD) {
  if (info == nullptr || control_reader_of(info->focus) == nullptr) return 0;
  return read_caret(info);
}

VirtualFocus* ControlReader::copy_for_situation(Area* new_area, LIST3* list, ReaderSituation* to,
                                                ReaderSituation*, int carries_reading) {
  ControlReader* copy = create_copy(new_area, creation, list);
  if (copy == nullptr) return nullptr;
  bool keeps_range = to != nullptr && to->situation != nullptr && (to->situation->flags & 0x10) != 0;
  if (!keeps_range) copy->creation &= ~VC_RANGE;
  // The copy that carries a reading into a new situation takes the marks of the lines queued,
  // each with a copy of its place made for the new situation's area (the old areas go with the
  // old situation), so that a leave still finds the line being spoken.
  if (carries_reading != 0)
    for (auto* mark = static_cast<ReadingMark*>(snapshots.first); mark != nullptr; mark = mark->next_mark()) {
      VirtualFocus* place = mark->cursor->copy_for_situation(new_area, nullptr, to, nullptr, 0);
      if (place != nullptr) new (std::nothrow) ReadingMark(place, mark->index_mark, &copy->snapshots);
    }
  return copy;
}

// ---- The model ----

// The model leaves the screen's tree. A reader situation whose chain or focus info still lies
// in it (the previous one, made for the same detection and compared with the current one)
// keeps it until it goes; otherwise it is deleted.
void ControlReader::discard_model() {
  if (model_root == nullptr) return;
  model_root->sort_disconnect();
  model_root->disconnect();
  if (keep_model_for_holder(model_root))
    model_root = nullptr;
  else
    delete_Area(&model_root);
  object_area = nullptr;
}

void ControlReader::ReportAreas() {
  font_name = nullptr;
  discard_model();
  if (area == nullptr) return;
  model_root = new_Area(area);
  if (model_root == nullptr) return;
  model_root->SetType(CONTAINER);
  model_root->filter = area->filter;
  model_root->flags |= ROOT_FLAGS;
  model_root->flags2 |= ROOT_FLAGS2;
  model_root->detector = READER_ROOT;
  copy_loc(&model_root->loc, &area->loc);
  attach_root();
  build_model();
  if ((model_root->flags2 & MODEL_NOTHING_TO_READ) != 0) {
    model_root->sort_disconnect();
    model_root->disconnect();
    delete_Area(&model_root);
    object_area = nullptr;
    ReaderSituation* rs = current_situation;
    if (rs != nullptr && rs->situation != nullptr) {
      Focus* found = rs->situation->find_a_focus(2, &rs->situation->focus_window_loc, rs->current_info.window_area);
      if (found != nullptr) rs->current_info.focus = found;
    }
    return;
  }
  if ((creation & VC_UNLABELLED) == 0 && (model_root->flags2 & MODEL_NOT_LABELLED) == 0) label_model();
}

// Below the reader area's last child as its first child in orders 0 and 1; an area without
// children takes the root itself.
void ControlReader::attach_root() {
  Area* holder = static_cast<Area*>(area->last_child);
  if (holder == nullptr) holder = area;
  model_root->add_to_tail(holder);
  for (int k = 0; k < 2; ++k) {
    holder->links[k].first_child = model_root;
    model_root->links[k].line_start = model_root;
    model_root->links[k].link_flags |= 1;
    loc_box(&model_root->links[k].bounds, &model_root->loc);
  }
}

void ControlReader::label_model() {
  if (label_store.word != 0)
    label_scan_dom = label_store.rules;
  else if (reader_settings != nullptr && reader_kind < READER_KINDS)
    label_scan_dom = &reader_settings->label_scan[reader_kind][0][0];
  else
    label_scan_dom = nullptr;
  Area* from = static_cast<Area*>(area->last_child);
  if (from != nullptr) from->label_dom_areas(area->first_child_area());
  label_state |= LABELLED_HERE;
}

Area* ControlReader::create_area(AREA_TYPE type, const RECT* rectangle) {
  if (area == nullptr) return nullptr;
  Area* made = new_Area(area);
  if (made == nullptr) return nullptr;
  made->SetType(type);
  Detect_Atlas* map = area->filter != nullptr ? area->filter->map : nullptr;
  made->filter = map != nullptr ? map->get_default_filter(type) : area->filter;
  made->detector = READER_MADE;
  if (rectangle != nullptr) copy_loc(&made->loc, rectangle);
  return made;
}

Area* ControlReader::create_area(AREA_TYPE type, const location* where) {
  Area* made = create_area(type, static_cast<const RECT*>(nullptr));
  if (made != nullptr && where != nullptr) copy_loc(&made->loc, where);
  return made;
}

// ---- The composition record ----

int ControlReader::composition_state(COMPOSITION_RECORD* out, Focus* previous) {
  *out = {};
  long length = text_length(composition_text);
  if (length == 0 || length < static_cast<long>(composition_caret)) return 0;
  out->changes = COMPOSITION_TEXT_CHANGED | COMPOSITION_CARET_CHANGED;
  out->before = composition_caret;
  out->after = static_cast<DWORD>(length) - composition_caret;
  out->text = static_cast<WCHAR*>(qvl_new(static_cast<unsigned>((length + 1) * sizeof(WCHAR))));
  if (out->text != nullptr) memcpy(out->text, composition_text, (length + 1) * sizeof(WCHAR));
  out->mode = input_mode;
  out->delta = composition_delta;
  ControlReader* before = control_reader_of(previous);
  if (before != nullptr && (before->state & FOCUS_STATUS_COMPOSITION) != 0) {
    if (before->composition_text != nullptr && wcscmp(before->composition_text, composition_text) == 0)
      out->changes &= ~COMPOSITION_TEXT_CHANGED;
    if (before->composition_caret == composition_caret) out->changes &= ~COMPOSITION_CARET_CHANGED;
  }
  return 1;
}

int reader_composition_state(Focus* focus, Focus* previous, DWORD* words, WCHAR** text) {
  ControlReader* reader = control_reader_of(focus);
  COMPOSITION_RECORD record;
  if (reader == nullptr || reader->composition_state(&record, previous) == 0) return 0;
  words[COMPOSITION_CHANGES] = record.changes;
  words[COMPOSITION_BEFORE] = record.before;
  words[COMPOSITION_AFTER] = record.after;
  words[COMPOSITION_MODE] = record.mode;
  words[COMPOSITION_FLAG] = 0;
  words[COMPOSITION_DELTA] = record.delta;
  *text = record.text;
  return 1;
}

// Other reader-made foci share the compare types: only a control reader's own class counts.
ControlReader* control_reader_of(Focus* focus) {
  if (focus == nullptr || focus->CompareType() < READER_FOCUS_TYPES) return nullptr;
  return dynamic_cast<ControlReader*>(focus->get_virtualfocus());
}

// ---- Areas in the link orders ----

void append_child_area(Area* child, Area* parent, DWORD flags) {
  Area* previous = static_cast<Area*>(parent->last_child);
  child->add_to_tail(parent);
  RECT box;
  loc_box(&box, &child->loc);
  for (int k = 0; k < 3; ++k) child->links[k].bounds = box;
  if (previous == nullptr)
    for (int k = 0; k < 3; ++k) parent->links[k].first_child = child;
  if (previous != nullptr && (flags & 1) == 0 && is_text_level(child)) {
    for (int k = 0; k < 2; ++k) child->links[k].line_start = previous->links[k].line_start;
    child->links[2].line_start = previous->links[0].line_start;
    previous->links[0].next = child;
    child->links[0].prev = previous;
    previous->links[1].next = previous->links[2].next = nullptr;
    return;
  }
  for (int k = 0; k < 3; ++k) {
    child->links[k].link_flags |= 1;
    child->links[k].line_start = child;
  }
}

// ---- Font names ----

namespace {

struct InternedName {
  WCHAR* name;
  InternedName* next;
};
InternedName* interned_names = nullptr;

}  // namespace

const WCHAR* intern_font_name(const WCHAR* name) {
  if (name == nullptr) return nullptr;
  for (InternedName* entry = interned_names; entry != nullptr; entry = entry->next)
    if (wcscmp(entry->name, name) == 0) return entry->name;
  auto* entry = new (std::nothrow) InternedName{nullptr, interned_names};
  if (entry == nullptr) return nullptr;
  NewString(&entry->name, name);
  if (entry->name == nullptr) {
    delete entry;
    return nullptr;
  }
  interned_names = entry;
  return entry->name;
}
