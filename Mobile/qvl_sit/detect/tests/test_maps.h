// Maps for tests whose files also read the window kinds (whose STYLE_VALUE clashes with the
// text attributes' one that the map header brings in).
#pragma once

#include <memory>

class Detect_Atlas;
class DetRule;

struct MapDeleter {
  void operator()(Detect_Atlas* map) const;
};
using TestMap = std::unique_ptr<Detect_Atlas, MapDeleter>;
TestMap new_test_map();
// The area type of the rule's first target's filter; ~0 without one.
unsigned long first_target_type(const DetRule* rule);
