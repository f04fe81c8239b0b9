#include "detinfo.h"

#include <new>

#include "applications.h"
#include "area.h"
#include "detection_records.h"
#include "heap_strings.h"
#include "structure_stream.h"

namespace {

// The application list's own counting unless a test installs another.
constexpr PROCESS_ENTRY_REFERENCES list_references = {use_process_entry_reference,
                                                      close_process_entry_reference, process_entry_owner};
PROCESS_ENTRY_REFERENCES entry_references = list_references;

void release_process_entry(ApplicProcess** entry) {
  if (*entry != nullptr && entry_references.release != nullptr) entry_references.release(*entry);
  *entry = nullptr;
}

}  // namespace

void set_process_entry_references(const PROCESS_ENTRY_REFERENCES* references) {
  entry_references = references != nullptr ? *references : list_references;
}

void hold_process_entry(ApplicProcess* entry) {
  if (entry != nullptr && entry_references.hold != nullptr) entry_references.hold(entry);
}

Applic* application_of_entry(ApplicProcess* entry) {
  if (entry == nullptr || entry_references.application == nullptr) return nullptr;
  return entry_references.application(entry);
}

DETINFO::DETINFO(DETINFO* parent_record, DWORD count) : Tree2(parent_record) {
  map_count = parent_record != nullptr ? parent_record->map_count : count;
  if (parent_record != nullptr) inherited = parent_record->inherited;
  forget_level_records();
}

DETINFO::~DETINFO() {
  forget_level_records();
  delete_Area(&pending_area);
  delete_loc_region(&loc);
  delete_loc_region(&visible_loc);
  release_process_entry(&process);
  DeleteString(&values.label);
}

void DETINFO::stream(void* out) { stream_detection_record(this, out); }

int DETINFO::answer_zero() { return 0; }
int DETINFO::same_as_shape(DETINFO*) { return 0; }
int DETINFO::same_as_window(DETINFO*) { return 0; }

int DETINFO::Find(DETINFO_LIST** head, DETINFO_LIST** tail, const POINT* point) {
  if (!pointin_loc(point, &loc)) return 0;
  bool child_holds = false;
  for (DETINFO* child = first_child_record(); child != nullptr; child = child->next_record())
    if (child->Find(head, tail, point) != 0) child_holds = true;
  if (!child_holds)
    new (std::nothrow)
        DETINFO_LIST(reinterpret_cast<List2**>(head), reinterpret_cast<List2**>(tail), this);
  return 1;
}

void DETINFO::delete_areas() {
  delete_Area(&pending_area);
  inherited = 0;
}

void free_detinfo_list(DETINFO_LIST** head, DETINFO_LIST** tail) {
  while (*head != nullptr) delete *head;
  *tail = nullptr;
}
