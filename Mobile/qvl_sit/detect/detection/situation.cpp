#include "situation.h"
#include "links_tables.h"

#include "container.h"
#include "detection_stages.h"
#include "detinfo.h"
#include "model_link.h"
#include "model_pools.h"

List2* situation_list_head = nullptr;
List2* situation_list_tail = nullptr;
int is_rtl = 0;

namespace {

DETECTION_STAGES installed_stages = {};

void destroy_list(LIST3* list) {
  while (list->first != nullptr) delete list->first;
}

void lock_detection(const Situation* situation) {
  if ((situation->flags & SITUATION_DETECTION) == 0 && installed_stages.detect_lock != nullptr)
    installed_stages.detect_lock();
}

void unlock_detection(const Situation* situation) {
  if ((situation->flags & SITUATION_DETECTION) == 0 && installed_stages.detect_unlock != nullptr)
    installed_stages.detect_unlock();
}

}  // namespace

void set_detection_stages(const DETECTION_STAGES* stages) {
  installed_stages = stages != nullptr ? *stages : DETECTION_STAGES{};
}

const DETECTION_STAGES& detection_stages() { return installed_stages; }

Situation::Situation(DWORD situation_flags)
    : List2(&situation_list_head, &situation_list_tail), flags(situation_flags) {
  creation_tick = GetTickCount();
  drawing_count = drawing_records_received();
  DWORD chain = installed_stages.longest_map_chain != nullptr
                    ? installed_stages.longest_map_chain() : 0;
  map_count = chain + 1;
  right_to_left = is_rtl != 0 ? 1 : 0;
}

Situation::~Situation() {
  lock_detection(this);
  if (installed_stages.close_detectors != nullptr) installed_stages.close_detectors(this);
  destroy_list(&foci);
  destroy_list(&focus_regions);
  if (installed_stages.destroy_status_candidates != nullptr)
    installed_stages.destroy_status_candidates(this);
  delete_Area(&root);
  delete display_copy;
  display_copy = nullptr;
  delete_loc_region(&focus_window_loc);
  unlock_detection(this);
  delete_loc_region(&caret_loc);
  if (work_key != nullptr && installed_stages.free_work_key != nullptr)
    installed_stages.free_work_key(this);
  delete window_root;
  window_root = nullptr;
  if (damaged != nullptr) DeleteObject(damaged);
  damaged = nullptr;
}

Area* Situation::find_ime_on_top(Area* area) {
  const int ime = static_cast<int>(AREA_STATE::ime_on_top);
  if (area->states[ime] != 0) return nullptr;
  for (Area* candidate = first_ime_area; candidate != nullptr;
       candidate = candidate->next_area()) {
    if (candidate->states[ime] != 0 && loc_compare_loc(&candidate->loc, &area->loc, 0) != 0)
      return candidate;
  }
  return nullptr;
}

Situation* first_situation() { return static_cast<Situation*>(situation_list_head); }

Situation* last_situation() {
  for (List2* s = situation_list_tail; s != nullptr; s = s->prev) {
    Situation* situation = static_cast<Situation*>(s);
    if (situation->last_mark != 0) return situation;
  }
  return nullptr;
}

void open_situation(Situation* situation) {
  if (situation != nullptr) ++situation->reference_count;
}

DWORD drawing_records_received() { return osm_struct != nullptr ? osm_struct->message_number : 0; }

void close_situation(Situation* situation) {
  if (situation == nullptr) return;
  if (situation->reference_count-- == 1) delete_situation(situation);
}

void delete_situation(Situation* situation) {
  if (situation == nullptr) return;
  List3* focus = situation->foci.first;
  while (focus != nullptr) {
    List3* next = focus->next;
    if (installed_stages.focus_compare_type != nullptr &&
        installed_stages.focus_compare_type(focus) >= 100)
      delete focus;
    focus = next;
  }
  situation->deleted = 1;
}

void destroy_released_situations() {
  List2* s = situation_list_head;
  while (s != nullptr) {
    List2* next = s->next;
    Situation* situation = static_cast<Situation*>(s);
    if (situation->deleted != 0 && situation->reference_count == 0) delete situation;
    s = next;
  }
}

