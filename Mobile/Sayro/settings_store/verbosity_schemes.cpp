// Verbosity schemes in memory: states and their items, filling a scheme from the defaults,
// freeing it, and the copies and comparisons that the settings dialogs use.
#include <new>

#include "heap_strings.h"
#include "patterns.h"
#include "verbosity_schemes.h"

VerbosityDefault verbosity_defaults[2][VERBOSITY_ENTRIES];

StateVerb::StateVerb(AreaVerbosity* owner)
    : List3(owner != nullptr ? &owner->states : nullptr), entry(owner) {}

StateVerb::~StateVerb() { free_items(); }

void StateVerb::free_items() {
  if (items != nullptr)
    for (DWORD item = 0; item < len; ++item) DeleteString(&items[item].user);
  delete[] items;
  items = nullptr;
  len = 0;
}

bool StateVerb::make_items(DWORD count) {
  free_items();
  if (count == 0) return true;
  items = new (std::nothrow) ValVerb[count];
  if (items == nullptr) return false;
  for (DWORD item = 0; item < count; ++item) items[item] = {1, 0, 0, 0, nullptr};
  len = count;
  return true;
}

namespace {

void delete_states(AreaVerbosity* entry) {
  while (entry->states.first != nullptr) delete entry->first_state();
}

bool same_text(const WCHAR* a, const WCHAR* b) { return compare_string(a, b) != 0; }

bool same_item(const ValVerb& a, const ValVerb& b) {
  return a.opt == b.opt && a.includes_type == b.includes_type &&
         a.prompt_includes_type == b.prompt_includes_type && same_text(a.user, b.user);
}

}  // namespace

void init_scheme_entries(AreaVerbosity* entries, int braille) {
  for (int index = 0; index < VERBOSITY_ENTRIES; ++index) {
    const VerbosityDefault& from = verbosity_defaults[braille ? 1 : 0][index];
    AreaVerbosity& entry = entries[index];
    entry.index = index;
    entry.enable = from.enable;
    entry.order = from.order;
    entry.tree_order = from.tree_order;
    entry.control = from.control;
    entry.edge_enable = from.edge_enable;
    entry.braille = braille ? 1 : 0;
    entry.on_exit = 0;
    entry.padding = 0;
    entry.user = nullptr;
    entry.states = {nullptr, nullptr};
  }
}

void free_scheme(VerbosityScheme* scheme) {
  DeleteString(&scheme->name);
  for (AreaVerbosity& entry : scheme->entries) {
    DeleteString(&entry.user);
    delete_states(&entry);
  }
  scheme->flags = 0;
}

bool copy_val_verb(ValVerb* to, const ValVerb* from) {
  *to = *from;
  to->user = nullptr;
  if (from->user == nullptr) return true;
  SetString(&to->user, from->user);
  return to->user != nullptr;
}

StateVerb* copy_state_verb(AreaVerbosity* to, const StateVerb* from) {
  StateVerb* state = new StateVerb(to);
  if (state == nullptr) return nullptr;
  state->state = from->state;
  state->order = from->order;
  state->flags = from->flags;
  state->base_prompt = from->base_prompt;
  state->first_value = from->first_value;
  if (!state->make_items(from->len)) {
    delete state;
    return nullptr;
  }
  for (DWORD item = 0; item < from->len; ++item) copy_val_verb(&state->items[item], &from->items[item]);
  return state;
}

bool copy_area_verbosity(AreaVerbosity* to, const AreaVerbosity* from) {
  DeleteString(&to->user);
  delete_states(to);
  LIST3 states = to->states;
  *to = *from;
  to->states = states;
  to->user = nullptr;
  if (from->user != nullptr) SetString(&to->user, from->user);
  bool complete = from->user == nullptr || to->user != nullptr;
  for (StateVerb* state = from->first_state(); state != nullptr; state = state->next_state())
    if (copy_state_verb(to, state) == nullptr) complete = false;
  return complete;
}

bool copy_scheme(VerbosityScheme* to, const VerbosityScheme* from) {
  bool complete = true;
  for (int index = 0; index < VERBOSITY_ENTRIES; ++index)
    complete = copy_area_verbosity(&to->entries[index], &from->entries[index]) && complete;
  to->kind = from->kind;
  to->number = from->number;
  to->flags = from->flags;
  DeleteString(&to->name);
  if (from->name != nullptr) {
    SetString(&to->name, from->name);
    complete = complete && to->name != nullptr;
  }
  return complete;
}

bool same_state_verb(const StateVerb* a, const StateVerb* b) {
  if (a->len != b->len || a->order != b->order || a->state != b->state || a->flags != b->flags)
    return false;
  for (DWORD item = 0; item < a->len; ++item)
    if (!same_item(a->items[item], b->items[item])) return false;
  return true;
}

bool same_area_verbosity(const AreaVerbosity* a, const AreaVerbosity* b) {
  if (a->control != b->control || a->enable != b->enable || a->order != b->order ||
      a->tree_order != b->tree_order || a->edge_enable != b->edge_enable ||
      a->on_exit != b->on_exit || !same_text(a->user, b->user))
    return false;
  const StateVerb* x = a->first_state();
  const StateVerb* y = b->first_state();
  for (; x != nullptr && y != nullptr; x = x->next_state(), y = y->next_state())
    if (!same_state_verb(x, y)) return false;
  return x == nullptr && y == nullptr;
}

bool same_scheme(const VerbosityScheme* a, const VerbosityScheme* b) {
  if ((a->flags & ~SCHEME_FILE_FLAGS) != (b->flags & ~SCHEME_FILE_FLAGS) ||
      !same_text(a->name, b->name))
    return false;
  if (a->kind == 1 && a->name == nullptr) return true;
  for (int index = 0; index < VERBOSITY_ENTRIES; ++index)
    if (!same_area_verbosity(&a->entries[index], &b->entries[index])) return false;
  return true;
}

StateVerb* find_state_verb(const AreaVerbosity* entry, DWORD state) {
  for (StateVerb* found = entry->first_state(); found != nullptr; found = found->next_state())
    if (found->state == state) return found;
  return nullptr;
}
