#include "map_stages.h"

#include "applications.h"
#include "atlas_lists.h"
#include "detect_atlas.h"
#include "detection_stages.h"
#include "sit_detrule.h"

namespace {

// The map the reader's own application reads with; null before the applications are listed.
Detect_Atlas* own_application_map() {
  Applic* own = self_applic();
  return own != nullptr ? own->detect_atlas : nullptr;
}

// The situation rule of the map (or of its base chain) that the area matches; null for none.
DetRule* situation_rule_of(Detect_Atlas* map, Area* area) { return map->find_SitDetRule(area); }

}  // namespace

void fill_map_stages(DETECTION_STAGES* stages) {
  stages->reader_map = own_application_map;
  stages->longest_map_chain = longest_map_chain;
  stages->find_SitDetRule = situation_rule_of;
}
