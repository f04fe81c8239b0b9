// Describing an area by its verbosity entry: the walk over the entry's states, the remembered
// state flags, the values of state bits, and the type name.
#include "area_description.h"

#include "area.h"
#include "area_description_internal.h"
#include "description_links.h"
#include "qvl_pro_s.h"
#include "utterance.h"

BYTE remembered_state_flags[STATE_FLAG_BYTES];

namespace {

constexpr DWORD FIRST_DERIVED_STATE = STATE_FRAME_INFO;
constexpr DWORD LAST_DERIVED_STATE = STATE_TRACKBAR_POSITION;
constexpr int LAST_SLOT = 43;

enum ValueOption : BYTE { SAY_PROMPT = 0, SAY_NOTHING = 1, SAY_USER_TEXT = 2 };

// The group a state is spoken in under the filter; 0 when it is not spoken at all.
DWORD group_under_filter(const StateVerb* state, DWORD filter) {
  if (filter != EVERY_STATE && filter != EVERY_STATE_UNORDERED_LAST && state->state != filter)
    return 0;
  if (filter == EVERY_STATE_UNORDERED_LAST && state->order == 0) return 3;
  return state->order;
}

// Takes the state's remembered flag and stores the state's flags in its slot; true when the
// reference area is to be compared with instead of the previous one.
bool remember_state(const StateVerb* state, bool dry_run, const Area* reference) {
  int slot = state_flag_slot(state->state);
  if (slot == 0) return false;
  BYTE& remembered = remembered_state_flags[slot - 1];
  BYTE before = remembered;
  remembered = state->flags;
  if (dry_run) remembered = before;
  return reference != nullptr && (state->flags & 1) != 0 && (before & 1) != 0;
}

// The value of a state bit: 1 when the spoken item names the area's type.
int describe_state_bit(const StateCall& call, const StateVerb* state) {
  BYTE value = call.area->states[state->state];
  if (call.comparison != nullptr && call.comparison->states[state->state] == value) return 0;
  // A value without an item of its own says what value 0 says without an item.
  if (value >= state->len || state->items == nullptr) {
    if (call.utterance != nullptr) call.utterance->add_prompt(PROMPT_STATE_UNKNOWN, 0);
    return 0;
  }
  int prompt = value == 0 ? PROMPT_STATE_UNKNOWN : static_cast<int>(state->base_prompt + value - 1);
  const ValVerb& item = state->items[value];
  switch (item.opt) {
    case SAY_NOTHING:
      return 0;
    case SAY_USER_TEXT:
      if (call.utterance != nullptr) call.utterance->add_text(item.user, 0);
      return item.includes_type != 0 ? 1 : 0;
    default:
      if (call.utterance != nullptr) call.utterance->add_prompt(prompt, 0);
      return item.opt == SAY_PROMPT && item.prompt_includes_type != 0 ? 1 : 0;
  }
}

}  // namespace

int state_flag_slot(DWORD code) {
  if (code == 0) return 0;
  if (code < 31) return static_cast<int>(code);
  if (code > 255) return LAST_SLOT;
  int slot = 286 - static_cast<int>(code);
  return slot > LAST_SLOT ? LAST_SLOT : slot;
}

void reset_state_flags() {
  for (BYTE& flag : remembered_state_flags) flag = 0;
}

int describe_area_by_verbosity(const ReaderSituation* situation, UString* utterance,
                               const AreaVerbosity* entry, const Area* area, DWORD flags,
                               const Area* previous, const Area* reference, DWORD group,
                               DWORD position, DWORD state_filter) {
  if (entry == nullptr || area == nullptr) return 0;
  if (position != ANY_POSITION && position != entry->order) return 0;
  int names_type = 0;
  for (const StateVerb* state = entry->first_state(); state != nullptr;
       state = state->next_state()) {
    DWORD order = group_under_filter(state, state_filter);
    if (order == 0 || (group != ANY_GROUP && order != group)) continue;
    StateCall call = {situation, utterance, entry, area, flags, previous, false};
    if ((flags & DESCRIBE_REMEMBER_FLAGS) != 0 &&
        remember_state(state, utterance == nullptr, reference)) {
      call.comparison = reference;
      call.reference_chosen = true;
    }
    if (state->state < AREA_STATES)
      names_type |= describe_state_bit(call, state);
    else if (utterance != nullptr && state->state >= FIRST_DERIVED_STATE &&
             state->state <= LAST_DERIVED_STATE)
      describe_derived_state(call, state->state);
  }
  const bool cell_position =
      state_filter == STATE_CELL_POSITION && (flags & DESCRIBE_COSTLY_FACTS) != 0;
  if (situation != nullptr && utterance != nullptr &&
      (cell_position || state_filter == STATE_TABLE_CAPTION))
    say_area_state_value(description_links().focus_of(situation), state_filter, area, utterance);
  return names_type;
}

void describe_area_complete(const ReaderSituation* situation, UString* utterance,
                            const AreaVerbosity* entry, const Area* area, const Area* previous,
                            const Area* reference, DWORD flags) {
  describe_area_by_verbosity(situation, utterance, entry, area, flags, previous, reference, 1,
                             ANY_POSITION, EVERY_STATE);
  for (DWORD position = 0; position <= 1; ++position)
    describe_area_by_verbosity(situation, utterance, entry, area, flags, previous, reference, 2,
                               position, EVERY_STATE);
  describe_area_by_verbosity(situation, utterance, entry, area, flags, previous, reference, 3,
                             ANY_POSITION, EVERY_STATE);
  if (utterance != nullptr) utterance->flush();
}

void say_area_type_name(UString* utterance, const AreaVerbosity* entry, const Area* area,
                        DWORD position) {
  if (utterance == nullptr || entry == nullptr || area == nullptr) return;
  if (position != ANY_POSITION && position != entry->order) return;
  if (entry->control == 0) {
    utterance->add_prompt(static_cast<int>(PROMPT_AREA_SPEAK + area_type_name_index(area->type)),
                          0);
  } else if (entry->control == 1 && entry->user != nullptr) {
    DWORD* codes = qvlpro_ConvertW(entry->user);
    utterance->add_codes(codes, 0);
    qvlpro_DeleteStringD(codes);
  }
  utterance->flush();
}
