// What the fix-up passes share: hiding, making areas like an existing one, inserting what a
// pass made, and the installation of the passes into the pipeline.
#include "tree_fixups.h"

#include "applications.h"
#include "area_tree.h"
#include "detect_atlas.h"
#include "detect_filter.h"
#include "detection_stages.h"
#include "labels.h"
#include "mstring.h"

namespace {

constexpr DWORD AREA_LOGIC_DETECTOR = 4;

// The application's detection map, else the map of the model's own filter.
Detect_Atlas* detection_map_of(const Area* model) {
  if (model->application != nullptr && model->application->detect_atlas != nullptr)
    return model->application->detect_atlas;
  return model->filter != nullptr ? model->filter->map : nullptr;
}

}  // namespace

void hide_area(Area* area) { area->flags |= AREA_FLAG_HIDDEN; }

void hide_subtree(Area* area) {
  for (Area* c = area->first_child_area(); c != nullptr; c = c->next_area()) {
    hide_area(c);
    hide_subtree(c);
  }
}

Area* make_area_like(Area* model, AREA_TYPE type) {
  Area* area = new Area(model);
  if (area == nullptr) return nullptr;
  area->SetType(type);
  Detect_Atlas* map = detection_map_of(model);
  DetectFilter* filter = map != nullptr ? map->get_default_filter(type) : nullptr;
  if (filter != nullptr) area->filter = filter->Open();
  set_area_application(area, model->application);
  area->detector = AREA_LOGIC_DETECTOR;
  area->confidence = 0;
  return area;
}

void insert_collected(Area* holder, Area* parent) {
  reinsert_areas(holder, parent);
  delete_Area(&holder);
}

int text_is_blank(const Area* area) { return area->text == nullptr || area->text->is_blank(); }

void fill_fixup_stages(DETECTION_STAGES* stages) {
  stages->structure_pass = structure_pass;
  stages->menu_ime_pass = menu_ime_pass;
  stages->segment_pass = segment_pass;
  stages->label_stage = label_stage;
  stages->choose_windows = choose_windows;
}
