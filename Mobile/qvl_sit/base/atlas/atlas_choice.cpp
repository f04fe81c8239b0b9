// The choice of the map of an application: maps whose rules name the application exactly come
// first, then those with a matching language, then the other matching ones; without any, the
// default map. The chosen map's next candidate leads to the others that matched.
#include "applications.h"
#include "atlas_lists.h"
#include "atlas_rule.h"
#include "detect_atlas.h"
#include "language_table.h"
#include "patterns.h"

namespace {

enum MATCH_CLASS { NO_MATCH = -1, IDENTITY_CLASS = 0, LANGUAGE_CLASS = 1, OTHER_CLASS = 2 };

// A chain of maps built by pushing onto its front; its rule is the head's.
struct CandidateChain {
  Atlas* head = nullptr;
  AtlasRule* rule = nullptr;

  void push(Atlas* map, AtlasRule* map_rule) {
    map->next_candidate = head;
    head = map;
    rule = map_rule;
  }
  // Links `other` after this chain's last map.
  void append(const CandidateChain& other) {
    if (head == nullptr || other.head == nullptr) return;
    Atlas* last = head;
    while (last->next_candidate != nullptr) last = last->next_candidate;
    last->next_candidate = other.head;
  }
};

// Examines the map's rules: an identity match decides at once; otherwise the last rule that
// passes the detailed test is the map's.
MATCH_CLASS classify(Atlas* map, Applic* application, AtlasRule** chosen) {
  MATCH_CLASS found = NO_MATCH;
  for (AtlasRule* rule = map->first_atlas_rule(); rule != nullptr; rule = rule->next_rule()) {
    if (rule->match(application)) {
      *chosen = rule;
      return IDENTITY_CLASS;
    }
    if (atlas_rule_test(rule, application)) {
      *chosen = rule;
      if (rule->record.language_id != 0 || found == LANGUAGE_CLASS)
        found = LANGUAGE_CLASS;
      else
        found = OTHER_CLASS;
    }
  }
  return found;
}

bool has_command_line_pattern(const AtlasRule* rule) {
  const WCHAR* pattern = rule->record.CommandLinePattern;
  return pattern != nullptr && pattern[0] != 0;
}

// The console step: the chosen rule's console mark makes a detection-list application a
// console application.
void apply_console(const AtlasRule* rule, Applic* application, const Atlas* first) {
  if (rule != nullptr && rule->record.console && application != nullptr && (first->flags & ATLAS_DETECTION))
    application->flags |= APPLIC_CONSOLE;
}

OUTPUT_ATLAS_CALLBACK output_atlas_callback = nullptr;

}  // namespace

Atlas* get_atlas(Atlas* first, Applic* application, DWORD) {
  if (first == nullptr) return nullptr;
  Atlas* default_candidate = first;
  CandidateChain chains[3];
  for (Atlas* map = first; map != nullptr; map = map->next_atlas()) {
    if ((map->flags & (ATLAS_DEFAULT | ATLAS_OUTPUT)) == (ATLAS_DEFAULT | ATLAS_OUTPUT)) {
      default_candidate = map;
      continue;
    }
    AtlasRule* rule = nullptr;
    MATCH_CLASS found = application != nullptr ? classify(map, application, &rule) : NO_MATCH;
    if (found == NO_MATCH) {
      if (map->flags & ATLAS_DEFAULT) default_candidate = map;
      continue;
    }
    chains[found].push(map, rule);
  }
  CandidateChain second = chains[OTHER_CLASS];
  if (chains[LANGUAGE_CLASS].head != nullptr) {
    application->language = user_language();
    chains[LANGUAGE_CLASS].append(chains[OTHER_CLASS]);
    second = chains[LANGUAGE_CLASS];
  }
  CandidateChain& identity = chains[IDENTITY_CLASS];
  if (identity.head != nullptr) {
    identity.append(second);
    if (second.head != nullptr && has_command_line_pattern(second.rule) &&
        compare_i_string(second.rule->record.path, identity.rule->record.path))
      return second.head;
    apply_console(identity.rule, application, first);
    return identity.head;
  }
  if (second.head != nullptr) {
    apply_console(second.rule, application, first);
    return second.head;
  }
  default_candidate->next_candidate = nullptr;
  return default_candidate;
}

Detect_Atlas* get_detect_atlas(Applic* application) {
  if (detect_atlas_head == nullptr) return nullptr;
  if (application != nullptr && (application->flags & (APPLIC_OWN | APPLIC_CONSOLE | APPLIC_UNKNOWN)) == APPLIC_CONSOLE)
    application->flags &= ~APPLIC_CONSOLE;
  return static_cast<Detect_Atlas*>(get_atlas(first_detect_atlas(), application, 0));
}

void set_output_atlas_callback(OUTPUT_ATLAS_CALLBACK callback) { output_atlas_callback = callback; }

Detect_Atlas* choose_detect_atlas(Applic* application) { return get_detect_atlas(application); }

Output_Atlas* choose_output_atlas(Applic* application, int* found) {
  if (output_atlas_callback == nullptr) return nullptr;
  return output_atlas_callback(application, found);
}

int rule_matches_application(AtlasRule* rule, Applic* application) {
  return rule != nullptr ? rule->match(application) : 0;
}