void detect_close() {
  while (situation_list_head != nullptr) delete static_cast<Situation*>(situation_list_head);
  if (installed_stages.close_work_keys != nullptr) installed_stages.close_work_keys();
  osm_memory_heap_cleanup();
}

void detect_startup() {}
void init_detection_scripts(unsigned long) {}
void scripting_lock() {}
void scripting_unlock() {}

Area* copy_area(Area* area, Area* parent) {
  if (area == nullptr) return nullptr;
  if (installed_stages.detect_lock != nullptr) installed_stages.detect_lock();
  if (installed_stages.process_lock != nullptr) installed_stages.process_lock();
  Area* copy = new Area(area, parent);
  if (installed_stages.process_unlock != nullptr) installed_stages.process_unlock();
  if (installed_stages.detect_unlock != nullptr) installed_stages.detect_unlock();
  return copy;
}

LINKS_TABLE detection_stages_table() {
  // Every entry starts null: skipped (a test answers "no").
  static constexpr DETECTION_STAGES none = {};
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(DETECTION_STAGES, window_step),
      LINK_ENTRY_OF(DETECTION_STAGES, shape_open),
      LINK_ENTRY_OF(DETECTION_STAGES, window_detect),
      LINK_ENTRY_OF(DETECTION_STAGES, shape_detect),
      LINK_ENTRY_OF(DETECTION_STAGES, close_detectors),
      LINK_ENTRY_OF(DETECTION_STAGES, focus_search),
      LINK_ENTRY_OF(DETECTION_STAGES, focus_compare_type),
      LINK_ENTRY_OF(DETECTION_STAGES, same_focus),
      LINK_ENTRY_OF(DETECTION_STAGES, same_focus_region),
      LINK_ENTRY_OF(DETECTION_STAGES, destroy_status_candidates),
      LINK_ENTRY_OF(DETECTION_STAGES, structure_pass),
      LINK_ENTRY_OF(DETECTION_STAGES, menu_ime_pass),
      LINK_ENTRY_OF(DETECTION_STAGES, build_line_orders),
      LINK_ENTRY_OF(DETECTION_STAGES, build_screen_order),
      LINK_ENTRY_OF(DETECTION_STAGES, segment_pass),
      LINK_ENTRY_OF(DETECTION_STAGES, label_stage),
      LINK_ENTRY_OF(DETECTION_STAGES, choose_windows),
      LINK_ENTRY_OF(DETECTION_STAGES, longest_map_chain),
      LINK_ENTRY_OF(DETECTION_STAGES, reader_map),
      LINK_ENTRY_OF(DETECTION_STAGES, find_SitDetRule),
      LINK_ENTRY_OF(DETECTION_STAGES, object_rectangle),
      LINK_ENTRY_OF(DETECTION_STAGES, determine_scroll),
      LINK_ENTRY_OF(DETECTION_STAGES, clear_apply_flags),
      LINK_ENTRY_OF(DETECTION_STAGES, own_or_agent_application),
      LINK_ENTRY_OF(DETECTION_STAGES, colour_compare),
      LINK_ENTRY_OF(DETECTION_STAGES, add_colourrule),
      LINK_ENTRY_OF(DETECTION_STAGES, in_colourrule),
      LINK_ENTRY_OF(DETECTION_STAGES, rule_text_attribute),
      LINK_ENTRY_OF(DETECTION_STAGES, prompt_text),
      LINK_ENTRY_OF(DETECTION_STAGES, detect_lock),
      LINK_ENTRY_OF(DETECTION_STAGES, detect_unlock),
      LINK_ENTRY_OF(DETECTION_STAGES, process_lock),
      LINK_ENTRY_OF(DETECTION_STAGES, process_unlock),
      LINK_ENTRY_OF(DETECTION_STAGES, free_work_key),
      LINK_ENTRY_OF(DETECTION_STAGES, close_work_keys)};
  return links_table("DETECTION_STAGES", installed_stages, none, entries);
}
