// The table of a map's actions by id, and the conversions of older action records.
#include "action.h"

#include <new>

#include "detect_atlas.h"

int SetupActionPointers(Action** table, Action* first) {
  if (table == nullptr) return 0;
  for (DWORD id = 0; id < ACTION_IDS; ++id) table[id] = nullptr;
  int deleted = 0;
  Action* action = first;
  while (action != nullptr) {
    Action* following = action->next_action();
    DWORD id = action->record.id;
    if (id >= ACTION_IDS) {
      delete action;
      deleted = 1;
    } else {
      if (table[id] != nullptr) {
        delete table[id];
        deleted = 1;
      }
      table[id] = action;
    }
    action = following;
  }
  return deleted;
}

int remove_duplicate_actions(Action* first) {
  Action** table = new (std::nothrow) Action*[ACTION_IDS];
  if (table == nullptr) return 0;
  int deleted = SetupActionPointers(table, first);
  delete[] table;
  return deleted;
}

void fix_old_action(Action* action, Detect_Atlas* map) {
  DWORD id = action->record.id;
  bool clears_bit_0x10 = id == 90 || id == 173 || (id >= 394 && id <= 453);
  if (clears_bit_0x10 && (action->record.restore & 0x10)) {
    action->record.restore &= ~0x10u;
    if (map != nullptr) map->set_changed();
  }
  if (id == 722) action->record.restore |= 0x04000000;
  if (id == 723) action->record.restore &= ~0x04000000u;
}
