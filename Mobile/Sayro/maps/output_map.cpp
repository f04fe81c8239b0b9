// The records of an application map, their window patterns and hook areas, and when two of
// them are equal.
#include <string.h>

#include <new>

#include "heap_strings.h"
#include "output_atlas.h"
#include "patterns.h"
#include "settings_tables.h"

namespace {

void delete_list(List2** head) {
  while (*head != nullptr) delete *head;
}

const WCHAR* pattern_or_any(const WCHAR* pattern) { return pattern != nullptr ? pattern : u"*"; }
const WCHAR* text_or_empty(const WCHAR* text) { return text != nullptr ? text : u""; }

template <typename Element>
int lists_equal(const Element* own, const Element* theirs) {
  for (; own != nullptr && theirs != nullptr;
       own = static_cast<const Element*>(own->next), theirs = static_cast<const Element*>(theirs->next))
    if (!own->equals(theirs)) return 0;
  return own == nullptr && theirs == nullptr;
}

}  // namespace

MapRule::MapRule(List2** head, List2** tail) : List2(head, tail) {}

MapRule::MapRule(const MapRule* other, List2** head, List2** tail) : List2(head, tail) {
  NewString_CopyNULL(&record.classname, other->record.classname);
  NewString_CopyNULL(&record.windowname, other->record.windowname);
}

MapRule::~MapRule() {
  DeleteString(&record.classname);
  DeleteString(&record.windowname);
}

int MapRule::match(const WCHAR* class_name, const WCHAR* title) const {
  return MatchPattern(text_or_empty(class_name), pattern_or_any(record.classname), nullptr) &&
         MatchPattern(text_or_empty(title), pattern_or_any(record.windowname), nullptr);
}

int MapRule::equals(const MapRule* other) const {
  return compare_string(record.classname, other->record.classname) &&
         compare_string(record.windowname, other->record.windowname);
}

HookArea::HookArea(List2** head, List2** tail) : List2(head, tail), record(sayro::hookarea_defaults) {}

HookArea::HookArea(const HookArea* other, List2** head, List2** tail)
    : List2(head, tail), record(sayro::hookarea_defaults) {
  copy(other);
}

void HookArea::copy(const HookArea* other) {
  WCHAR* own_name = record.hook_name;
  record = other->record;
  record.hook_name = own_name;
  SetString(&record.hook_name, other->record.hook_name);
}

HookArea::~HookArea() { DeleteString(&record.hook_name); }

int HookArea::equals(const HookArea* other) const {
  HOOKAREA_RECORD own = record;
  HOOKAREA_RECORD theirs = other->record;
  own.hook_name = theirs.hook_name = nullptr;
  return memcmp(&own, &theirs, sizeof own) == 0 &&
         compare_string(record.hook_name, other->record.hook_name);
}

Output_Map::Output_Map(List2** head, List2** tail)
    : List2(head, tail), set(sayro::output_settings_defaults) {
  if (prev == nullptr) flags |= OUTPUT_MAP_DEFAULT;
}

Output_Map::Output_Map(const Output_Map* other, List2** head, List2** tail)
    : List2(head, tail), set(other->set), flags(other->flags) {
  NewString_CopyNULL(&name, other->name);
  for (const MapRule* rule = other->first_rule(); rule != nullptr; rule = rule->next_rule())
    new (std::nothrow) MapRule(rule, &rules_head, &rules_tail);  // none when memory is out
  copy_hook_areas(other);
}

Output_Map::~Output_Map() {
  DeleteString(&name);
  delete_list(&rules_head);
  delete_list(&hooks_head);
  if (twin != nullptr && twin->twin == this) twin->twin = nullptr;
  twin = nullptr;
}

void Output_Map::set_name(const WCHAR* text) { SetString(&name, text); }

void Output_Map::copy_hook_areas(const Output_Map* other) {
  delete_list(&hooks_head);
  for (const HookArea* area = other->first_hook_area(); area != nullptr; area = area->next_hook_area())
    new (std::nothrow) HookArea(area, &hooks_head, &hooks_tail);
}

int Output_Map::equals(const Output_Map* other) const {
  return memcmp(&set, &other->set, sizeof set) == 0 && compare_string(name, other->name) &&
         lists_equal(first_rule(), other->first_rule()) &&
         lists_equal(first_hook_area(), other->first_hook_area());
}
