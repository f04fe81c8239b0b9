// The reader situation's life: construction, destruction, its references, and the area
// that stands for its focus.
#include "reader_situation.h"

#include <initializer_list>
#include <new>

#include "applications.h"
#include "area.h"
#include "focus.h"
#include "mstring.h"
#include "qvl_mem.h"
#include "focus_stage_links.h"
#include "situation.h"

ReaderSituation* current_situation = nullptr;
ReaderSituation* previous_situation = nullptr;
Situation* last_installed = nullptr;

namespace {

// Reading cursors the control-reader registry keeps are only unlinked from the list.
constexpr DWORD CURSOR_KEPT_BY_REGISTRY = 0x80;
constexpr DWORD CURSOR_UNLINKED = 0x100;

void delete_list(LIST3* list) {
  while (list->first != nullptr) delete list->first;
}

// Every reader situation from its construction to the start of its destruction (the pooled
// situation has no room for a link of its own).
class LivingSituation : public List3 {
 public:
  LivingSituation(ReaderSituation* situation, LIST3* list) : List3(list), situation(situation) {}
  ReaderSituation* situation;
};
LIST3 living = {nullptr, nullptr};

void leave_living(const ReaderSituation* situation) {
  for (List3* element = living.first; element != nullptr; element = element->next) {
    if (static_cast<LivingSituation*>(element)->situation != situation) continue;
    delete element;
    return;
  }
}

// A replaced model that a reader situation keeps; the model goes with the record.
class KeptModel : public List3 {
 public:
  KeptModel(ReaderSituation* owner, Area* root, LIST3* list) : List3(list), owner(owner), root_(root) {}
  ~KeptModel() override { delete_Area(&root_); }
  KeptModel(const KeptModel&) = delete;
  KeptModel& operator=(const KeptModel&) = delete;
  ReaderSituation* owner;

 private:
  Area* root_;
};
LIST3 kept_models = {nullptr, nullptr};

void delete_kept_models(const ReaderSituation* owner) {
  for (List3* element = kept_models.first; element != nullptr;) {
    List3* next = element->next;
    if (static_cast<KeptModel*>(element)->owner == owner) delete element;
    element = next;
  }
}

bool lies_in(const Area* area, const Area* root) {
  for (; area != nullptr; area = area->parent_area())
    if (area == root) return true;
  return false;
}

bool info_lies_in(const FocusInfo& info, const Area* root) {
  for (const Area* area : {info.focus_area, info.control_area, info.line_start, info.text_segment,
                           info.window_area, info.inner_window_area, info.top_window_area})
    if (lies_in(area, root)) return true;
  return false;
}

bool holds_model(const ReaderSituation* situation, const Area* root) {
  if (info_lies_in(situation->current_info, root) || info_lies_in(situation->second_info, root))
    return true;
  for (DWORD i = 0; i < situation->chain_length && i < AREA_CHAIN_LENGTH; ++i)
    if (lies_in(situation->area_chain[i], root)) return true;
  return false;
}

}  // namespace

ReaderSituation::ReaderSituation(Situation* detected, DWORD is_fresh)
    : fresh(is_fresh), situation(detected) {
  new (std::nothrow) LivingSituation(this, &living);
}

ReaderSituation::~ReaderSituation() {
  leave_living(this);
  delete substitute_focus;
  substitute_focus = nullptr;
  release_reading_cursors();
  empty_loc(&speak_clip);
  if (application != nullptr) close_applic(&application);
  set_mstring(&typed_word, nullptr);
  delete_list(&objects[0]);
  delete_list(&objects[1]);
  delete release_object;
  release_object = nullptr;
  if (composition_text != nullptr) qvl_delete(composition_text);
  composition_text = nullptr;
  init_workkeyinfo(&key_record);
  current_info.init();
  second_info.init();
  delete_kept_models(this);
}

bool keep_model_for_holder(Area* root) {
  if (root == nullptr) return false;
  for (List3* element = living.first; element != nullptr; element = element->next) {
    ReaderSituation* situation = static_cast<LivingSituation*>(element)->situation;
    if (situation == current_situation || !holds_model(situation, root)) continue;
    return new (std::nothrow) KeptModel(situation, root, &kept_models) != nullptr;
  }
  return false;
}

int kept_model_count(const ReaderSituation* situation) {
  int count = 0;
  for (List3* element = kept_models.first; element != nullptr; element = element->next)
    if (static_cast<KeptModel*>(element)->owner == situation) ++count;
  return count;
}

void ReaderSituation::release_reading_cursors() {
  while (reading_cursors.first != nullptr) {
    auto* cursor = static_cast<Focus*>(reading_cursors.first);
    if (!(cursor->state & CURSOR_KEPT_BY_REGISTRY)) {
      delete cursor;
      continue;
    }
    cursor->disconnect();
    cursor->state |= CURSOR_UNLINKED;
    if (cursor->CompareType() >= READER_FOCUS_TYPES)
      focus_stage_links().release_kept_reader(cursor);
  }
  current_cursor = selection_anchor = sticky_cursor = continuous_cursor = nullptr;
}

void add_situation_reference(ReaderSituation* situation) {
  if (situation == nullptr) return;
  ++situation->reference_count;
  open_situation(situation->situation);
}

void release_situation(ReaderSituation* situation) {
  if (situation == nullptr) return;
  Situation* detected = situation->situation;
  delete situation->release_object;
  situation->release_object = nullptr;
  if (--situation->reference_count <= 0) delete situation;
  close_situation(detected);
}

Area* effective_focus_area(ReaderSituation* situation) {
  if (situation == nullptr) return nullptr;
  Area* area = situation->current_info.focus_area;
  if (area == nullptr || area->type != ITEM || area->parent == nullptr) return area;
  auto* parent = static_cast<Area*>(area->parent);
  switch (parent->type) {
    case POPUP_COMBO:
    case LISTBOX:
    case TREE:
    case LISTVIEW: return parent;
    default: return area;
  }
}

void reset_focus_links(ReaderSituation* situation) {
  if (situation == nullptr || situation->situation == nullptr) return;
  for (List3* element = situation->situation->foci.first; element != nullptr;
       element = element->next) {
    auto* focus = static_cast<Focus*>(element);
    focus->twin = nullptr;
    focus->choice &= FOCUS_COVERED;
  }
}
