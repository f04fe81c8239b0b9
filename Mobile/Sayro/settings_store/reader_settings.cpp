// The settings object: construction from the built-in defaults and destruction in order.
#include "reader_settings.h"

#include <string.h>

#include "heap_strings.h"

ReaderSettings* reader_settings = nullptr;
ReaderSettings* dialog_settings = nullptr;

namespace {

void delete_list(List2** head) {
  while (*head != nullptr) delete *head;
}

}  // namespace

SimpleGuiItem::SimpleGuiItem(const SIMPLEGUI_RECORD* fields, const WCHAR* own_text,
                             SimpleGuiItem* parent)
    : Tree2(parent) {
  if (fields != nullptr) record = *fields;
  NewString_CopyNULL(&text, own_text);
}

// The children go with the Tree2 part.
SimpleGuiItem::~SimpleGuiItem() {
  DeleteString(&text);
  DeleteString(&display_text);
}

DetectFilterCPItem::~DetectFilterCPItem() {
  for (WCHAR*& text : spare_texts) DeleteString(&text);
}

SynthVoice::~SynthVoice() {
  delete[] name;
  delete[] vblock;
}

SynthUserSettings::~SynthUserSettings() {
  delete_list(&voices_head);
  delete_list(&adjusts_head);
  delete[] voicelangs;
}

SynthVoice* SynthUserSettings::find_voice(DWORD index, DWORD lang) const {
  for (List2* item = voices_head; item != nullptr; item = item->next) {
    SynthVoice* voice = static_cast<SynthVoice*>(item);
    if (voice->index == index && voice->lang == lang) return voice;
  }
  return nullptr;
}

DWORD SynthUserSettings::next_free_voice_number(DWORD lang) const {
  if (find_voice(0, lang) == nullptr) return 0;
  for (List2* item = voices_head; item != nullptr; item = item->next) {
    DWORD candidate = static_cast<const SynthVoice*>(item)->index + 1;
    if (find_voice(candidate, lang) == nullptr) return candidate;
  }
  return 0;  // unreachable: the largest number plus one is never taken
}

ReaderSettings::ReaderSettings() : global(sayro::global_settings_defaults) {
  for (auto& document_kind : label_scan)
    memcpy(document_kind, label_scan_defaults, sizeof(document_kind));
  for (Action*& action : default_action_table) action = nullptr;
  for (Action*& action : user_action_table) action = nullptr;
  for (ColourScheme& scheme : colour_schemes) scheme = sayro::colour_scheme_defaults;
  init_schemes();
}

void ReaderSettings::init_schemes() {
  for (int index = 0; index < SCHEMES_PER_OUTPUT; ++index) {
    bool system = index < SYSTEM_SCHEMES;
    DWORD number = system ? index : index - SYSTEM_SCHEMES;
    VerbosityScheme* pair[2] = {&speech_schemes[index], &braille_schemes[index]};
    for (int braille = 0; braille < 2; ++braille) {
      VerbosityScheme* scheme = pair[braille];
      init_scheme_entries(scheme->entries, braille);
      scheme->kind = system ? 0 : 1;
      scheme->number = number;
      scheme->flags = system ? SCHEME_SYSTEM : 0;
      scheme->name = nullptr;
    }
  }
}

ReaderSettings::~ReaderSettings() {
  delete_list(&filter_bindings_head);
  delete_list(&default_actions_head);
  delete_list(&user_actions_head);
  delete_list(&synth_users_head);
  delete_list(&synth_systems_head);
  delete default_synth_user;
  delete default_synth_system;
  delete_list(&braille_users_head);
  delete_list(&braille_systems_head);
  DeleteString(&CurrentSynth);
  DeleteString(&CurrentBraille);
  for (int index = 0; index < SCHEMES_PER_OUTPUT; ++index) {
    free_scheme(&speech_schemes[index]);
    free_scheme(&braille_schemes[index]);
  }
  delete settings_menu_root;
  settings_menu_root = nullptr;
}

const DETECTFILTER_BINDING* find_detect_filter_binding(const ReaderSettings* settings,
                                                       const GUID* map, DWORD filter_index,
                                                       DWORD action_id) {
  for (List2* item = settings->filter_bindings_head; item != nullptr; item = item->next) {
    const DETECTFILTER_BINDING& record = static_cast<DetectFilterCPItem*>(item)->record;
    if (record.filter_index == filter_index && record.action_id == action_id &&
        memcmp(&record.map_file_guid, map, sizeof(GUID)) == 0)
      return &record;
  }
  return &sayro::detectfiltercp_defaults;
}
