// The application map: its records, copies, the list of loaded maps and equality.
#include "output_atlas.h"

#include <string.h>

#include <new>

#include "atlas_locks.h"
#include "heap_strings.h"
#include "map_base.h"

List2* output_atlas_head = nullptr;
List2* output_atlas_tail = nullptr;

Output_Atlas::Output_Atlas() { flags |= ATLAS_OUTPUT; }

Output_Atlas::Output_Atlas(const Output_Atlas* other) : Output_Atlas() { Overwrite(const_cast<Output_Atlas*>(other)); }

Output_Atlas::~Output_Atlas() {
  delete_records();
  if (head_address != nullptr) {
    ProcessLockHold applications;
    disconnect();
  }
}

void Output_Atlas::delete_records() {
  current = nullptr;
  while (records_head != nullptr) delete first_record();
}

void Output_Atlas::copy_records_of(const Output_Atlas* other) {
  for (const Output_Map* record = other->first_record(); record != nullptr; record = record->next_record())
    new (std::nothrow) Output_Map(record, &records_head, &records_tail);  // none when memory is out
}

Atlas* Output_Atlas::copy() { return new (std::nothrow) Output_Atlas(this); }

void Output_Atlas::add() {
  ProcessLockHold applications;
  add_to_tail(&output_atlas_head, &output_atlas_tail);
}

void Output_Atlas::update() {}

void Output_Atlas::Overwrite(Atlas* other_map) {
  if (other_map == nullptr || other_map == this || (other_map->flags & ATLAS_OUTPUT) == 0) return;
  const auto* other = static_cast<const Output_Atlas*>(other_map);
  delete_records();
  copy_records_of(other);
  assign(other);
  current = first_record();
  guid = other->guid;
}

WCHAR* Output_Atlas::display_name() const {
  WCHAR* text = nullptr;
  NewString(&text, name);
  AddString(&text, version_text);
  return text;
}

int Output_Atlas::equals(const Output_Atlas* other) const {
  if (memcmp(&guid, &other->guid, sizeof guid) != 0) return 0;
  const Output_Map* own = first_record();
  const Output_Map* theirs = other->first_record();
  for (; own != nullptr && theirs != nullptr; own = own->next_record(), theirs = theirs->next_record())
    if (!own->equals(theirs)) return 0;
  return own == nullptr && theirs == nullptr && atlas_equal(this, other);
}

int Output_Atlas::equals_twin() const {
  const Atlas* twin = linked_map;
  if (twin == nullptr || (twin->flags & ATLAS_OUTPUT) == 0) return 0;
  return equals(static_cast<const Output_Atlas*>(twin));
}
