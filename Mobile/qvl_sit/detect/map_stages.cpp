#include "map_stages.h"

#include "applications.h"
#include "atlas_lists.h"
#include "detection_stages.h"

namespace {

// The map the reader's own application reads with; null before the applications are listed.
Detect_Atlas* own_application_map() {
  Applic* own = self_applic();
  return own != nullptr ? own->detect_atlas : nullptr;
}

}  // namespace

void fill_map_stages(DETECTION_STAGES* stages) {
  stages->reader_map = own_application_map;
  stages->longest_map_chain = longest_map_chain;
}
