#include "action.h"

#include <new>

#include <stddef.h>

#include "heap_strings.h"
#include "patterns.h"

namespace {

constexpr WORD ACTION_SECTION = 26;
constexpr WORD ACTION_KEYTEST_SECTION = 55;
constexpr WORD ACTION_NAME_FIELD = 1511;

void delete_list(List2** head) {
  while (*head != nullptr) delete *head;
}

}  // namespace

Action* marked_action = nullptr;

ATLAS_LINE action_lines[2] = {
    {1510, 0, 4, offsetof(ACTION_RECORD, id), 0, -1, 0, 0, "id"},
    {1627, 0, 4, offsetof(ACTION_RECORD, restore), 0, -1, 0, 0, "restore"},
};

ATLAS_LINE action_keytest_lines[2] = {
    {2619, 0, 4, offsetof(ACTION_KEYTEST_RECORD, flags), 0, -1, 0, 0, "flags"},
    {2620, 0, 4, offsetof(ACTION_KEYTEST_RECORD, compare), 0, -1, 0, 0, "compare"},
};

Action_keytest::Action_keytest(List2** head, List2** tail) : List2(head, tail) {}

Action_keytest::Action_keytest(const Action_keytest* source, List2** head, List2** tail)
    : List2(head, tail), record(source->record) {}

Action_keytest::~Action_keytest() = default;

Action_keytest* Action_keytest::copy(List2** head, List2** tail) const {
  return new (std::nothrow) Action_keytest(this, head, tail);
}

void Action_keytest::Save(void* file) {
  WriteSection(file, ACTION_KEYTEST_SECTION);
  WriteSetData(file, action_keytest_lines, 2, &record);
  WriteSectionEnd(file);
}

Action::Action(List2** head, List2** tail) : List2(head, tail) {}

Action::Action(Action* source, List2** head, List2** tail) : List2(head, tail) {
  NewString(&name, source->name);
  record = source->record;
  if (marked_action == source) marked_action = this;
  delete_contents();
  for (const Operation* op = source->first_operation(); op != nullptr; op = op->next_operation())
    op->copy(&operations_head, &operations_tail);
  for (const Action_keytest* test = source->first_keytest(); test != nullptr;
       test = test->next_keytest())
    test->copy(&keytests_head, &keytests_tail);
}

Action::~Action() {
  if (marked_action == this) marked_action = nullptr;
  DeleteString(&name);
  delete_contents();
}

void Action::delete_contents() {
  delete_list(&operations_head);
  delete_list(&keytests_head);
}

void Action::Save(void* file) {
  WriteSection(file, ACTION_SECTION);
  WriteString(file, ACTION_NAME_FIELD, name);
  WriteSetData(file, action_lines, 2, &record);
  for (Operation* op = first_operation(); op != nullptr; op = op->next_operation()) op->Save(file);
  for (Action_keytest* test = first_keytest(); test != nullptr; test = test->next_keytest())
    test->Save(file);
  WriteSectionEnd(file);
}

int compare_actions(const Action* a, const Action* b) {
  if (a->record.id != b->record.id || a->record.restore != b->record.restore ||
      !compare_string(a->name, b->name))
    return 0;
  const Operation* x = a->first_operation();
  const Operation* y = b->first_operation();
  for (; x != nullptr && y != nullptr; x = x->next_operation(), y = y->next_operation())
    if (!x->compare(y)) return 0;
  if (x != nullptr || y != nullptr) return 0;
  const Action_keytest* s = a->first_keytest();
  const Action_keytest* t = b->first_keytest();
  for (; s != nullptr && t != nullptr; s = s->next_keytest(), t = t->next_keytest())
    if (s->record.flags != t->record.flags || s->record.compare != t->record.compare) return 0;
  return s == nullptr && t == nullptr;
}

int compare_action_lists(const Action* a, const Action* b) {
  for (; a != nullptr && b != nullptr; a = a->next_action(), b = b->next_action())
    if (!compare_actions(a, b)) return 0;
  return a == nullptr && b == nullptr;
}

int copy_action_list(const Action* from, List2** head, List2** tail) {
  delete_action_list(head, tail);
  int complete = 1;
  for (; from != nullptr; from = from->next_action())
    if (new (std::nothrow) Action(const_cast<Action*>(from), head, tail) == nullptr) complete = 0;
  return complete;
}

void delete_action_list(List2** head, List2**) { delete_list(head); }
