// Maps for tests whose files also read the window kinds (whose STYLE_VALUE clashes with the
// text attributes' one that the map header brings in).
#pragma once

#include <memory>

class Detect_Atlas;
class DetRule;
class DetRuleTarget;

struct MapDeleter {
  void operator()(Detect_Atlas* map) const;
};
using TestMap = std::unique_ptr<Detect_Atlas, MapDeleter>;
TestMap new_test_map();
// The area type of the rule's first target's filter; ~0 without one.
unsigned long first_target_type(const DetRule* rule);
// The index of the target's filter; ~0 without one.
unsigned long target_filter_index(const DetRuleTarget* target);
// Gives the target the map's default filter of the type, opened.
void use_default_filter(DetRuleTarget* target, Detect_Atlas* map, unsigned long type);
