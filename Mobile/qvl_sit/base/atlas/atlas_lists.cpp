// The three lists of loaded maps and the base chains between the maps of one list.
#include "atlas_lists.h"

#include <string.h>

#include "applications.h"
#include "atlas_locks.h"
#include "atlas_rule.h"
#include "detect_atlas.h"
#include "heap_strings.h"

List2* detect_atlas_head = nullptr;
List2* detect_atlas_tail = nullptr;
List2* gfx_atlas_head = nullptr;
List2* gfx_atlas_tail = nullptr;
List2* untrained_gfx_head = nullptr;
List2* untrained_gfx_tail = nullptr;
DWORD greatest_atlas_depth = 0;

DWORD longest_map_chain() { return greatest_atlas_depth; }

Detect_Atlas* first_detect_atlas() { return static_cast<Detect_Atlas*>(detect_atlas_head); }
Detect_Atlas* first_gfx_atlas() { return static_cast<Detect_Atlas*>(gfx_atlas_head); }
Detect_Atlas* first_untrained_gfx_atlas() { return static_cast<Detect_Atlas*>(untrained_gfx_head); }

List2** Detect_Atlas::list_head_address() const {
  if (flags & ATLAS_GRAPHIC) return &gfx_atlas_head;
  if (flags & ATLAS_UNTRAINED) return &untrained_gfx_head;
  return &detect_atlas_head;
}

List2** Detect_Atlas::list_tail_address() const {
  if (flags & ATLAS_GRAPHIC) return &gfx_atlas_tail;
  if (flags & ATLAS_UNTRAINED) return &untrained_gfx_tail;
  return &detect_atlas_tail;
}

void Detect_Atlas::add() {
  DetectLockHold detection(true);
  ProcessLockHold applications;
  add_to_tail(list_head_address(), list_tail_address());
  link_base_maps(this);
}

void Detect_Atlas::update() {
  ProcessLockHold applications;
  link_base_maps(this);
}

namespace {

// A chain longer than the list's maps can only be a cycle; walks stop there.
DWORD list_length(const Detect_Atlas* map) {
  DWORD count = 0;
  for (const List2* element = map->head_address != nullptr ? *map->head_address : map;
       element != nullptr; element = element->next)
    ++count;
  return count;
}

bool guid_present(const GUID& guid) { return guid.Data1 != 0; }

bool names_as_base(const Detect_Atlas* map, const Detect_Atlas* base) {
  if (guid_present(map->settings.base_guid))
    return memcmp(&map->settings.base_guid, &base->settings.guid, sizeof(GUID)) == 0;
  return map->base_map_name != nullptr && map->base_map_name[0] != 0 && base->name != nullptr &&
         wcscmp(map->base_map_name, base->name) == 0;
}

// Links `map` to `base` when the map has no base yet, names `base`, and no cycle follows;
// the map learns the base's name and identity.
void link_when_named(Detect_Atlas* map, Detect_Atlas* base) {
  if (map->base_map != nullptr || !names_as_base(map, base) || base_circle(base, map)) return;
  if (map->base_map_name == nullptr || base->name == nullptr || wcscmp(map->base_map_name, base->name) != 0) {
    map->set_changed();
    SetString(&map->base_map_name, base->name);
  }
  if (!guid_present(map->settings.base_guid)) {
    map->set_changed();
    map->settings.base_guid = base->settings.guid;
  }
  map->base_map = base;
}

DWORD chain_length(const Detect_Atlas* map, DWORD limit) {
  DWORD length = 0;
  for (const Detect_Atlas* base = map->base_map; base != nullptr && length < limit; base = base->base_map)
    ++length;
  return length;
}

void set_depths(Detect_Atlas* map) {
  DWORD limit = list_length(map);
  for (List2* element = *map->head_address; element != nullptr; element = element->next) {
    auto* member = static_cast<Detect_Atlas*>(element);
    member->depth = chain_length(member, limit);
    if (member->depth > greatest_atlas_depth) greatest_atlas_depth = member->depth;
  }
}

}  // namespace

int base_circle(const Detect_Atlas* a, const Detect_Atlas* b) {
  if (a == nullptr || b == nullptr) return 0;
  DWORD limit = list_length(a) + 1;
  for (const Detect_Atlas* base = a->base_map; base != nullptr && limit-- != 0; base = base->base_map)
    if (base == b) return 1;
  return 0;
}

void link_base_maps(Detect_Atlas* map) {
  if (map == nullptr) return;
  map->base_map = nullptr;
  if (map->head_address == nullptr) {
    map->depth = 0;
    return;
  }
  for (List2* element = *map->head_address; element != nullptr; element = element->next) {
    auto* other = static_cast<Detect_Atlas*>(element);
    if (other == map) continue;
    link_when_named(map, other);
    if (other->base_map == map) other->base_map = nullptr;
    link_when_named(other, map);
  }
  set_depths(map);
}

int delete_atlas_list() {
  for (List2** head : {&detect_atlas_head, &gfx_atlas_head, &untrained_gfx_head})
    while (*head != nullptr) delete static_cast<Detect_Atlas*>(*head);
  return 1;
}

void remove_from_all(const Applic* application, Atlas* first) {
  if (application == nullptr) return;
  for (Atlas* map = first; map != nullptr; map = map->next_atlas()) {
    AtlasRule* rule = map->first_atlas_rule();
    while (rule != nullptr) {
      AtlasRule* next = rule->next_rule();
      if (rule->match(application)) delete rule;
      rule = next;
    }
  }
}

namespace {

bool rule_still_in(const Atlas* map, const AtlasRule* wanted) {
  for (AtlasRule* rule = map->first_atlas_rule(); rule != nullptr; rule = rule->next_rule())
    if (rule == wanted) return true;
  return false;
}

}  // namespace

void remove_from_all(Atlas* map, Atlas* first) {
  if (map == nullptr || first == nullptr) return;
  DWORD count = 0;
  for (AtlasRule* rule = map->first_atlas_rule(); rule != nullptr; rule = rule->next_rule()) ++count;
  if (count == 0) return;
  auto* rules = new (std::nothrow) AtlasRule*[count];
  if (rules == nullptr) return;
  DWORD index = 0;
  for (AtlasRule* rule = map->first_atlas_rule(); rule != nullptr; rule = rule->next_rule()) rules[index++] = rule;
  // A removal may delete rules of this map further on: those are not visited.
  for (DWORD i = 0; i < count; ++i)
    if (rule_still_in(map, rules[i])) remove_from_all(find_applic(rules[i]), first);
  delete[] rules;
}
