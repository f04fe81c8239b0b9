// Copies of window records: a kept window takes over its record of the previous situation
// (with the records under it), and the shape detector gets copies of the separate windows.
#include "applications.h"
#include "heap_strings.h"
#include "situation.h"
#include "window_tree.h"
#include "wininfo.h"

namespace {

void copy_detection_fields(WININFO* to, const WININFO* from) {
  copy_loc(&to->loc, &from->loc);
  copy_loc(&to->visible_loc, &from->visible_loc);
  to->visibility = from->visibility;
  WCHAR* label = to->values.label;
  to->values = from->values;
  to->values.label = label;
  NewString_CopyNULL(&to->values.label, from->values.label);
  to->map = from->map;
  if (to->process == nullptr && from->process != nullptr) {
    hold_process_entry(from->process);
    to->process = from->process;
  }
}

}  // namespace

void copy_window_fields(WININFO* to, const WININFO* from) {
  to->window_flags = from->window_flags;
  to->client_origin = from->client_origin;
  to->dialog_units[0] = from->dialog_units[0];
  to->dialog_units[1] = from->dialog_units[1];
  for (HRGN* region : {&to->window_region, &to->covered_region, &to->client_region})
    if (*region != nullptr) DeleteObject(*region), *region = nullptr;
  to->window_region = copy_region(from->window_region);
  to->covered_region = copy_region(from->covered_region);
  to->client_region = copy_region(from->client_region);
  to->window_rect = from->window_rect;
  to->window = from->window;
  to->owner = from->owner;
  if (to->application == nullptr) to->application = use_process_entry(from->application);
  to->process_id = from->process_id;
  to->style = from->style;
  to->ex_style = from->ex_style;
  to->control_id = from->control_id;
  to->default_type = from->default_type;
  NewString_CopyNULL(&to->class_name, from->class_name);
  NewString_CopyNULL(&to->window_text, from->window_text);
  to->password_char = from->password_char;
  to->window_kind = from->window_kind;
  to->relation = from->relation;
}

WININFO* copy_window_record(WININFO* parent, const WININFO* source) {
  auto* copy = new WININFO(parent, source->map_count);
  if (copy == nullptr) return nullptr;
  copy_window_fields(copy, source);
  copy->rule = source->rule;
  copy->rule_in_use = source->rule_in_use;
  copy->rules_by_map = new (std::nothrow) DetRule*[source->map_count]();
  if (copy->rules_by_map != nullptr && source->rules_by_map != nullptr)
    for (DWORD i = 0; i < source->map_count; ++i) copy->rules_by_map[i] = source->rules_by_map[i];
  copy->source_record = const_cast<WININFO*>(source);
  return copy;
}

namespace {

// The kept subtree: every record below `from` copied under `to`, in order.
void copy_kept_children(WININFO* to, const WININFO* from) {
  for (WININFO* child = from->first_child_window(); child != nullptr; child = child->next_window()) {
    auto* copy = new WININFO(to, child->map_count);
    if (copy == nullptr) return;
    copy->rules_by_map = new (std::nothrow) DetRule*[child->map_count]();
    copy_window_fields(copy, child);
    copy_detection_fields(copy, child);
    copy_loc(&copy->visible_part, &child->visible_part);
    copy_kept_children(copy, child);
  }
}

void mark_kept(WININFO* record, Situation* situation) {
  record->window_flags &= ~(WIN_FOREGROUND | WIN_FOCUS | WIN_SECOND_FOREGROUND |
                            WIN_RULES_MATCHED | WIN_SINGLE_SPACE);
  record->window_flags |= WIN_KEPT;
  note_hook_windows(record, situation);
  for (WININFO* child = record->first_child_window(); child != nullptr; child = child->next_window())
    mark_kept(child, situation);
}

// A record kept takes its whole subtree along: none of it may lack a state that its control
// did not answer for.
bool has_unanswered_state(const WININFO* record) {
  if (record->window_flags & WIN_STATE_UNANSWERED) return true;
  for (const WININFO* child = record->first_child_window(); child != nullptr; child = child->next_window())
    if (has_unanswered_state(child)) return true;
  return false;
}

bool unknown_entry(const ApplicProcess* entry) {
  return entry != nullptr && (entry->flags & PROCESS_ENTRY_UNKNOWN) != 0;
}

}  // namespace

int can_keep_previous(const WININFO* record, const WININFO* previous, const Situation* situation) {
  if (situation->flags != SITUATION_DETECTION || previous == nullptr || situation->damaged == nullptr)
    return 0;
  const DWORD compared_style = ~0x40000000u;
  if (previous->window != record->window ||
      ((previous->style ^ record->style) & compared_style) != 0 ||
      previous->ex_style != record->ex_style)
    return 0;
  if (unknown_entry(previous->process) || unknown_entry(previous->application)) return 0;
  if (has_unanswered_state(previous)) return 0;
  if (!EqualRect(&previous->window_rect, &record->window_rect)) return 0;
  HRGN meet = CreateRectRgn(0, 0, 0, 0);
  if (meet == nullptr) return 0;
  int damaged = CombineRgn(meet, situation->damaged, record->window_region, RGN_AND);
  DeleteObject(meet);
  if (damaged != NULLREGION) return 0;
  if (previous->window_region == nullptr || !EqualRgn(previous->window_region, record->window_region))
    return 0;
  return (previous->window_flags & WIN_FOCUS) == (record->window_flags & WIN_FOCUS);
}

void keep_previous(WININFO* record, const WININFO* previous, Situation* situation) {
  copy_window_fields(record, previous);
  copy_detection_fields(record, previous);
  copy_loc(&record->visible_part, &previous->visible_part);
  copy_kept_children(record, previous);
  mark_kept(record, situation);
}

void make_shape_windows(WININFO* tree, WININFO* under) {
  for (WININFO* record = tree; record != nullptr; record = record->next_window()) {
    if ((record->window_flags & WIN_SEPARATE) != 0) {
      WININFO* copy = copy_window_record(under, record);
      if (copy != nullptr) {
        copy_loc(&copy->loc, &record->visible_part);
        record->shape_window = copy;
      }
    }
    make_shape_windows(record->first_child_window(), under);
  }
}
