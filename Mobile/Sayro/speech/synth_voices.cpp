// The voices of a synthesiser's user record and the role voices.
#include "synth_voices.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "heap_strings.h"
#include "patterns.h"
#include "qvl_pro_s.h"
#include "reader_settings.h"
#include "render.h"
#include "settings_change_links.h"
#include "speech_server_link.h"
#include "synth_open.h"
#include "synth_params.h"

namespace {

constexpr DWORD VOICE_LIST = 0xFFFFFFFF;
// The order the roles are chosen in, with their role bits 1 << role.
constexpr int role_order[VOICE_ROLES] = {0, 2, 1, 4, 3, 5};

DWORD language_being_built = 0;
bool build_in_progress = false;

DWORD open_unit() {
  return speech_link.current_unit > 0 ? static_cast<DWORD>(speech_link.current_unit) : 0;
}

SynthVoice* as_voice(List2* item) { return static_cast<SynthVoice*>(item); }

// Calls `visit` on every voice of a record; the visit may delete the voice.
template <typename Visit>
void each_voice(const SynthUserSettings* record, Visit visit) {
  for (List2* item = record->voices_head; item != nullptr;) {
    List2* next = item->next;
    visit(as_voice(item));
    item = next;
  }
}

WCHAR* copy_text(const WCHAR* text) {
  WCHAR* copy = nullptr;
  NewString(&copy, text != nullptr ? text : u"");
  return copy;
}

WCHAR* placeholder_name() { return copy_text(qvlpro_GetPromptW(NO_SPEECH_VOICE_PROMPT)); }

bool fits(int p, DWORD len) { return p >= 0 && static_cast<DWORD>(p) < len; }

// A voice's values are used only when they are one per parameter of the open synthesiser.
bool usable(const SynthVoice* voice, int p) {
  return voice->len == param_count() && fits(p, voice->len);
}

// Appends a voice with room for `len` values (zero); null when memory is out. The name is
// taken over either way.
SynthVoice* append_voice(SynthUserSettings* record, DWORD len, WCHAR* name) {
  SynthVoice* voice = new (std::nothrow) SynthVoice(&record->voices_head, &record->voices_tail);
  DWORD* block = voice ? new (std::nothrow) DWORD[len ? len : 1]() : nullptr;
  if (block == nullptr) {
    delete voice;
    delete[] name;
    return nullptr;
  }
  voice->vblock = block;
  voice->len = len;
  voice->name = name;
  return voice;
}

// Appends a voice made from a value vector; the name is taken over.
void make_voice(SynthUserSettings* record, DWORD len, DWORD index, DWORD lang, WCHAR* name,
                const LONG* values) {
  SynthVoice* voice = append_voice(record, len, name);
  if (voice == nullptr) return;
  DWORD* block = voice->vblock;
  for (DWORD i = 0; i < len; ++i) block[i] = static_cast<DWORD>(values[i]);
  int voicelang = param_index(PARAM_VOICELANG);
  int language = param_index(PARAM_LANGUAGE);
  voice->lang = fits(voicelang, len) ? block[voicelang] >> 16 : lang;
  if (fits(language, len)) block[language] = voice->lang;
  voice->index = index;
}

LONG first_live_value() {
  return speech_link.live_values != nullptr ? speech_link.live_values[0] : 0;
}

void make_placeholders(SynthUserSettings* record, bool all) {
  DWORD languages[4] = {reader_settings ? reader_settings->global.system_language : 0,
                        record->record.prompt_language, record->record.screen_language,
                        language_being_built};
  DWORD made = 0;
  LONG value = first_live_value();
  for (DWORD i = 0; i < (all ? 3u : 4u); ++i) {
    if (std::find(languages, languages + made, languages[i]) != languages + made) continue;
    languages[made++] = languages[i];
    make_voice(record, 1, 0, languages[i], placeholder_name(), &value);
  }
}

void put_live_volume_and_speed(LONG* values) {
  for (SynthParamIndex which : {PARAM_VOLUME, PARAM_SPEED}) {
    int p = param_index(which);
    if (p >= 0 && speech_link.live_values != nullptr) values[p] = speech_link.live_values[p];
  }
}

// The name of a built-in voice, or null when it is not a voice of the language.
bool built_in_voice_name(DWORD j, LONG language, const LONG* values, WCHAR** name) {
  int voicelang = param_index(PARAM_VOICELANG);
  if (voicelang < 0) {
    *name = synth_choice_text(VOICE_LIST, static_cast<LONG>(j), text_language());
    return true;
  }
  if ((static_cast<DWORD>(values[voicelang]) >> 16) != static_cast<DWORD>(language)) return false;
  *name = synth_choice_text(static_cast<DWORD>(voicelang), values[voicelang], text_language());
  return true;
}

void build_language_voices(SynthUserSettings* record, LONG language, LONG* scratch) {
  DWORD count = param_count();
  DWORD made = 0;
  select_voice_language(open_unit(), static_cast<DWORD>(language));
  for (DWORD j = 0; j < speech_link.description.voice_count; ++j) {
    if (synth_param_calls.get_voice(open_unit(), j, scratch) != 0) continue;
    put_live_volume_and_speed(scratch);
    WCHAR* name = nullptr;
    if (!built_in_voice_name(j, language, scratch, &name)) continue;
    make_voice(record, count, made++, static_cast<DWORD>(language),
               name ? name : copy_text(nullptr), scratch);
  }
  if (made > 0 || speech_link.live_values == nullptr) return;
  int voicelang = param_index(PARAM_VOICELANG);
  if (voicelang >= 0) speech_link.live_values[voicelang] = static_cast<LONG>(language) << 16;
  make_voice(record, count, 0, static_cast<DWORD>(language), placeholder_name(),
             speech_link.live_values);
}

void build_synth_voices(SynthUserSettings* record, bool all) {
  int language = param_index(PARAM_LANGUAGE);
  const PARAM_DESCRIPTION* row = param_row(language);
  if (row == nullptr) return;
  std::vector<LONG> scratch(std::max<DWORD>(param_count(), 1));
  DWORD remembered = text_language();
  for (DWORD i = 0; i < row->count; ++i) {
    LONG v = 0;
    if (synth_param_calls.query_param_value(open_unit(), language, i, &v) != 0) continue;
    if (all || static_cast<DWORD>(v) == language_being_built)
      build_language_voices(record, v, scratch.data());
  }
  if (text_language() != remembered) select_voice_language(open_unit(), 0);
}

SynthVoice* first_voice_of(const SynthUserSettings* record, DWORD lang, DWORD bit) {
  for (List2* item = record->voices_head; item != nullptr; item = item->next)
    if (as_voice(item)->lang == lang && (as_voice(item)->flags & bit) == bit) return as_voice(item);
  return nullptr;
}

SynthVoice* lowest_voice_of(const SynthUserSettings* record, DWORD lang) {
  SynthVoice* lowest = nullptr;
  each_voice(record, [&](SynthVoice* voice) {
    if (voice->lang == lang && (lowest == nullptr || voice->index < lowest->index))
      lowest = voice;
  });
  return lowest;
}

DWORD role_language(const SynthUserSettings* record, int role) {
  return role == 0 ? record->record.prompt_language : record->record.screen_language;
}

SynthVoice* find_role_voice(SynthUserSettings* record, ReaderSettings* settings, int role) {
  DWORD lang = role_language(record, role);
  if (SynthVoice* marked = first_voice_of(record, lang, 1u << role)) return marked;
  if (SynthVoice* lowest = lowest_voice_of(record, lang)) return lowest;
  if (build_in_progress) return as_voice(record->voices_head);
  DWORD saved = language_being_built;
  language_being_built = lang;
  build_in_progress = true;
  rebuild_voices(settings, false);
  language_being_built = saved;
  SynthVoice* found = lowest_voice_of(record, lang);
  build_in_progress = false;
  return found;
}

// Sets the bits in the voice and clears them in the other voices of its language.
void give_bits(SynthUserSettings* record, SynthVoice* chosen, DWORD bits) {
  each_voice(record, [&](SynthVoice* voice) {
    if (voice->lang == chosen->lang) voice->flags &= ~bits;
  });
  chosen->flags |= bits;
}

SynthVoice* first_match(const SynthUserSettings* record, DWORD lang, const WCHAR* pattern) {
  for (List2* item = record->voices_head; item != nullptr; item = item->next) {
    SynthVoice* voice = as_voice(item);
    int wildcard = 0;
    if (voice->lang == lang && voice->name != nullptr &&
        MatchPattern(voice->name, pattern, &wildcard))
      return voice;
  }
  return nullptr;
}

SynthUserSettings* current_user_of(const ReaderSettings* settings) {
  return settings != nullptr ? settings->current_synth_user : nullptr;
}

bool is_default_record(const ReaderSettings* settings, const SynthUserSettings* record) {
  return record == settings->default_synth_user;
}

void delete_voices(SynthUserSettings* record, bool (*doomed)(const SynthVoice*)) {
  each_voice(record, [&](SynthVoice* voice) {
    if (doomed(voice)) delete voice;
  });
}

bool of_another_length(const SynthVoice* voice) { return voice->len != param_count(); }

void forget_known_voicelangs(SynthUserSettings* record) {
  delete[] record->voicelangs;
  record->voicelangs = nullptr;
  record->num_voicelangs = 0;
}

bool voice_taken(const SynthUserSettings* record, DWORD voicelang_value, int voicelang) {
  bool taken = false;
  each_voice(record, [&](SynthVoice* voice) {
    if (fits(voicelang, voice->len) && voice->vblock[voicelang] == voicelang_value) taken = true;
  });
  return taken;
}

bool known(const SynthUserSettings* record, DWORD value) {
  return std::find(record->voicelangs, record->voicelangs + record->num_voicelangs, value) !=
         record->voicelangs + record->num_voicelangs;
}

// Adds the built-in voice whose voicelang value is the given one.
void add_new_voicelang_voice(SynthUserSettings* record, DWORD value, int voicelang) {
  DWORD count = param_count();
  std::vector<LONG> scratch(count);
  const SynthVoice* first = as_voice(record->voices_head);
  for (DWORD j = 0; j < speech_link.description.voice_count; ++j) {
    if (synth_param_calls.get_voice(open_unit(), j, scratch.data()) != 0) continue;
    if (static_cast<DWORD>(scratch[voicelang]) != value) continue;
    for (SynthParamIndex which : {PARAM_VOLUME, PARAM_SPEED}) {
      int p = param_index(which);
      if (fits(p, first->len)) scratch[p] = static_cast<LONG>(first->vblock[p]);
    }
    WCHAR* name = synth_choice_text(static_cast<DWORD>(voicelang), static_cast<LONG>(value),
                                    text_language());
    DWORD lang = value >> 16;
    make_voice(record, count, record->next_free_voice_number(lang), lang,
               name ? name : copy_text(nullptr), scratch.data());
    return;
  }
}

void settle_voice_languages(SynthUserSettings* record, int voicelang) {
  int language = param_index(PARAM_LANGUAGE);
  each_voice(record, [&](SynthVoice* voice) {
    if (!fits(voicelang, voice->len)) return;
    LONG own = static_cast<LONG>(voice->vblock[voicelang]);
    if (language >= 0) voice->lang = static_cast<DWORD>(own) >> 16;
    if (param_value_accepted(open_unit(), language, static_cast<LONG>(voice->lang)) &&
        !param_value_accepted(open_unit(), voicelang, own))
      delete voice;
  });
}

void reconcile_voicelangs(SynthUserSettings* record, int voicelang) {
  settle_voice_languages(record, voicelang);
  DWORD choices = param_row(voicelang)->count;
  DWORD* fresh = new (std::nothrow) DWORD[choices ? choices : 1]();
  if (fresh == nullptr) return;
  for (DWORD i = 0; i < choices; ++i) {
    LONG value = 0;
    if (synth_param_calls.query_param_value(open_unit(), voicelang, i, &value) == 0)
      fresh[i] = static_cast<DWORD>(value);
  }
  for (DWORD i = 0; i < choices && record->voices_head != nullptr; ++i)
    if (!known(record, fresh[i]) && !voice_taken(record, fresh[i], voicelang))
      add_new_voicelang_voice(record, fresh[i], voicelang);
  forget_known_voicelangs(record);
  record->voicelangs = fresh;
  record->num_voicelangs = choices;
}

// Sets entry p of every voice of a record.
void set_in_voices(SynthUserSettings* record, int p, LONG value) {
  if (record == nullptr) return;
  each_voice(record, [&](SynthVoice* voice) {
    if (usable(voice, p)) voice->vblock[p] = static_cast<DWORD>(value);
  });
}

void set_live_value(int p, LONG value) {
  if (speech_link.live_values != nullptr && param_row(p) != nullptr)
    speech_link.live_values[p] = value;
}

bool is_volume_or_speed(int p) {
  return p >= 0 && (p == param_index(PARAM_VOLUME) || p == param_index(PARAM_SPEED));
}

int choose_voices_link(const WCHAR* pattern) { return choose_voices(reader_settings, pattern); }

}  // namespace

