#include "work_keys.h"

#include <new>
#include <stdlib.h>

WorkKeyList Sit_workkeys;

namespace {

// Appends one key entry; false when memory is out (the entry is then lost, the words stay).
bool append_entry(RSIT_WORKKEYINFO* info, const RSIT_KEYENTRY& entry) {
  void* grown = realloc(info->keys, (info->count + 1) * sizeof(RSIT_KEYENTRY));
  if (grown == nullptr) return false;
  info->keys = static_cast<RSIT_KEYENTRY*>(grown);
  info->keys[info->count] = entry;
  ++info->count;
  return true;
}

void add_record(RSIT_WORKKEYINFO* info, const WORKKEYINFO* record) {
  info->time = record->tick;
  info->key = record->keypress;
  if (record->count != 0)
    append_entry(info, RSIT_KEYENTRY{0, record->tick, record->keypress, record->character});
  if (record->character_count != 0) {
    info->code = record->character;
    info->coded_count += record->character_count;
  }
}

// Merges an item's keys into a gathered record.
void merge_info(RSIT_WORKKEYINFO* out, RSIT_WORKKEYINFO* item, bool mark_taken) {
  out->time = item->time;
  if (item->count != 0) {
    out->key = item->key;
    for (DWORD i = 0; i < item->count; ++i) {
      if (mark_taken) item->keys[i].flags |= KEYENTRY_TAKEN;
      append_entry(out, item->keys[i]);
    }
  }
  if (item->coded_count != 0) {
    out->code = item->code;
    out->coded_count += item->coded_count;
  }
}

}  // namespace

void init_workkeyinfo(RSIT_WORKKEYINFO* info) {
  free(info->keys);
  *info = RSIT_WORKKEYINFO{};
}

WorkKeyItem::WorkKeyItem(WorkKeyList* owner, const WORKKEYINFO* record)
    : List2(&owner->head, &owner->tail), list(owner) {
  if (record != nullptr) add_record(&info, record);
}

WorkKeyItem::~WorkKeyItem() { init_workkeyinfo(&info); }

void WorkKeyItem::get(RSIT_WORKKEYINFO* out, WorkKeyItem* from) {
  init_workkeyinfo(out);
  if (from == nullptr) {
    merge_info(out, &info, false);
    return;
  }
  // The from item holds the keys that led to the earlier situation, which its own gathering
  // counted already: the keys since then are those of the items after it.
  WorkKeyItem* first = from == this ? this : from->next_item();
  for (WorkKeyItem* item = first; item != nullptr; item = item->next_item()) {
    merge_info(out, &item->info, true);
    if (item == this) break;
  }
}

void WorkKeyItem::Free() {
  flags = (flags & ~WORKKEY_IN_USE) | WORKKEY_FREE;
}

int WorkKeyList::open() {
  if (semaphore == nullptr) semaphore = CreateSemaphoreW(nullptr, 1, 1, nullptr);
  return semaphore != nullptr ? 0 : 1;
}

void WorkKeyList::close() {
  while (head != nullptr) delete static_cast<WorkKeyItem*>(head);
  outstanding = 0;
  if (semaphore != nullptr) CloseHandle(semaphore);
  semaphore = nullptr;
}

void WorkKeyList::lock() {
  if (semaphore != nullptr) WaitForSingleObject(semaphore, INFINITE);
}

void WorkKeyList::unlock() {
  if (semaphore != nullptr) ReleaseSemaphore(semaphore, 1, nullptr);
}

int WorkKeyList::offer(const WORKKEYINFO* record) {
  lock();
  int taken = 0;
  if (outstanding != 0) {
    --outstanding;
  } else {
    add(record);
    taken = 1;
  }
  unlock();
  return taken;
}

void WorkKeyList::add(const WORKKEYINFO* record) {
  WorkKeyItem* item = current();
  if (item != nullptr && (item->flags & WORKKEY_IN_USE) == 0) {
    add_record(&item->info, record);
  } else {
    new (std::nothrow) WorkKeyItem(this, record);
  }
  delete_free_items();
}

void WorkKeyList::delete_free_items() {
  while (head != nullptr && head != tail) {
    WorkKeyItem* oldest = static_cast<WorkKeyItem*>(head);
    if ((oldest->flags & WORKKEY_FREE) == 0) break;
    delete oldest;
  }
}

void WorkKeyList::get(WorkKeyItem** held, int fetch) {
  lock();
  if (fetch != 0) {
    WORKKEYINFO pending = {};
    if (get_pending(&pending) != 0 && pending.count != 0) {
      outstanding += pending.count;
      add(&pending);
    }
  }
  WorkKeyItem* item = current();
  if (item == nullptr || item != *held) {
    if (*held != nullptr) (*held)->Free();
    if (item == nullptr || (item->flags & (WORKKEY_IN_USE | WORKKEY_FREE)) != 0) {
      DWORD carried = item != nullptr ? item->info.time : 0;
      WorkKeyItem* fresh = new (std::nothrow) WorkKeyItem(this, nullptr);
      if (fresh != nullptr) fresh->info.time = carried;
      item = fresh;
    }
    if (item != nullptr) item->flags |= WORKKEY_IN_USE;
    *held = item;
  }
  // Situations come without keys too (a screen that changes by itself, a detection the reader
  // asks for): the items their released situations let go are deleted here as well, or the list
  // would grow by one item a situation until the next key.
  delete_free_items();
  unlock();
}
