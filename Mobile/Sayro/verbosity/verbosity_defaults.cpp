// The built-in default records of the verbosity entries, from which every scheme is filled
// and completed, and the merging of what a scheme file holds with them.
#include <initializer_list>
#include <new>

#include "area_types.h"
#include "heap_strings.h"
#include "qvl_pro_s.h"
#include "verbosity.h"


namespace {

constexpr int SPEECH = 0;
constexpr int BRAILLE = 1;
constexpr DWORD AREA_TYPE_PROMPT = 3548;
constexpr DWORD FIRST_SPEECH_CONTEXT_PROMPT = 3757;
constexpr DWORD FIRST_BRAILLE_CONTEXT_PROMPT = 986;
constexpr DWORD LOW_LEVEL_BITS = 0x400;
constexpr DWORD CELL_POSITION = 4096;
constexpr DWORD TABLE_CAPTION = 4097;

// The context entries, in the order of their name prompts, and the type each copies.
struct CONTEXT_ENTRY {
  int entry;
  AREA_TYPE source;
};
constexpr CONTEXT_ENTRY context_entries[] = {
    {0, ITEM},  {53, SYMBOL}, {54, ITEM}, {55, ITEM}, {56, ITEM},         {57, CELL},
    {58, ITEM}, {59, TAB},    {60, ITEM}, {63, CHECKCONTROL}, {64, RADIOCONTROL}};

bool defaults_built = false;

void set_speech_modes(VerbosityDefault& record, DWORD flags) {
  switch (flags & 3) {
    case 0:
      record.enable = 1, record.order = 1, record.tree_order = 0;
      break;
    case 1:
      record.enable = 1, record.order = 0, record.tree_order = 0;
      break;
    default:
      record.enable = 0, record.order = 1, record.tree_order = 2;
  }
}

void set_braille_modes(VerbosityDefault& record, int type, DWORD flags) {
  record.enable = type == PANE ? 0 : 1;
  record.tree_order = type == PANE ? 2 : 0;
  switch (flags & 0x30000) {
    case 0x10000:
      record.order = 1;
      break;
    case 0x20000:
      record.order = 0;
      break;
    default:
      record.enable = 0, record.tree_order = 2, record.order = 1;
  }
}

void set_type_record(int output, int type, int entry) {
  VerbosityDefault& record = verbosity_defaults[output][entry];
  const AREA_INFO& row = area_data[type];
  record.area_type = type;
  record.state_mask = row.state_mask;
  record.name_prompt = AREA_TYPE_PROMPT + area_type_name_index(type);
  if (output == SPEECH)
    set_speech_modes(record, row.reader_flags);
  else
    set_braille_modes(record, type, row.reader_flags);
  record.control = 0;
  record.edge_enable = (row.reader_flags & 4) ? 0 : 1;
  record.states.index = entry;
  record.states.braille = static_cast<BYTE>(output);
}

void set_context_records(int output) {
  DWORD prompt = output == SPEECH ? FIRST_SPEECH_CONTEXT_PROMPT : FIRST_BRAILLE_CONTEXT_PROMPT;
  for (const CONTEXT_ENTRY& context : context_entries) {
    VerbosityDefault& record = verbosity_defaults[output][context.entry];
    record = verbosity_defaults[output][verbosity_entry_index_of_type(context.source)];
    record.name_prompt = prompt++;
    record.states.index = context.entry;
  }
}

bool has_text(DWORD prompt) {
  const WCHAR* text = qvlpro_GetPromptW(static_cast<int>(prompt));
  return text != nullptr && text[0] != 0;
}

bool type_in(int type, std::initializer_list<int> types) {
  for (int listed : types)
    if (listed == type) return true;
  return false;
}

// Whether record `entry` of type `type` gets a default state of `code`.
bool gets_default_state(int entry, int type, DWORD code) {
  if (code < AREA_STATES) return (area_data[type].state_mask & (1u << code)) != 0;
  switch (code) {
    case 239:
      return type == PANE;
    case 240:
    case 244:
    case 246:
      return type == CELL;
    case 241:
      return type == PROGRESS;
    case 242:
      return type_in(type, {PANE, LINK, GRAPHIC, TEXTLINK});
    case 243:
      return type == TABLE;
    case 245:
      return type_in(type, {WORKSPACE, PANE, TABLE, EDIT, GRAPHIC, DRAWING}) ||
             (type == ITEM && entry == verbosity_entry_index_of_type(ITEM));
    case 247:
      return !type_in(type, {MENU, TOOLBAR, MENUBAR, MENU_EMBEDDED});
    case 248:
      return true;
    case 249:
      return type_in(type, {MENU, POPUP_COMBO, MENU_EMBEDDED, LISTBOX, TREE, LISTVIEW, ITEM,
                            CHECKCONTROL, RADIOCONTROL});
    case 250:
    case 251:
    case 252:
      return type == CELL || area_data[type].level_bits >= LOW_LEVEL_BITS;
    case 253:
      return type == SCROLL;
    case 254:
      return type == TRACKBAR;
    default:
      return false;
  }
}

// The order of an added derived state; -1 keeps the order of the default construction.
int derived_state_order(int output, int type, DWORD code) {
  if (code == 250 || code == 251 || code == 252) return type == CELL ? 1 : 0;
  if (output == SPEECH) {
    if (type_in(static_cast<int>(code), {239, 240, 242, 243, 244, 245, 246, 247, 248, 253}))
      return 0;
    return -1;
  }
  if (code == 239 || code == 243) return 3;
  if (type_in(static_cast<int>(code), {242, 247, 248, 253})) return 0;
  return -1;
}

// The prompts of a state-table row after its name prompt (word 0, which names the state and
// is none of its values): its first and last spoken value and its first Braille value.
constexpr int FIRST_SPEECH_VALUE = 1;
constexpr int LAST_SPEECH_VALUE = 2;
constexpr int FIRST_BRAILLE_VALUE = 3;

// The row of `entry` in a state's list of entries with prompts of their own, or null.
const STATE_ENTRY_PROMPTS* entry_prompts(const void* list, int entry) {
  for (auto* row = static_cast<const STATE_ENTRY_PROMPTS*>(list);
       row != nullptr && row->entry != NO_STATE_ENTRY; ++row)
    if (row->entry == static_cast<DWORD>(entry)) return row;
  return nullptr;
}

// Whether a value list (ending with 0; null: every value) holds `value`.
bool is_spoken_value(const BYTE* values, DWORD value) {
  if (values == nullptr) return true;
  for (; *values != 0; ++values)
    if (*values == value) return true;
  return false;
}

// The items of a state bit: one per value of its spoken range, and its base prompt, the first
// value prompt of the output or of the entry's own prompts. Only speech values in the spoken
// list whose prompt has a text are spoken.
void fill_state_bit(StateVerb* state, int output, int entry, DWORD code) {
  const STATE_INFO& row = state_info[code];
  const BYTE* spoken = static_cast<const BYTE*>(row.reader_lists[SPOKEN_VALUES]);
  state->base_prompt =
      output == SPEECH ? row.prompts[FIRST_SPEECH_VALUE] : row.prompts[FIRST_BRAILLE_VALUE];
  const STATE_ENTRY_PROMPTS* own = entry_prompts(
      row.reader_lists[output == SPEECH ? SPEECH_ENTRY_PROMPTS : BRAILLE_ENTRY_PROMPTS], entry);
  if (own != nullptr) {
    state->base_prompt = own->base_prompt;
    if (output == SPEECH && own->spoken_values != nullptr) spoken = own->spoken_values;
  }
  if (output == BRAILLE) state->order = 0;
  DWORD values = row.prompts[LAST_SPEECH_VALUE] - row.prompts[FIRST_SPEECH_VALUE] + 1;
  if (!state->make_items(values + 1) || output == BRAILLE) return;
  for (DWORD value = 1; value < state->len; ++value) {
    if (!is_spoken_value(spoken, value) || !has_text(state->base_prompt + value - 1)) continue;
    state->items[value].opt = 0;
    state->items[value].prompt_includes_type = 0;
    if (state->first_value < 0) state->first_value = static_cast<int>(value);
  }
  if (state->first_value < 0) state->order = 0;
}

void add_default_state(int output, int entry, DWORD code) {
  VerbosityDefault& record = verbosity_defaults[output][entry];
  StateVerb* state = new StateVerb(&record.states);
  if (state == nullptr) return;  // skipped
  state->state = static_cast<WORD>(code);
  if (output == SPEECH && code == 25 && record.area_type == CELL) state->flags = 1;
  state->order = record.order == 0 ? 1 : record.order == 1 ? 2 : 0;
  if (code < AREA_STATES) {
    fill_state_bit(state, output, entry, code);
    return;
  }
  int order = derived_state_order(output, static_cast<int>(record.area_type), code);
  if (order >= 0) state->order = static_cast<BYTE>(order);
}

void add_default_states(int output, int entry) {
  int type = static_cast<int>(verbosity_defaults[output][entry].area_type);
  for (int index = 0; index < VERBOSITY_STATES; ++index) {
    DWORD code = verbosity_state_code(index);
    if (code == CELL_POSITION || code == TABLE_CAPTION) continue;
    if (gets_default_state(entry, type, code)) add_default_state(output, entry, code);
  }
}

bool is_quiet_state(DWORD code) {
  return code == 25 || code == 239 || code == 240 || code == 244 || code == 246 || code == 247;
}

}  // namespace