void build_voices(SynthUserSettings* record, bool all) {
  if (record == nullptr) return;
  each_voice(record, [&](SynthVoice* voice) {
    if (all || voice->lang == language_being_built) delete voice;
  });
  if (speech_link.description.voice_count == 0) return make_placeholders(record, all);
  build_synth_voices(record, all);
}

void reconcile_voices(DWORD, ReaderSettings* settings) {
  SynthUserSettings* record = current_user_of(settings);
  if (record == nullptr || is_default_record(settings, record)) return;
  int voicelang = param_index(PARAM_VOICELANG);
  if (param_row(voicelang) == nullptr) return forget_known_voicelangs(record);
  const SynthVoice* first = as_voice(record->voices_head);
  if (first == nullptr || first->len != param_count()) return build_voices(record, true);
  reconcile_voicelangs(record, voicelang);
}

void rebuild_voices(ReaderSettings* settings, bool all) {
  SynthUserSettings* record = current_user_of(settings);
  if (record == nullptr) return;
  bool no_speech = is_default_record(settings, record);
  DWORD saved_voice_count = speech_link.description.voice_count;
  LONG* saved_live = speech_link.live_values;
  LONG one_value = 0;
  if (no_speech) {
    speech_link.description.voice_count = 0;
    speech_link.live_values = &one_value;
  }
  build_voices(record, all);
  choose_voices(settings, nullptr);
  if (!no_speech) return;
  speech_link.description.voice_count = saved_voice_count;
  speech_link.live_values = saved_live;
  settings->current_synth_system = settings->default_synth_system;
  free_param_values();
}

