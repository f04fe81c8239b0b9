// The work-key list: which key presses led to which situation. The update cycle adds every key
// that reached the detection thread to the current item; a new situation takes the current item,
// and the reader gathers the keys of the items between two situations.
#pragma once

#include <windows.h>

#include "list2.h"
#include "qvlwinhk.h"

// One key of an item (16 bytes).
struct RSIT_KEYENTRY {
  DWORD flags;  // KEYENTRY_TAKEN once the reader gathered it
  DWORD time;
  DWORD key;
  DWORD code;
};
static_assert(sizeof(RSIT_KEYENTRY) == 16);
constexpr DWORD KEYENTRY_TAKEN = 1;

// The keys of an item: the five words of a change record and its key entries.
struct RSIT_WORKKEYINFO {
  DWORD time;
  DWORD count;        // key entries
  DWORD key;          // the KEYPRESS of the last key
  DWORD coded_count;  // keys that carried a code in the high half of their word
  DWORD code;         // the high half of the last such key
  RSIT_KEYENTRY* keys;
};

// Sets the five words to 0 and frees the key array.
void init_workkeyinfo(RSIT_WORKKEYINFO* info);

class WorkKeyList;

// Item flags.
constexpr DWORD WORKKEY_IN_USE = 1;  // a situation holds it
constexpr DWORD WORKKEY_FREE = 2;    // its situation released it

class WorkKeyItem : public List2 {
 public:
  // Appended to the list, holding the record (null: no keys).
  WorkKeyItem(WorkKeyList* owner, const WORKKEYINFO* record);
  ~WorkKeyItem() override;
  WorkKeyItem(const WorkKeyItem&) = delete;
  WorkKeyItem& operator=(const WorkKeyItem&) = delete;

  // Gathers this item's record alone (no from item, or `from` is this item), or the records of
  // the items after `from` up to this item (the keys since the situation that holds `from`),
  // marking their entries taken.
  void get(RSIT_WORKKEYINFO* out, WorkKeyItem* from);
  // Releases the item: free and no longer in use.
  void Free();

  WorkKeyItem* next_item() const { return static_cast<WorkKeyItem*>(next); }

  WorkKeyList* list;
  RSIT_WORKKEYINFO info = {};
  DWORD flags = 0;
};

class WorkKeyList {
 public:
  // Makes the list's semaphore; 0, or 1 when it cannot be made.
  int open();
  // Deletes every item and closes the semaphore.
  void close();
  // Offers a change record from the update cycle: 1 when it was added, 0 when the key had come
  // through the hook's pending record already.
  int offer(const WORKKEYINFO* record);
  // Gives the caller the current item in *held (fetch: take the hook's pending keys first).
  // Like a key's offer, it deletes the released items at the head of the list.
  void get(WorkKeyItem** held, int fetch);

  WorkKeyItem* current() const { return static_cast<WorkKeyItem*>(tail); }

  HANDLE semaphore = nullptr;
  DWORD outstanding = 0;  // keys taken from the pending record whose notices are still on their way
  List2* head = nullptr;
  List2* tail = nullptr;

 private:
  void add(const WORKKEYINFO* record);
  void delete_free_items();
  void lock();
  void unlock();
};

// The library's one list.
extern WorkKeyList Sit_workkeys;