void build_default_verbosity() {
  if (defaults_built) return;
  for (int output = SPEECH; output <= BRAILLE; ++output) {
    for (int type = 0; type < NUM_TYPES; ++type) {
      int entry = verbosity_entry_index_of_type(type);
      if (entry >= 0) set_type_record(output, type, entry);
    }
    set_context_records(output);
    for (int entry = 0; entry < VERBOSITY_ENTRIES; ++entry) add_default_states(output, entry);
  }
  defaults_built = true;
}

void free_default_state_lists() {
  if (!defaults_built) return;
  for (auto& output : verbosity_defaults)
    for (VerbosityDefault& record : output)
      while (record.states.states.first != nullptr) delete record.states.first_state();
  defaults_built = false;
}

int merge_state_with_default(StateVerb* state) {
  const AreaVerbosity* entry = state->entry;
  const VerbosityDefault& record = verbosity_defaults[entry->braille ? 1 : 0][entry->index];
  const StateVerb* fallback = find_state_verb(&record.states, state->state);
  if (fallback == nullptr) return 0;
  state->base_prompt = fallback->base_prompt;
  if (state->first_value < 0) state->first_value = fallback->first_value;
  if (state->len == fallback->len) {
    for (DWORD item = 0; item < state->len; ++item)
      state->items[item].prompt_includes_type = fallback->items[item].prompt_includes_type;
    return 1;
  }
  ValVerb* items = new (std::nothrow) ValVerb[fallback->len];
  if (items == nullptr) return 1;  // keeps its own items
  for (DWORD item = 0; item < fallback->len; ++item) {
    if (item < state->len) {
      items[item] = state->items[item];
      state->items[item].user = nullptr;
    } else {
      copy_val_verb(&items[item], &fallback->items[item]);
    }
  }
  state->free_items();
  state->items = items;
  state->len = fallback->len;
  return 1;
}