void choose_role_voices(SynthUserSettings* record, ReaderSettings* settings) {
  if (record == nullptr) return;
  for (int role : role_order) {
    SynthVoice* found = find_role_voice(record, settings, role);
    if (found != nullptr) give_bits(record, found, 1u << role);
  }
}

int choose_voices(ReaderSettings* settings, const WCHAR* pattern) {
  SynthUserSettings* record = current_user_of(settings);
  if (settings == nullptr) return 1;
  int result = 1;
  SynthVoice* prompt = nullptr;
  SynthVoice* screen = nullptr;
  if (pattern != nullptr && record != nullptr) {
    prompt = first_match(record, record->record.prompt_language, pattern);
    screen = first_match(record, record->record.screen_language, pattern);
  }
  if (prompt != nullptr && screen != nullptr) {
    give_bits(record, prompt, 1);
    give_bits(record, screen, 62);
  } else {
    choose_role_voices(record, settings);
    result = pattern == nullptr ? 1 : 0;
  }
  mark_settings_changed();
  return result;
}

void settle_synth_voices() {
  if (speech_link.current_unit <= 0) {
    reset_no_speech();
  } else if (SynthUserSettings* record = current_user_of(reader_settings)) {
    delete_voices(record, of_another_length);
    if (record->voices_head == nullptr) rebuild_voices(reader_settings, true);
    choose_role_voices(record, reader_settings);
    mark_settings_changed();
    const SynthVoice* first = as_voice(record->voices_head);
    for (SynthParamIndex which : {PARAM_VOLUME, PARAM_SPEED}) {
      int p = param_index(which);
      if (first != nullptr && usable(first, p))
        set_live_value(p, static_cast<LONG>(first->vblock[p]));
    }
  }
  SynthUserSettings* user = current_user_of(reader_settings);
  SynthUserSettings* dialog_user = current_user_of(dialog_settings);
  if (user == nullptr || dialog_user == nullptr) return;
  memcpy(&dialog_user->record, &user->record, sizeof(user->record));
  copy_synth_voices(dialog_settings, reader_settings);
}

