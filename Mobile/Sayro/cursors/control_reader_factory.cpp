// The reader factory by reader kind, the making of control readers over the DOM areas of a
// situation being installed, and the links that connect the control readers to the reading
// cursors, the focus stages and the focus announcement.
#include "control_reader.h"

#include "area.h"
#include "detect_filter.h"
#include "document_focus.h"
#include "edit_reader.h"
#include "focus_analysis.h"
#include "focus_announcement.h"
#include "focus_stage_links.h"
#include "reader_situation.h"
#include "situation.h"

namespace {

// Row 9, the web page reader's pair, is installed by the page reader (set_reader_factory_entry).
READER_FACTORY_ENTRY factory[READER_KINDS] = {
    {EditReader::create, EditReader::attach},
};

const READER_FACTORY_ENTRY* entry_for(Area* area) {
  if (area == nullptr || area->filter == nullptr) return nullptr;
  DWORD kind = area->filter->record.dom;
  return kind < READER_KINDS ? &factory[kind] : nullptr;
}

constexpr DWORD DOM_DETECTOR = 1u << DETECTOR_DOM;
constexpr DWORD SKIPPED_SUBTREE = 0x1000000;
constexpr DWORD NO_READER = 0x38000;
constexpr DWORD READER_WEIGHT = 100;
constexpr DWORD PREFER_READER = 0x8;

bool wants_reader(Area* area) {
  return area->filter != nullptr && (area->filter->record.detector & DOM_DETECTOR) != 0 &&
         (area->flags2 & NO_READER) == 0;
}

// The control reader of the old situation on the area that stands where `area` stands.
ControlReader* previous_reader(Situation* situation, Situation* old_situation, Area* area) {
  if (old_situation == nullptr || old_situation->root == nullptr) return nullptr;
  Area* old_area = find_area(old_situation->root, situation->root, area);
  if (old_area == nullptr || old_area->window != area->window) return nullptr;
  for (auto* f = static_cast<Focus*>(old_situation->foci.first); f != nullptr; f = f->Next()) {
    ControlReader* reader = control_reader_of(f);
    if (f->area == old_area && reader != nullptr && reader->reader_kind == area->filter->record.dom)
      return reader;
  }
  return nullptr;
}

// The other foci on the area move to its first child; they and every focus meeting the area
// defer to the reader.
void prefer_reader(Situation* situation, ControlReader* reader, Area* area) {
  if (location_empty(&reader->loc)) copy_loc(&reader->loc, &area->loc);
  reader->confidence = READER_WEIGHT;
  for (auto* f = static_cast<Focus*>(situation->foci.first); f != nullptr; f = f->Next()) {
    if (f == reader || f->CompareType() >= READER_FOCUS_TYPES) continue;
    bool on_area = f->area == area;
    if (on_area && area->first_child_area() != nullptr) f->area = area->first_child_area();
    if (on_area || loc_compare_loc(&f->loc, &area->loc, 0) != 0) f->choice |= PREFER_READER;
  }
}

int make_readers_below(Situation* situation, Situation* old_situation, Area* first) {
  int made = 0;
  for (Area* area = first; area != nullptr; area = area->next_area()) {
    if ((area->flags2 & SKIPPED_SUBTREE) != 0) continue;
    if (wants_reader(area)) {
      ControlReader* reader =
          create_control_reader(area, situation, previous_reader(situation, old_situation, area));
      if (reader != nullptr) {
        prefer_reader(situation, reader, area);
        made = 1;
      }
    }
    made |= make_readers_below(situation, old_situation, area->first_child_area());
  }
  return made;
}

}  // namespace

void set_reader_factory_entry(DWORD kind, const READER_FACTORY_ENTRY* entry) {
  if (kind >= READER_KINDS || kind == EDIT_READER_KIND) return;
  factory[kind] = entry != nullptr ? *entry : READER_FACTORY_ENTRY{nullptr, nullptr};
}

ControlReader* create_control_reader(Area* area, Situation* situation, ControlReader* previous) {
  const READER_FACTORY_ENTRY* entry = entry_for(area);
  return entry != nullptr && entry->create != nullptr ? entry->create(area, situation, previous) : nullptr;
}