void merge_scheme_defaults(VerbosityScheme* scheme) {
  bool system = scheme->kind == 0;
  for (AreaVerbosity& entry : scheme->entries) {
    VerbosityDefault& record = verbosity_defaults[entry.braille ? 1 : 0][entry.index];
    bool spoken = system && scheme->number == 3 && entry.enable;
    bool item_entry = static_cast<int>(entry.index) == verbosity_entry_index_of_type(ITEM);
    for (StateVerb* fallback = record.states.first_state(); fallback != nullptr;
         fallback = fallback->next_state()) {
      if (find_state_verb(&entry, fallback->state) != nullptr) continue;
      bool to_head = false;
      if (is_quiet_state(fallback->state)) {
        fallback->order = spoken ? 3 : 0;
      } else if (fallback->state == 245) {
        to_head = system && item_entry;
        fallback->order = to_head ? 1 : spoken ? 3 : 0;
      }
      StateVerb* copy = copy_state_verb(&entry, fallback);
      if (copy != nullptr && to_head) copy->move_to_head();
    }
  }
}

// The type-name prompts follow the area-type table's own numbering of the types (a PANE is
// "Pane", not the name at its place in the enumeration); an unknown type is "Unknown".
DWORD area_type_name_index(int type) {
  return type > INVALID && type < NUM_TYPES ? area_data[type].stored_index : 0;
}