void copy_synth_voices(ReaderSettings* target, ReaderSettings* source) {
  SynthUserSettings* to = current_user_of(target);
  const SynthUserSettings* from = current_user_of(source);
  if (to == nullptr || from == nullptr) return;
  each_voice(to, [](SynthVoice* voice) { delete voice; });
  each_voice(from, [&](SynthVoice* voice) {
    SynthVoice* copy = append_voice(to, voice->len, copy_text(voice->name));
    if (copy == nullptr) return;
    std::copy(voice->vblock, voice->vblock + voice->len, copy->vblock);
    copy->index = voice->index;
    copy->lang = voice->lang;
    copy->flags = voice->flags;
  });
  choose_role_voices(to, target);
  mark_settings_changed();
}

SynthVoice* nth_voice_of_language(DWORD n) {
  SynthUserSettings* record = current_user_of(reader_settings);
  if (record == nullptr) return nullptr;
  for (List2* item = record->voices_head; item != nullptr; item = item->next) {
    if (as_voice(item)->lang != record->record.screen_language) continue;
    if (n-- == 0) return as_voice(item);
  }
  return nullptr;
}

DWORD current_voice_number() {
  SynthVoice* text_voice = role_voice(1);
  for (DWORD n = 0; SynthVoice* voice = nth_voice_of_language(n); ++n)
    if (voice == text_voice) return n;
  return 0;
}

