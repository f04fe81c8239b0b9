// The map base that every kind of map shares: texts, application rules, the edit log, the
// linked twin and the change times. This source is compiled into the library and, as its own
// build, into the reader, whose output maps derive from it; each build says through
// atlas_marked_changed what else a change does.
#include <string.h>

#include "atlas_change_hook.h"
#include "atlas_rule.h"
#include "detect_atlas.h"
#include "heap_strings.h"

Atlas::Atlas() : List2(nullptr, nullptr) { NewString(&version_text, u"V1"); }

Atlas::Atlas(const Atlas* other) : Atlas() { assign(other); }

Atlas::~Atlas() {
  if (linked_map != nullptr && linked_map->linked_map == this) linked_map->linked_map = nullptr;
  linked_map = nullptr;
  DeleteString(&name);
  DeleteString(&version_text);
  DeleteString(&app_notes);
  DeleteString(&tech_notes);
  delete_rules();
  delete_log();
}

void Atlas::set_changed() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  SystemTimeToFileTime(&now, &time_changed);
  flags |= ATLAS_CHANGED;
  if (linked_map != nullptr) {
    linked_map->flags |= ATLAS_CHANGED;
    linked_map->time_changed = time_changed;
  }
  atlas_marked_changed(this);
}

int Atlas::changed_since_default() const {
  return in_defaults != 0 && CompareFileTime(&time_changed, &time_of_default) != 0;
}

void Atlas::assign(const Atlas* other) {
  if (other == nullptr || other == this) return;
  delete_log();
  memcpy(file_name, other->file_name, sizeof file_name);
  in_defaults = other->in_defaults;
  time_of_default = other->time_of_default;
  for (AtlasLog* entry = other->first_log(); entry != nullptr; entry = entry->next_entry())
    entry->copy(&log_head, &log_tail);
  SetString(&name, other->name);
  SetString(&version_text, other->version_text);
  SetString(&app_notes, other->app_notes);
  SetString(&tech_notes, other->tech_notes);
  delete_rules();
  for (AtlasRule* rule = other->first_atlas_rule(); rule != nullptr; rule = rule->next_rule()) rule->copy(this);
  time_changed = other->time_changed;
  flags = other->flags | ATLAS_CHANGED;
}

AtlasRule* Atlas::first_atlas_rule() const { return static_cast<AtlasRule*>(rules_head); }
AtlasLog* Atlas::first_log() const { return static_cast<AtlasLog*>(log_head); }
AtlasLog* Atlas::last_log() const { return static_cast<AtlasLog*>(log_tail); }

// The rules go without marking the map (or its linked twin) changed.
void Atlas::delete_rules() {
  while (rules_head != nullptr) {
    AtlasRule* rule = first_atlas_rule();
    rule->map = nullptr;
    delete rule;
  }
}

void Atlas::delete_log() {
  while (log_head != nullptr) delete first_log();
}
