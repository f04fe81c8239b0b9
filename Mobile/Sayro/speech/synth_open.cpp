// The synthesiser tables an open builds and a close frees.
#include "synth_open.h"

#include <new>

#include "reader_settings.h"
#include "speech_links.h"
#include "speech_server_link.h"
#include "synth_languages.h"
#include "synth_params.h"
#include "synth_prompt_fields.h"
#include "synth_voices.h"

namespace {

constexpr DWORD NO_LANGUAGES_TEXT = 44;
DWORD current_text_language = NO_LANGUAGES_TEXT;

DWORD open_unit() {
  return speech_link.current_unit > 0 ? static_cast<DWORD>(speech_link.current_unit) : 0;
}

SynthUserSettings* current_user() {
  return reader_settings != nullptr ? reader_settings->current_synth_user : nullptr;
}

// A choice's value; the choice index itself when the synthesiser cannot give it (the same at
// every open, so the signature stays).
LONG language_choice(int p, DWORD choice) {
  const PARAM_DESCRIPTION* row = param_row(p);
  LONG value = static_cast<LONG>(choice);
  if ((row->kind & 3) != 0) synth_param_calls.query_param_value(open_unit(), p, choice, &value);
  return value;
}

LONG signature_choice(int p, DWORD choice) {
  LONG value = static_cast<LONG>(choice);
  synth_param_calls.query_param_value(open_unit(), p, choice, &value);
  return value;
}

DWORD fold(DWORD h, DWORD c) { return h + (c ^ h); }

void load_listed_languages() {
  for (DWORD i = 0; i < speech_link.description.language_count; ++i) {
    DWORD language = 0;
    if (synth_table_calls.get_lang_id(open_unit(), i, &language) == 0)
      load_synth_charset(language);
  }
}

void load_choice_languages(int p) {
  for (DWORD i = 0; i < param_row(p)->count; ++i)
    load_synth_charset(static_cast<DWORD>(language_choice(p, i)));
}

void store_pairs_of_open_synth() { store_language_pairs(current_user(), open_synth_signature()); }

// The synthesiser's own value of a reader language when it takes it, else a language it takes.
DWORD language_it_takes(DWORD unit, int p, DWORD language) {
  LONG own = static_cast<LONG>(reverse_substitute_language(language));
  return static_cast<DWORD>(valid_param_value(unit, p, own));
}

// The user record's languages (and those of the dialogs' copy) become languages of the
// synthesiser, so that every run names one it speaks and its character set is found.
void make_user_languages_valid(DWORD unit) {
  int p = param_index(PARAM_LANGUAGE);
  if (param_row(p) == nullptr) return;
  SynthUserSettings* dialog_user = dialog_settings ? dialog_settings->current_synth_user : nullptr;
  for (SynthUserSettings* user : {current_user(), dialog_user}) {
    if (user == nullptr) continue;
    user->record.prompt_language = language_it_takes(unit, p, user->record.prompt_language);
    user->record.screen_language = language_it_takes(unit, p, user->record.screen_language);
  }
}

// A new user record gets the synthesiser's voices; a known one has its voices brought up to
// date.
void build_synth_tables(DWORD unit, bool new_user_record) {
  build_param_table(unit);
  load_synth_languages();
  make_user_languages_valid(unit);
  select_voice_language(unit, 0);
  if (new_user_record) build_voices(current_user(), true);
  else reconcile_voices(unit, reader_settings);
}

// The unit's language count; 0 when it cannot be had.
DWORD unit_language_count(DWORD unit) {
  if (unit == open_unit()) return speech_link.description.language_count;
  SYNTH_DESCRIPTION scratch = {};
  return zym_calls.query_synth(unit, &scratch, NO_LANGUAGES_TEXT) == 0 ? scratch.language_count
                                                                        : 0;
}

DWORD wanted_or_system(DWORD language) {
  if (language != 0 || reader_settings == nullptr) return language;
  return reader_settings->global.system_language;
}

DWORD language_choice_of_unit(DWORD unit, DWORD wanted) {
  DWORD count = unit_language_count(unit);
  if (count == 0) return NO_LANGUAGES_TEXT;
  DWORD first = 0;
  bool have_first = false;
  for (DWORD i = 0; i < count; ++i) {
    DWORD language = 0;
    if (synth_table_calls.get_lang_id(unit, i, &language) != 0) continue;
    if (i == 0) {
      first = language;
      have_first = true;
    }
    DWORD compared = unit == open_unit() ? language : substitute_language(language);
    if (compared == wanted) return language;
  }
  return have_first ? first : NO_LANGUAGES_TEXT;
}

void reset_tables_link() { reset_synth_tables(); }
DWORD live_volume() { return static_cast<DWORD>(live_param_value(PARAM_VOLUME)); }
DWORD live_speed() { return static_cast<DWORD>(live_param_value(PARAM_SPEED)); }
void value_sets_link(bool new_record) { init_value_sets(new_record); }

}  // namespace

DWORD open_synth_signature() {
  const SYNTH_DESCRIPTION& description = speech_link.description;
  DWORD h = synth_signature(description.name, description.short_name, nullptr, nullptr, 0);
  int p = param_index(PARAM_LANGUAGE);
  const PARAM_DESCRIPTION* row = param_row(p);
  for (DWORD i = 0; row != nullptr && i < row->count; ++i) {
    LONG value = signature_choice(p, i);
    h = fold(h, static_cast<DWORD>(value));
    WCHAR* text = param_value_text(p, value, NO_LANGUAGES_TEXT);
    for (const WCHAR* c = text; c != nullptr && *c != 0; ++c) h = fold(h, *c);
    delete[] text;
  }
  return h;
}

void load_synth_languages() {
  int p = param_index(PARAM_LANGUAGE);
  if (param_row(p) == nullptr) return;
  take_stored_language_pairs(current_user(), open_synth_signature());
  load_listed_languages();
  load_choice_languages(p);
  complete_language_pairs();
  store_pairs_of_open_synth();
  settle_special_codes();
}

void reset_synth_tables() {
  if (speech_link.current_unit > 0) store_pairs_of_open_synth();
  free_param_table();
  speech_link.description.param_count = 0;
  free_synth_charsets();
}

int select_voice_language(DWORD unit, DWORD language) {
  DWORD choice = language_choice_of_unit(unit, wanted_or_system(language));
  if (choice == current_text_language) return 0;
  current_text_language = choice;
  return 1;
}

DWORD text_language() { return current_text_language; }

void fill_synth_table_links(SynthOpenLinks* links) {
  links->build_synth_tables = build_synth_tables;
  links->reset_synth_tables = reset_tables_link;
  links->init_value_sets = value_sets_link;
  links->forget_language_pairs = forget_language_pairs;
}
void fill_synth_table_links(VoiceLinks* links) {
  links->volume = live_volume;
  links->speed = live_speed;
}