int role_of_voice_code(DWORD code) {
  switch (code) {
    case 1: return 0;
    case 4: return 1;
    case 7: return 2;
    case 8: return 4;
    case 6: return 5;
    default: return 3;
  }
}

SynthVoice* role_voice(int role) {
  SynthUserSettings* record = current_user_of(reader_settings);
  if (record == nullptr || role < 0 || role >= VOICE_ROLES) return nullptr;
  return first_voice_of(record, role_language(record, role), 1u << role);
}

int get_voice_param(int p, LONG* value, DWORD code) {
  if (param_row(p) == nullptr || speech_link.live_values == nullptr) return 0;
  const SynthVoice* voice = role_voice(role_of_voice_code(code));
  *value = voice != nullptr && usable(voice, p) ? static_cast<LONG>(voice->vblock[p])
                                                   : speech_link.live_values[p];
  return 1;
}

int set_param_value(int p, LONG value) {
  if (p < 0) return 0;
  if (!is_volume_or_speed(p)) {
    set_live_value(p, value);
    return 1;
  }
  set_in_voices(current_user_of(dialog_settings), p, value);
  set_in_voices(current_user_of(reader_settings), p, value);
  set_live_value(p, value);
  return 0;
}

void set_shared_param(int p, LONG value) {
  if (!is_volume_or_speed(p)) return;
  SynthUserSettings* record = current_user_of(reader_settings);
  bool changed = false;
  if (record != nullptr)
    each_voice(record, [&](SynthVoice* voice) {
      if (usable(voice, p) && voice->vblock[p] != static_cast<DWORD>(value)) changed = true;
    });
  if (changed) mark_settings_changed();
  SynthUserSettings* dialog_user = current_user_of(dialog_settings);
  if (record != nullptr && dialog_user != nullptr) {
    set_in_voices(record, p, value);
    set_in_voices(dialog_user, p, value);
  }
  set_live_value(p, value);
}

LONG* role_voice_values(DWORD code) {
  SynthVoice* voice = role_voice(role_of_voice_code(code));
  // The values go to the synthesiser whole: a voice of another length is not used.
  if (voice == nullptr || voice->vblock == nullptr || voice->len != param_count()) return nullptr;
  return reinterpret_cast<LONG*>(voice->vblock);
}

void fill_synth_voice_links(RenderLinks* links) { links->role_voice = role_voice_values; }
void fill_synth_voice_links(SynthOpenLinks* links) {
  links->choose_role_voices = choose_voices_link;
  links->settle_voices = settle_synth_voices;
}
