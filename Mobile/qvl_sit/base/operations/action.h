// An action: what the system does for one action id (a command bound to a key, or an event),
// a named, ordered list of operations with key tests that qualify it. Actions live in maps
// and in detection filters; each map keeps a table of its actions by id.
#pragma once

#include <windows.h>

#include "list2.h"
#include "operation.h"
#include "tagged_files.h"

class Detect_Atlas;

constexpr DWORD ACTION_IDS = 725;  // valid ids are 0..724

struct ACTION_RECORD {
  DWORD id;
  DWORD restore;  // a flag word for the operations engine
};

struct ACTION_KEYTEST_RECORD {
  DWORD flags;
  DWORD compare;
};

extern ATLAS_LINE action_lines[2];
extern ATLAS_LINE action_keytest_lines[2];

class Action_keytest : public List2 {
 public:
  Action_keytest(List2** head, List2** tail);
  Action_keytest(const Action_keytest* source, List2** head, List2** tail);
  ~Action_keytest() override;
  Action_keytest(const Action_keytest&) = delete;
  Action_keytest& operator=(const Action_keytest&) = delete;

  Action_keytest* copy(List2** head, List2** tail) const;
  // Section 55 with the record.
  void Save(void* file);
  Action_keytest* next_keytest() const { return static_cast<Action_keytest*>(next); }

  ACTION_KEYTEST_RECORD record = {0, 0};
};

class Action : public List2 {
 public:
  // An empty action with the default record, appended to the list.
  Action(List2** head, List2** tail);
  // A deep copy of `source`, appended; the mark moves to the copy when the source had it.
  Action(Action* source, List2** head, List2** tail);
  ~Action() override;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

  // Section 26: the name, the record, the operations and the key tests.
  void Save(void* file);
  Action* next_action() const { return static_cast<Action*>(next); }
  Operation* first_operation() const { return static_cast<Operation*>(operations_head); }
  Action_keytest* first_keytest() const { return static_cast<Action_keytest*>(keytests_head); }

  List2* keytests_head = nullptr;
  List2* keytests_tail = nullptr;
  List2* operations_head = nullptr;
  List2* operations_tail = nullptr;
  WCHAR* name = nullptr;
  ACTION_RECORD record = {0, 0xFFFFFF};

 private:
  void delete_contents();
};

// The action that the reader's editing functions marked; cleared when it is destroyed.
extern Action* marked_action;

// Equal records, names, operations and key tests, pairwise and in order.
int compare_actions(const Action* a, const Action* b);
// Both lists of the same length with each pair equal.
int compare_action_lists(const Action* a, const Action* b);
// Replaces the actions of one list by copies of another's; returns 0 when a copy failed.
int copy_action_list(const Action* from, List2** head, List2** tail);
// Deletes every action of the list.
void delete_action_list(List2** head, List2** tail);

// Fills a table of ACTION_IDS entries from the list: an id of 725 or more is deleted, and of
// two actions with one id the later stays. 1 when any action was deleted. A null table does
// nothing.
int SetupActionPointers(Action** table, Action* first);
// The same over a table of its own (for a filter's actions).
int remove_duplicate_actions(Action* first);

// The conversions applied when a map file's action section closes.
void fix_old_action(Action* action, Detect_Atlas* map);
