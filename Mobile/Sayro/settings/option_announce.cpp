// Announcing an option: its name and its value added to an utterance, in the order lead text,
// name, scheme name, value prompt, spoken parameter value.
#include "option_links.h"
#include "option_prompts.h"
#include "option_values.h"
#include "options.h"
#include "prompt_variables.h"
#include "reader_settings.h"
#include "render.h"
#include "separate_item.h"
#include "settings_schema.h"
#include "speech_server_link.h"
#include "synth_prompt_fields.h"
#include "utterance.h"
#include "verbosity.h"

using namespace option_prompt;

namespace {

// Prompts are spoken as items of their own, keeping the announcement state.
constexpr DWORD SPEAK_AS_ITEM = 0x10008;
constexpr DWORD LAST_ATTRIBUTE_PART = 5;
constexpr DWORD NO_PROMPT = 0xFFFFFFFF;  // prompt 0 is a prompt of its own

constexpr DWORD attribute_names[] = {
    IDC_FONT,      IDC_SIZE,          IDC_COLOUR,   IDC_BCOLOUR, IDC_CAPITALS,
    IDC_SELECTED,  IDC_LINK,          IDC_UNDERLINE, IDC_WEIGHT, IDC_ITALICS,
    IDC_STRIKETHROUGH, IDC_SPELL,     IDC_GRAMMAR,  IDC_SCRIPT,  IDC_HEADING,
    IDC_EFFECT,    IDC_ANIMATION,     IDC_MEANING,  IDC_REPEATS};

// The pieces of one announcement; a zero prompt is left out.
struct ANNOUNCEMENT {
  DWORD lead[2] = {NO_PROMPT, NO_PROMPT};
  DWORD name = NO_PROMPT;
  const WCHAR* scheme_name = nullptr;
  DWORD value = NO_PROMPT;
  // Speaks a parameter value after the rest.
  void (*spoken_value)(UString* utterance, int argument) = nullptr;
  // Speaks the value as prompt variable A after the rest (a user scheme without a name).
  bool scheme_number = false;
};

void add(UString* utterance, const ANNOUNCEMENT& pieces) {
  if (utterance == nullptr) return;
  if (option_links().announce_value_only() == 0) {
    for (DWORD lead : pieces.lead)
      if (lead != NO_PROMPT) utterance->add_prompt(static_cast<int>(lead), SPEAK_AS_ITEM);
    if (pieces.name != NO_PROMPT) utterance->add_prompt(static_cast<int>(pieces.name), SPEAK_AS_ITEM);
  }
  if (pieces.scheme_name != nullptr) utterance->add_text(pieces.scheme_name, 0);
  if (pieces.value != NO_PROMPT) utterance->add_prompt(static_cast<int>(pieces.value), SPEAK_AS_ITEM);
  if (pieces.scheme_number) CallItemKind(utterance, FIELD_NUMBER_A, nullptr);
  if (pieces.spoken_value != nullptr) pieces.spoken_value(utterance, 0);
}

DWORD on_off(LONG value) { return value != 0 ? OP_VALUE_OFF_ON + 1 : OP_VALUE_OFF_ON; }

DWORD own_name(DWORD option_id) { return option_info_row(option_id)->name_prompt; }

DWORD status_name(DWORD option_id, LONG second) {
  switch (option_id) {
    case OPTION_NETWORK_CONNECTED: return SYSTEM_NETWORK_CONNECTED;
    case OPTION_EXTERNAL_POWER: return SYSTEM_EXTERNAL_POWER;
    case OPTION_BATTERY_PERCENT: return SYSTEM_BATTERY_PERCENT;
    case OPTION_BACKUP_BATTERY_PERCENT: return SYSTEM_BACKUP_BATTERY_PERCENT;
    case OPTION_VOLUME_PERCENT:
      return second != -1 ? SYSTEM_VOLUME_PERCENT_LR : SYSTEM_VOLUME_PERCENT;
    case OPTION_STORAGE_AVAILABLE: return SYSTEM_STORAGE_AVAILABLE;
    case OPTION_PROGRAM_MEMORY_AVAILABLE: return SYSTEM_PROGRAM_MEMORY_AVAILABLE;
    default: return SYSTEM_BATTERY_LIFETIME;
  }
}

void announce_status(DWORD option_id, UString* utterance) {
  LONG first, second;
  if (!system_status_value(option_id, &first, &second)) return;
  prompt_number_a = static_cast<DWORD>(first);
  prompt_number_b = static_cast<DWORD>(second);
  ANNOUNCEMENT pieces;
  pieces.name = status_name(option_id, second);
  if (option_id == OPTION_NETWORK_CONNECTED || option_id == OPTION_EXTERNAL_POWER)
    pieces.value = on_off(first);
  SeparateItem item(utterance);
  add(utterance, pieces);
}

// Speech is switched on for the announcement when it is off, and off again afterwards, with
// the announcement spoken at once.
void announce_speech_on(UString* utterance) {
  bool was_on = speech_link.speech_on;
  ANNOUNCEMENT pieces;
  pieces.value = was_on ? speech_on : speech_off;
  speech_link.speech_on = true;
  add(utterance, pieces);
  if (was_on) return;
  speech_link.idle = true;
  speech_link.speech_on = false;
  if (utterance == nullptr) return;
  utterance->flush();
  if (utterance->block_count == 0) return;
  utterance->render(1);
  utterance->clear();
  reset_render_stop_flag();
}

void scheme_pieces(ANNOUNCEMENT* pieces) {
  pieces->name = own_name(OPTION_VERBOSITY);
  if (reader_settings == nullptr) return;
  DWORD index = current_scheme();
  const VerbosityScheme& scheme = reader_settings->speech_schemes[index];
  if (scheme.name != nullptr) {
    pieces->scheme_name = scheme.name;
  } else if (index < SYSTEM_SCHEMES) {
    pieces->value = IDC_VERBOSITY_SCHEME + index;
  } else {
    prompt_number_a = scheme.number;
    pieces->scheme_number = true;
  }
}

// The lead of an attribute: the part's name (when given) and the attribute's name.
void attribute_pieces(DWORD part, DWORD bit, ANNOUNCEMENT* pieces) {
  if (part >= 1 && part <= LAST_ATTRIBUTE_PART) pieces->lead[0] = PARAM_STYLE_LIST + part;
  DWORD name = attribute_name_prompt(bit);
  if (name != 0) pieces->lead[1] = name;
  LONG value = 0;
  if (get_option(OPTION_ATTRIBUTE, &value, OPTION_VOICE_ROLE, part, bit)) pieces->value = on_off(value);
}

DWORD vf_flag_prompt(DWORD option_id, DWORD flags) {
  bool set = (flags & vf_flag_of_option(option_id)) != 0;
  switch (option_id) {
    case OPTION_VF_AUTO_SWITCH: return set ? vf_auto_switch_off : vf_auto_switch_on;
    case OPTION_VF_AUTO_SCROLL: return set ? vf_auto_scroll_off : vf_auto_scroll_on;
    default: return set ? vf_sticky_interactive_on : vf_sticky_interactive_off;
  }
}

// The pieces of the options whose value is a prompt of their own; false for the others.
bool value_pieces(DWORD option_id, DWORD part, DWORD bit, ANNOUNCEMENT* pieces) {
  LONG value = 0;
  bool has_value = get_option(option_id, &value, OPTION_VOICE_ROLE, part, bit) != 0;
  const OutputSettings* record = current_output_settings(reader_settings);
  switch (option_id) {
    case OPTION_VOLUME:
      pieces->name = own_name(option_id);
      pieces->spoken_value = say_volume;
      return true;
    case OPTION_SPEED:
      pieces->name = own_name(option_id);
      pieces->spoken_value = say_speed;
      return true;
    case OPTION_LANGUAGE:
      pieces->name = own_name(option_id);
      pieces->spoken_value = say_language;
      return true;
    case OPTION_VF_LOCK:
      pieces->name = vf_lock_flag != 0 ? vf_lock_on : vf_lock_off;
      return true;
    case OPTION_VF_REMEMBER:
      if (has_value) pieces->name = value != 0 ? vf_remember_on : vf_remember_off;
      return true;
    case OPTION_VF_AUTO_SWITCH:
    case OPTION_VF_AUTO_SCROLL:
    case OPTION_VF_STICKY_INTERACTIVE:
      if (record != nullptr) pieces->name = vf_flag_prompt(option_id, record->vf_flags);
      return true;
    case OPTION_MODE: {
      const CURRENT_FOCUS_VIEW* focus = option_links().current_focus();
      if (focus != nullptr) pieces->value = focus_mode_prompt(focus->kind, focus->state_flags);
      return true;
    }
    case OPTION_ATTRIBUTE:
      attribute_pieces(part, bit, pieces);
      return true;
    case OPTION_PUNCTUATION:
    case OPTION_CAPS:
    case OPTION_CHAR_ECHO:
    case OPTION_MONITOR_MARKERS:
    case OPTION_MAGNIFY_ON:
      pieces->name = own_name(option_id);
      if (has_value) pieces->value = option_value_name(value, option_id);
      return true;
    case OPTION_VF_SELECT:
      if (vf_available_flag) pieces->name = own_name(option_id);
      pieces->value = on_off(text_selection_flag);
      return true;
    case OPTION_COLUMNS:
      if (has_value) pieces->value = value != 0 ? column_mode : row_mode;
      return true;
    case OPTION_VERBOSITY:
      scheme_pieces(pieces);
      return true;
    case OPTION_SPEECH_WHEN_PHONE_LOCKED:
    case OPTION_VERBOSE_ALPHABET:
    case OPTION_AUTO_SPEECH:
      if (reader_settings == nullptr) return true;
      pieces->name = own_name(option_id);
      pieces->value = option_value_name(global_switch(option_id), option_id);
      return true;
    default:
      return false;
  }
}

}  // namespace

void announce_option(DWORD option_id, UString* utterance, DWORD part, DWORD bit) {
  if (option_id >= OPTION_NETWORK_CONNECTED && option_id <= OPTION_BATTERY_LIFETIME) {
    announce_status(option_id, utterance);
    return;
  }
  if (option_id == OPTION_SPEECH_ON) {
    announce_speech_on(utterance);
    return;
  }
  ANNOUNCEMENT pieces;
  if (value_pieces(option_id, part, bit, &pieces)) add(utterance, pieces);
}

DWORD attribute_name_prompt(DWORD bit) {
  if (bit < 1 || bit > sizeof attribute_names / sizeof attribute_names[0]) return 0;
  return attribute_names[bit - 1];
}
