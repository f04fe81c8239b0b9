// Builds test situations from tables and takes them down again.
#include "test_situations.h"

#include <new>
#include <set>

#include "heap_strings.h"
#include "mstring.h"
#include "qvl_mem.h"
#include "wininfo.h"
#include "work_keys.h"

namespace {

// Objects that the library deletes through their virtual destructors come from its heap.
template <class T, class... Args>
T* library_new(Args&&... args) {
  void* block = qvl_new(sizeof(T));
  return new (block) T(static_cast<Args&&>(args)...);
}

WorkKeyList test_key_list;
std::set<WorkKeyItem*> made_key_items;

Area* make_area(const TestArea& row, Area* parent) {
  static Area model{0ul};
  auto* area = new Area(&model, parent);
  area->SetType(row.type);
  copy_loc(&area->loc, &row.where);
  area->marker = row.marker;
  for (const auto& [index, value] : row.states) area->states[index] = value;
  if (row.text != nullptr) create_mstring(&area->text, row.text, &area->loc, 0, 0, 0);
  if (row.window != nullptr) {
    auto* record = new WININFO(nullptr, 0);
    record->window = row.window->handle;
    record->application = row.window->process;
    SetString(&record->class_name, row.window->class_name);
    SetString(&record->window_text, row.window->title);
    area->window_record = record;
    area->window = row.window->handle;
  }
  return area;
}

void attach_work_keys(Situation* situation, const TestSituationSpec& spec) {
  if (spec.key_count == 0) return;
  WORKKEYINFO record = {};
  record.tick = spec.creation_tick;
  record.count = 1;
  record.keypress = spec.key_word;
  auto* item = library_new<WorkKeyItem>(&test_key_list, &record);
  situation->work_key = item;
  made_key_items.insert(item);
}

void take_down(Situation* situation) {
  WorkKeyItem* item = situation->work_key;
  if (made_key_items.erase(item) != 0) {
    situation->work_key = nullptr;
    delete item;
  }
  delete situation;
}

// Window records belong to the test, not to the tree: free them before the tree goes.
void free_window_records(Area* area) {
  for (; area != nullptr; area = static_cast<Area*>(area->next)) {
    if (area->window_record != nullptr) {
      delete area->window_record;
      area->window_record = nullptr;
    }
    free_window_records(static_cast<Area*>(area->first_child));
  }
}

}  // namespace

BuiltSituation build_test_situation(const TestSituationSpec& spec) {
  BuiltSituation built;
  Situation* situation = new Situation(spec.flags);
  built.situation = situation;
  static Area model{0ul};
  situation->root = new Area(&model, nullptr);
  situation->root->SetType(ROOT);
  for (const TestArea& row : spec.areas) {
    Area* parent = row.parent == NO_AREA ? situation->root : built.areas[row.parent];
    built.areas.push_back(make_area(row, parent));
  }
  situation->focus_window_area = built.area(spec.window_area);
  situation->top_window_area =
      built.area(spec.marked_window_area != NO_AREA ? spec.marked_window_area : spec.window_area);
  situation->console_area = built.area(spec.hint_area);
  copy_loc(&situation->focus_window_loc, &spec.location);
  if (spec.creation_tick != 0) situation->creation_tick = spec.creation_tick;
  for (const TestFocusRow& row : spec.foci) {
    auto* focus = new TableFocus(row.method, &situation->foci, row.compare_type);
    copy_loc(&focus->loc, &row.where);
    focus->area = built.area(row.area);
    focus->object_area = built.area(row.second_area);
    focus->state = row.state;
    built.foci.push_back(focus);
  }
  for (const RECT& highlight : spec.highlights) {
    location where = {};
    copy_loc(&where, &highlight);
    library_new<FocusRegion>(&where, static_cast<Area*>(nullptr), &situation->focus_regions);
    empty_loc(&where);
  }
  attach_work_keys(situation, spec);
  return built;
}

TestSituationSpec nested_situation(int depth) {
  TestSituationSpec spec;
  for (int level = 0; level < depth; ++level) {
    long inset = level;
    spec.areas.push_back({level == 0 ? APPLICATION : GROUP, level - 1,
                          {inset, inset, 200 - inset, 200 - inset}});
  }
  spec.window_area = 0;
  spec.location = {0, 0, 200, 200};
  spec.foci.push_back({0, {depth, depth, 200 - depth, 200 - depth}, depth - 1, depth - 1});
  return spec;
}

int destroy_released_test_situations() {
  int left = 0;
  List2* element = situation_list_head;
  while (element != nullptr) {
    List2* next = element->next;
    auto* situation = static_cast<Situation*>(element);
    if (situation->deleted != 0 && situation->reference_count == 0) {
      free_window_records(situation->root);
      take_down(situation);
    } else {
      ++left;
    }
    element = next;
  }
  return left;
}

void destroy_all_test_situations() {
  while (situation_list_head != nullptr) {
    auto* situation = static_cast<Situation*>(situation_list_head);
    free_window_records(situation->root);
    take_down(situation);
  }
}

int open_situation_count() {
  int open = 0;
  for (List2* element = situation_list_head; element != nullptr; element = element->next)
    if (static_cast<Situation*>(element)->reference_count != 0) ++open;
  return open;
}
