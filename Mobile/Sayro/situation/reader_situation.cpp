// The reader situation's life: construction, destruction, its references, and the area
// that stands for its focus.
#include "reader_situation.h"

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

}  // namespace

ReaderSituation::ReaderSituation(Situation* detected, DWORD is_fresh)
    : fresh(is_fresh), situation(detected) {}

ReaderSituation::~ReaderSituation() {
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