ControlReader* attach_control_reader(Area* area, DWORD flags, LIST3* list) {
  const READER_FACTORY_ENTRY* entry = entry_for(area);
  return entry != nullptr && entry->attach != nullptr ? entry->attach(area, flags, list) : nullptr;
}

int make_readers_for_dom_areas(Situation* situation, Situation* old_situation, Area* first) {
  if (situation == nullptr) return 0;
  return make_readers_below(situation, old_situation, first);
}

// ---- Links ----

namespace {

VirtualFocus* attach_for_cursors(ReaderSituation* to, Area* area, DWORD, DWORD flags) {
  return attach_control_reader(area, flags, to != nullptr ? &to->reading_cursors : nullptr);
}

int readers_at_install(Situation* now, Situation* last_installed) {
  return now != nullptr ? make_readers_for_dom_areas(now, last_installed, now->root) : 0;
}

void release_reader_model(Focus* reader) {
  ControlReader* control = control_reader_of(reader);
  if (control != nullptr) control->release_model();
}

DWORD position_of(Focus* focus, UString* utterance, const levels* record) {
  ControlReader* reader = control_reader_of(focus);
  return reader != nullptr ? reader->announce_position(utterance, record) : 0;
}

DWORD kind_prompt_of(Focus* focus, bool without_description) {
  ControlReader* reader = control_reader_of(focus);
  return reader != nullptr ? reader->element_kind_prompt(without_description) : 0;
}

// A reading cursor keeps its label mode in the focus's label word (the document cursor's level:
// at lines and characters the labels are not said again); a detected focus speaks its labels.
DWORD label_mode_of(Focus* focus) {
  VirtualFocus* cursor = focus != nullptr ? focus->get_virtualfocus() : nullptr;
  return cursor != nullptr ? static_cast<DWORD>(cursor->reserved1) : LABELS_SPOKEN;
}

// A focus that is no control reader leaves sameness to the places: the same control.
int same_control_of(Focus* focus, Focus* previous, Area* previous_area) {
  ControlReader* reader = control_reader_of(focus);
  return reader != nullptr ? reader->same_control(control_reader_of(previous), previous_area) : 1;
}

DWORD line_relation_of(Focus* focus, Focus*) {
  ControlReader* reader = control_reader_of(focus);
  return reader != nullptr ? static_cast<DWORD>(reader->line_relation()) : 0;
}

bool holds_area(ControlReader* reader, Area* area) {
  if (reader == nullptr || reader->model_root == nullptr) return false;
  for (Area* a = area; a != nullptr; a = a->parent_area())
    if (a == reader->model_root) return true;
  return false;
}

ControlReader* reader_in(LIST3* list, Area* area) {
  for (auto* f = static_cast<Focus*>(list->first); f != nullptr; f = f->Next())
    if (holds_area(control_reader_of(f), area)) return control_reader_of(f);
  return nullptr;
}

// The control reader of the current situation whose model holds the area: among the
// situation's foci, then among its reading cursors.
ControlReader* reader_holding(Area* area) {
  ReaderSituation* rs = current_situation;
  if (rs == nullptr) return nullptr;
  ControlReader* reader = rs->situation != nullptr ? reader_in(&rs->situation->foci, area) : nullptr;
  return reader != nullptr ? reader : reader_in(&rs->reading_cursors, area);
}

}  // namespace

void release_control_reader_areas(Focus* reader) { release_reader_model(reader); }

int follow_reader_link(Area* area) {
  ControlReader* reader = reader_holding(area);
  return reader != nullptr ? reader->follow_link() : 0;
}

void fill_control_reader_links(READING_CURSOR_MAKERS* makers) { makers->attach_reader = attach_for_cursors; }
void fill_control_reader_links(FOCUS_STAGE_LINKS* stages) { stages->control_readers_changed = readers_at_install; }
void fill_control_reader_links(FOCUS_CHANGE_LINKS* announcement) {
  announcement->announce_position = position_of;
  announcement->label_mode = label_mode_of;
  announcement->composition_state = reader_composition_state;
  announcement->same_control = same_control_of;
  announcement->line_relation = line_relation_of;
  announcement->element_kind_prompt = kind_prompt_of;
}
