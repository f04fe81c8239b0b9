// The reader's settings object: every setting loaded from the settings files and the maps,
// in one allocation that holds the fixed records inline. Two exist while the reader runs: the
// one in force (`reader_settings`) and the dialogs' working copy (`dialog_settings`).
#pragma once

#include <windows.h>

#include "action.h"
#include "label_info.h"
#include "list2.h"
#include "settings_records.h"
#include "settings_tables.h"
#include "tree2.h"
#include "verbosity_schemes.h"

class Output_Atlas;
class Detect_Atlas;

constexpr int COLOUR_SCHEMES = 23;
constexpr DWORD SETTINGS_FILE_VERSION = 1;

// A binding of an action to a filter of a detection map.
class DetectFilterCPItem : public List2 {
 public:
  DetectFilterCPItem(List2** head, List2** tail) : List2(head, tail) {}
  ~DetectFilterCPItem() override;
  DETECTFILTER_BINDING record = sayro::detectfiltercp_defaults;
  // Room the item carries in memory only, never stored; the texts are freed with it.
  DWORD spare_word = 0;
  WCHAR* spare_texts[2] = {nullptr, nullptr};
};

// A voice of a synthesiser in one language, kept by its user entry.
class SynthVoice : public List2 {
 public:
  SynthVoice(List2** head, List2** tail) : List2(head, tail) {}
  ~SynthVoice() override;
  WCHAR* name = nullptr;
  // `len` parameter values.
  DWORD* vblock = nullptr;
  DWORD index = 0;  // the voice's number among the voices of its language
  DWORD len = 0;
  DWORD lang = 0;
  DWORD flags = 0;  // role bits
};

// A language adjustment kept by a synthesiser's user entry.
class LangAdjust : public List2 {
 public:
  LangAdjust(List2** head, List2** tail) : List2(head, tail) {}
  ~LangAdjust() override { delete[] lang_adjust; }
  DWORD key = 0;
  DWORD num_lang_adjust = 0;
  // `num_lang_adjust` pairs {synthesiser value, reader language number}.
  DWORD* lang_adjust = nullptr;
};

class SynthUserSettings : public List2 {
 public:
  SynthUserSettings(List2** head, List2** tail) : List2(head, tail) {}
  ~SynthUserSettings() override;
  // The first voice number that no voice of the variant carries: 0, else one past a voice's
  // number, tried in list order.
  DWORD next_free_voice_number(DWORD lang) const;
  // The first voice of that number and language, or null.
  SynthVoice* find_voice(DWORD index, DWORD lang) const;

  SYNTH_UCP_RECORD record = sayro::synth_ucp_defaults;
  List2* voices_head = nullptr;
  List2* voices_tail = nullptr;
  List2* adjusts_head = nullptr;
  List2* adjusts_tail = nullptr;
  // The voicelang values the synthesiser offered at the last open.
  DWORD num_voicelangs = 0;
  DWORD* voicelangs = nullptr;
};

class SynthSystemSettings : public List2 {
 public:
  SynthSystemSettings(List2** head, List2** tail) : List2(head, tail) {}
  SYNTH_SCP_RECORD record = sayro::synth_scp_defaults;
};

class BrailleUserSettings : public List2 {
 public:
  BrailleUserSettings(List2** head, List2** tail) : List2(head, tail) {}
  BRAILLE_UCP_RECORD record = sayro::braille_ucp_defaults;
};

class BrailleSystemSettings : public List2 {
 public:
  BrailleSystemSettings(List2** head, List2** tail) : List2(head, tail) {}
  BRAILLE_SCP_RECORD record = sayro::braille_scp_defaults;
};

// One item of the spoken settings menu; its children are the items of its submenu.
class SimpleGuiItem : public Tree2 {
 public:
  // The last child of `parent` (null: a root); a null record gives zero fields.
  SimpleGuiItem(const SIMPLEGUI_RECORD* fields, const WCHAR* own_text, SimpleGuiItem* parent);
  ~SimpleGuiItem() override;
  SimpleGuiItem(const SimpleGuiItem&) = delete;
  SimpleGuiItem& operator=(const SimpleGuiItem&) = delete;

  SimpleGuiItem* parent_item() const { return static_cast<SimpleGuiItem*>(parent); }

  SIMPLEGUI_RECORD record = {};
  WCHAR* text = nullptr;
  WCHAR* display_text = nullptr;
  DWORD page_state[6] = {};  // the menu's page while the item is open
};

class ReaderSettings {
 public:
  ReaderSettings();
  ~ReaderSettings();
  ReaderSettings(const ReaderSettings&) = delete;
  ReaderSettings& operator=(const ReaderSettings&) = delete;

  GlobalSettings global;
  WCHAR* CurrentSynth = nullptr;
  WCHAR* CurrentBraille = nullptr;
  DWORD file_version = SETTINGS_FILE_VERSION;
  label_info label_scan[sayro::LABEL_DOCUMENT_KINDS][sayro::LABEL_CONTROL_KINDS]
                       [sayro::LABEL_RULES];
  List2* filter_bindings_head = nullptr;
  List2* filter_bindings_tail = nullptr;
  BrailleUserSettings* current_braille_user = nullptr;
  List2* braille_users_head = nullptr;
  List2* braille_users_tail = nullptr;
  List2* braille_systems_head = nullptr;
  List2* braille_systems_tail = nullptr;
  SynthUserSettings* current_synth_user = nullptr;
  SynthSystemSettings* current_synth_system = nullptr;
  List2* synth_users_head = nullptr;
  List2* synth_users_tail = nullptr;
  List2* synth_systems_head = nullptr;
  List2* synth_systems_tail = nullptr;
  SynthUserSettings* default_synth_user = nullptr;
  SynthSystemSettings* default_synth_system = nullptr;
  List2* default_actions_head = nullptr;
  List2* default_actions_tail = nullptr;
  Action* default_action_table[ACTION_IDS];
  List2* user_actions_head = nullptr;
  List2* user_actions_tail = nullptr;
  Action* user_action_table[ACTION_IDS];
  SimpleGuiItem* settings_menu_root = nullptr;
  Output_Atlas* current_map = nullptr;
  Detect_Atlas* current_detect_map = nullptr;
  ColourScheme colour_schemes[COLOUR_SCHEMES];
  VerbosityScheme speech_schemes[SCHEMES_PER_OUTPUT];
  VerbosityScheme braille_schemes[SCHEMES_PER_OUTPUT];

 private:
  void init_schemes();
};

extern ReaderSettings* reader_settings;
extern ReaderSettings* dialog_settings;

// The built-in label-scan rules of a new settings object: one set per control kind, the same
// for every document kind.
extern const label_info label_scan_defaults[sayro::LABEL_CONTROL_KINDS][sayro::LABEL_RULES];

// The first binding whose filter index, action id and map identifier equal the arguments, or
// the default record.
const DETECTFILTER_BINDING* find_detect_filter_binding(const ReaderSettings* settings,
                                                       const GUID* map, DWORD filter_index,
                                                       DWORD action_id);
