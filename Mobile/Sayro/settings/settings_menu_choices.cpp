// The choices an item of the spoken settings menu offers: fixed lists named by prompts, and the
// lists made from the synthesiser, the loaded detection maps and the voices.
#include <stdio.h>
#include <string.h>

#include <new>

#include "atlas_lists.h"
#include "detect_atlas.h"
#include "heap_strings.h"
#include "language_prompts.h"
#include "levels.h"
#include "options.h"
#include "settings_menu_internal.h"
#include "speech_server_link.h"
#include "synth_languages.h"
#include "synth_open.h"
#include "synth_params.h"
#include "synth_voices.h"

namespace {

constexpr int rp_bitse = 1757;
constexpr int rp_bitsf = 1758;
constexpr int rp_bits17 = 1766;
constexpr int rp_bits18 = 1767;
constexpr int PROMPT_SPELL = 3027;
constexpr int PROMPT_DELIMITER = 5936;
constexpr int PROMPT_QUORVEL_KEY_TIMEOUT = 5891;
constexpr int PROMPT_SAYRO_KEY_TIMEOUT = 5896;
constexpr int PROMPT_SAYRO_COMMAND_TIMEOUT = 5902;
constexpr int PROMPT_CALL_VOLUME = 5918;
constexpr DWORD VALUE_SET_CHOICES = 9;
constexpr int NO_PROMPT = -1;

struct FixedChoice {
  DWORD value;
  int prompt;
};

// A list of choices named by prompts; the values end with a prompt of NO_PROMPT.
struct FixedChoices {
  DWORD id;
  bool check_boxes;
  FixedChoice choices[10];
};

const FixedChoices fixed_choices[] = {
    {MENU_ECHO, false, {{0, 2858}, {1, 2859}, {3, 2860}, {2, 2861}, {0, NO_PROMPT}}},
    {MENU_CAPS_TYPE, false, {{0, 5885}, {1, 5886}, {0, NO_PROMPT}}},
    {MENU_SPEECH_ON, false, {{0, rp_bits18}, {1, rp_bits17}, {0, NO_PROMPT}}},
    {MENU_NUMBERS, false, {{0, 2832}, {1, 2834}, {3, 2833}, {0, NO_PROMPT}}},
    {MENU_ATTRIBUTES,
     true,
     {{0, 2836},
      {0x20, 2839},
      {0x08, 2840},
      {0x02, 2843},
      {0x40, 2844},
      {0x200, 2848},
      {0x400, 2849},
      {0x100, 2847},
      {0x80, 2845},
      {0, NO_PROMPT}}},
    // The four system schemes by their indices, in the order the verbosity dial's digits give.
    {MENU_VERBOSITY_SCHEME, false, {{0, 3875}, {1, 3876}, {2, 3877}, {3, 3878}, {0, NO_PROMPT}}},
    {MENU_READER_KEY_TIMEOUT,
     false,
     {{1, PROMPT_QUORVEL_KEY_TIMEOUT + 1},
      {2, PROMPT_QUORVEL_KEY_TIMEOUT + 2},
      {3, PROMPT_QUORVEL_KEY_TIMEOUT + 3},
      {4, PROMPT_QUORVEL_KEY_TIMEOUT + 4},
      {0, PROMPT_QUORVEL_KEY_TIMEOUT},
      {0, NO_PROMPT}}},
    {MENU_KEY_TIMEOUT,
     false,
     {{1, PROMPT_SAYRO_KEY_TIMEOUT + 1},
      {2, PROMPT_SAYRO_KEY_TIMEOUT + 2},
      {3, PROMPT_SAYRO_KEY_TIMEOUT + 3},
      {4, PROMPT_SAYRO_KEY_TIMEOUT + 4},
      {5, PROMPT_SAYRO_KEY_TIMEOUT + 5},
      {0, PROMPT_SAYRO_KEY_TIMEOUT},
      {0, NO_PROMPT}}},
    {MENU_SPEECH_WHEN_LOCKED, false, {{1, rp_bits18}, {0, rp_bits17}, {0, NO_PROMPT}}},
    {MENU_MOUSE_STOPPED, false, {{0, rp_bits18}, {1, rp_bits17}, {0, NO_PROMPT}}},
    {MENU_KEYBOARD_OR_MOUSE, false, {{0, 5883}, {1, 5884}, {0, NO_PROMPT}}},
    {MENU_VERBOSE_ALPHABET, false, {{0, rp_bitsf}, {1, rp_bitse}, {0, NO_PROMPT}}},
    {MENU_COMMAND_TIMEOUT,
     false,
     {{1, PROMPT_SAYRO_COMMAND_TIMEOUT + 1},
      {2, PROMPT_SAYRO_COMMAND_TIMEOUT + 2},
      {3, PROMPT_SAYRO_COMMAND_TIMEOUT + 3},
      {4, PROMPT_SAYRO_COMMAND_TIMEOUT + 4},
      {5, PROMPT_SAYRO_COMMAND_TIMEOUT + 5},
      {6, PROMPT_SAYRO_COMMAND_TIMEOUT + 6},
      {0, NO_PROMPT}}},
    {MENU_AUTO_SPEECH, false, {{1, rp_bitsf}, {0, rp_bitse}, {0, NO_PROMPT}}},
    {MENU_ATTENUATION,
     false,
     {{0, PROMPT_CALL_VOLUME},
      {1, PROMPT_CALL_VOLUME + 1},
      {2, PROMPT_CALL_VOLUME + 2},
      {3, PROMPT_CALL_VOLUME + 3},
      {4, PROMPT_CALL_VOLUME + 4},
      {5, PROMPT_CALL_VOLUME + 5},
      {0, NO_PROMPT}}},
};

const FixedChoices* fixed_choices_of(DWORD id) {
  for (const FixedChoices& list : fixed_choices)
    if (list.id == id) return &list;
  return nullptr;
}

void add_fixed_choices(SimpleGuiItem* item, const FixedChoices& list) {
  for (const FixedChoice& choice : list.choices) {
    if (choice.prompt == NO_PROMPT) break;
    add_menu_choice(item, choice.value, menu_prompt(choice.prompt), list.check_boxes);
  }
}

// Volume or speed: nine choices; those past the first page are named by the item's name and
// their number, those on it by a single space.
void add_value_set_choices(SimpleGuiItem* item, SynthParamIndex which) {
  if (param_row(param_index(which)) == nullptr) return;
  const WCHAR* item_name = menu_item_name(item);
  for (DWORD k = 0; k < VALUE_SET_CHOICES; ++k) {
    WCHAR name[MENU_ROW_CHARACTERS];
    if (static_cast<int>(k) < menu_rows_per_page) {
      wcscpy(name, u" ");
    } else {
      _snwprintf(name, MENU_ROW_CHARACTERS - 1, u"%s %d", item_name != nullptr ? item_name : u"",
                 static_cast<int>(k + 1));
      name[MENU_ROW_CHARACTERS - 1] = 0;
    }
    add_menu_choice(item, k, name, false);
  }
}

void add_punctuation_choices(SimpleGuiItem* item) {
  for (DWORD level = 0; level <= 4; ++level)
    add_menu_choice(item, level, menu_prompt(PROMPT_SPELL + static_cast<int>(level_row_for_setting(level))),
                    false);
}

void add_caps_choices(SimpleGuiItem* item) {
  DWORD last = synth_has_special_code(0) ? 2 : 1;
  for (DWORD value = 0; value <= last; ++value) {
    WCHAR* name = option_value_text(static_cast<LONG>(value), OPTION_CAPS);
    add_menu_choice(item, value, name, false);
    DeleteString(&name);
  }
}

// Every synthesiser of the server that answers, by number, its name asked in the language the
// unit is set to for the query.
void add_synth_choices(SimpleGuiItem* item) {
  LONG count = settings_menu_calls.zym_control(ZYM_CONTROL_SYNTH_COUNT, 0);
  for (LONG unit = 1; unit <= count; ++unit) {
    select_voice_language(static_cast<DWORD>(unit), 0);
    SYNTH_DESCRIPTION description = {};
    DWORD failed =
        settings_menu_calls.query_synth(static_cast<DWORD>(unit), &description, text_language());
    if (speech_link.current_unit > 0) select_voice_language(static_cast<DWORD>(speech_link.current_unit), 0);
    if (failed != 0) continue;
    description.name[127] = 0;
    add_menu_choice(item, static_cast<DWORD>(unit), description.name, false);
  }
}

// Whether a choice's text from the synthesiser names something: not empty, and not only the
// digits of its value, as a synthesiser without a name for a language answers.
bool names_the_value(const WCHAR* text, LONG value) {
  if (text == nullptr || text[0] == 0) return false;
  WCHAR number[16];
  _snwprintf(number, 16, u"%d", static_cast<int>(value));
  number[15] = 0;
  return wcscmp(text, number) != 0;
}

// The choices of the language parameter, by choice number, each named by its language: by the
// synthesiser's name for it where it has one, else by the reader's own name of that language (a
// private language value that stands for one of the reader's languages by that language).
void add_language_choices(SimpleGuiItem* item) {
  int p = param_index(PARAM_LANGUAGE);
  const PARAM_DESCRIPTION* row = param_row(p);
  if (row == nullptr) return;
  for (DWORD k = 0; k < row->count; ++k) {
    LONG value = 0;
    if (synth_param_calls.query_param_value(static_cast<DWORD>(speech_link.current_unit),
                                            static_cast<DWORD>(p), k, &value) != 0)
      continue;
    DWORD language = static_cast<DWORD>(value);
    if (language >= SYNTH_VOICE_LANGUAGE && substitute_language(language) < SYNTH_VOICE_LANGUAGE) {
      WCHAR* name = language_name(substitute_language(language));
      add_menu_choice(item, k, name, false);
      DeleteString(&name);
      continue;
    }
    WCHAR* name = param_value_text(p, value, text_language());
    if (names_the_value(name, value) || language >= SYNTH_VOICE_LANGUAGE) {
      add_menu_choice(item, k, name, false);
      delete[] name;
      continue;
    }
    delete[] name;
    WCHAR* own = language_name(language);
    add_menu_choice(item, k, own, false);
    DeleteString(&own);
  }
}

void add_voice_choices(SimpleGuiItem* item) {
  if (menu_synth_user() == nullptr) return;
  for (DWORD n = 0; SynthVoice* voice = nth_voice_of_language(n); ++n)
    add_menu_choice(item, n, voice->name, false);
}

// Every loaded detection map by its index; a map with flag bit 0 goes first, and the current
// map before it.
void add_detection_map_choices(SimpleGuiItem* item) {
  SimpleGuiItem* flagged = nullptr;
  SimpleGuiItem* current = nullptr;
  DWORD index = 0;
  for (Detect_Atlas* map = first_detect_atlas(); map != nullptr;
       map = static_cast<Detect_Atlas*>(map->next), ++index) {
    WCHAR* name = nullptr;
    NewString(&name, map->name);
    AddString(&name, map->version_text);
    add_menu_choice(item, index, name, false);
    DeleteString(&name);
    SimpleGuiItem* added = static_cast<SimpleGuiItem*>(item->last_child);
    if (added == nullptr || added->record.simplegui_function != index) continue;
    if ((map->flags & 1) != 0 && flagged == nullptr) flagged = added;
    if (reader_settings != nullptr && map == reader_settings->current_detect_map) current = added;
  }
  if (flagged != nullptr) flagged->move_to_head();
  if (current != nullptr) current->move_to_head();
}


void add_delimiter_choices(SimpleGuiItem* item) {
  if (delimiter_byte(item->record.simplegui_function) == nullptr) return;
  if (item->record.simplegui_function == 7) add_menu_choice(item, 0, menu_prompt(PROMPT_DELIMITER), false);
  for (DWORD value = 1; value <= 7; ++value)
    add_menu_choice(item, value, menu_prompt(PROMPT_DELIMITER + static_cast<int>(value)), false);
}

bool is_delimiter_item(const SimpleGuiItem* item) {
  const SimpleGuiItem* parent = item->parent_item();
  DWORD wanted = MENU_VALUE | MENU_CHOICES;
  return parent != nullptr && (parent->record.simplegui_flags & MENU_VALUE) == 0 &&
         parent->record.simplegui_function == MENU_DELIMITERS &&
         (item->record.simplegui_flags & wanted) == wanted;
}

}  // namespace

