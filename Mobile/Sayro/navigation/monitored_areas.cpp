// Monitored areas: areas whose changes run their monitor operation. Before an operation the
// areas of the current situation are matched with those of the previous one; the change bits
// say whether an area is new (0), present but changed (1) or unchanged (3).
#include <windows.h>

#include "area.h"
#include "key_modes.h"
#include "navigation.h"
#include "operations_engine.h"
#include "reader_links.h"
#include "reader_settings.h"
#include "reader_situation.h"
#include "reader_state.h"
#include "settings_schema.h"
#include "situation.h"
#include "utterance.h"

namespace {

constexpr DWORD CHANGE_PRESENT = 0x1;
constexpr DWORD CHANGE_SAME_MARKER = 0x2;

Area* marked = nullptr;
DWORD marked_bits = 0;

Area* first_action_area(const ReaderSituation* rs) {
  return rs != nullptr && rs->situation != nullptr ? rs->situation->action_areas : nullptr;
}

template <class Visit>
void for_each_monitored(const ReaderSituation* rs, Visit visit) {
  for (Area* a = first_action_area(rs); a != nullptr; a = a->next_action_area)
    if ((a->flags2 & AREA_MONITORED) != 0) visit(a);
}

bool same_place(const Area* a, const Area* b) {
  return EqualRect(&a->loc.rectangle, &b->loc.rectangle) != FALSE;
}

bool is_counterpart(const Area* now, const Area* before) {
  return (before->flags2 & AREA_CHANGE_BITS) == 0 && before->type == now->type &&
         before->monitor_action == now->monitor_action && same_place(now, before) &&
         before->application == now->application;
}

Area* counterpart_of(Area* now, const ReaderSituation* previous) {
  Area* found = nullptr;
  for_each_monitored(previous, [&](Area* before) {
    if (found == nullptr && before != now && is_counterpart(now, before)) found = before;
  });
  return found;
}

bool monitor_markers_on() {
  const OutputSettings* output =
      reader_settings != nullptr ? current_output_settings(reader_settings) : nullptr;
  return output != nullptr && output->monitor_markers != 0;
}

bool key_mode_selected() { return (reader_command_links.reader_mode_bits() & KEY_MODE_BITS) != 0; }

bool utterance_grew(const UString* u, DWORD blocks, const void* run) {
  return u->block_count != blocks || u->pending_run != run;
}

}  // namespace

void match_monitored_areas() {
  for_each_monitored(previous_situation, [](Area* a) { a->flags2 &= ~AREA_CHANGE_BITS; });
  for_each_monitored(current_situation, [](Area* a) {
    a->flags2 &= ~AREA_CHANGE_BITS;
    Area* before = counterpart_of(a, previous_situation);
    if (before == nullptr) return;
    DWORD bits = CHANGE_PRESENT;
    if (a->compare_monitor_marker(before)) bits |= CHANGE_SAME_MARKER;
    a->flags2 |= bits;
    before->flags2 |= bits;
  });
}

void mark_monitored_areas_unchanged() {
  for_each_monitored(current_situation, [](Area* a) { a->flags2 |= AREA_CHANGE_BITS; });
}

int speak_monitored_areas(UString* utterance) {
  if (!monitor_markers_on() || !display_on || key_mode_selected() || previous_situation == nullptr)
    return 0;
  int spoken = 0;
  for_each_monitored(current_situation, [&](Area* a) {
    DWORD bits = a->flags2 & AREA_CHANGE_BITS;
    if (bits > CHANGE_SAME_MARKER) return;
    set_marked_area(a, bits);
    if (navigation_links().page_search_dialog_open()) {
      navigation_links().forget_page_search_dialog();
      return;
    }
    DWORD blocks = utterance->block_count;
    const void* run = utterance->pending_run;
    operations_engine.pending_context_area = a;
    run_operation(utterance, a->monitor_action, nullptr, 0, 1, 0, nullptr);
    utterance->flush();
    if (utterance_grew(utterance, blocks, run)) ++spoken;
  });
  return spoken;
}

// Only while it is still an area of the current situation.
Area* marked_area() {
  Area* found = nullptr;
  for_each_monitored(current_situation, [&](Area* a) {
    if (a == marked) found = a;
  });
  return found;
}
DWORD marked_area_bits() { return marked_bits; }

void set_marked_area(Area* area, DWORD bits) {
  marked = area;
  marked_bits = bits;
}