void add_menu_choice(SimpleGuiItem* parent, DWORD value, const WCHAR* name, bool check_box) {
  SIMPLEGUI_RECORD record = {MENU_VALUE | (check_box ? MENU_CHECKBOX : MENU_RADIO), value};
  new (std::nothrow) SimpleGuiItem(&record, name, parent);
}

void generate_menu_choices(SimpleGuiItem* item) {
  if (reader_settings == nullptr) return;
  if (is_delimiter_item(item)) {
    add_delimiter_choices(item);
    return;
  }
  if ((item->record.simplegui_flags & 0xFF) != MENU_CHOICES) return;
  switch (item->record.simplegui_function) {
    case MENU_VOLUME: add_value_set_choices(item, PARAM_VOLUME); return;
    case MENU_SPEED: add_value_set_choices(item, PARAM_SPEED); return;
    case MENU_SYNTH: add_synth_choices(item); return;
    case MENU_PUNCTUATION: add_punctuation_choices(item); return;
    case MENU_DETECTION_MAP: add_detection_map_choices(item); return;
    case MENU_SYNTH_LANGUAGE: add_language_choices(item); return;
    case MENU_VOICE: add_voice_choices(item); return;
    case MENU_CAPS: add_caps_choices(item); return;
    default: break;
  }
  const FixedChoices* list = fixed_choices_of(item->record.simplegui_function);
  if (list != nullptr) add_fixed_choices(item, *list);
}
