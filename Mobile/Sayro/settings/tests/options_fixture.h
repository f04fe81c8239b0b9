// The options' surroundings for the tests: a prompt file in which each prompt says its own label
// (the status prompts also their numbers), a settings object whose current map has one record
// (and, on request, the dialogs' twin of it), a synthesiser of chosen parameters behind stand-ins
// of the client library, and links that record what the options mark, apply and ask of the
// reader core.
#pragma once

#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "heap_strings.h"
#include "language_prompts.h"
#include "levels.h"
#include "option_links.h"
#include "options.h"
#include "output_atlas.h"
#include "output_map_fixture.h"
#include "prompt_variables.h"
#include "qvl_pro_s.h"
#include "reader_settings.h"
#include "render.h"
#include "settings_change_links.h"
#include "settings_lifecycle.h"
#include "settings_schema.h"
#include "speech_server_link.h"
#include "synth_languages.h"
#include "synth_params.h"
#include "synth_prompt_fields.h"
#include "system_info.h"
#include "utterance.h"
#include "verbosity.h"

// What the options reached outside the settings, in order.
struct OptionCalls {
  static std::vector<std::string> calls;
  static CURRENT_FOCUS_VIEW* focus;
  static int value_only;
  static void note(const std::string& call) { calls.push_back(call); }
};
inline std::vector<std::string> OptionCalls::calls;
inline CURRENT_FOCUS_VIEW* OptionCalls::focus = nullptr;
inline int OptionCalls::value_only = 0;

inline const SETTINGS_CHANGE_LINKS recording_change_links = {
    [] { OptionCalls::note("settings changed"); },
    [] { OptionCalls::note("map changed"); },
    [](int) { OptionCalls::note("apply"); }};

inline const OPTION_LINKS recording_option_links = {
    [] { return OptionCalls::focus; },
    [](DWORD command) { OptionCalls::note("begin selection " + std::to_string(command)); },
    [] { OptionCalls::note("end selection"); },
    [] { OptionCalls::note("refresh situation"); },
    [](int code) { OptionCalls::note("focus update " + std::to_string(code)); },
    [] { return OptionCalls::value_only; },
    [](DWORD action) { return action % 25; },
    [](DWORD command) -> DWORD { return command == 5 ? 3466 : 0; },
    [](DWORD kind) -> DWORD { return 4000 + kind; },
    [] { OptionCalls::note("menu"); }};

// ---- A synthesiser of chosen parameters ----

struct FakeParam {
  PARAM_DESCRIPTION row;
  std::vector<LONG> choices;
};
inline std::vector<FakeParam> fake_params;
inline std::vector<LONG> fake_voice;

inline DWORD fake_query_param(DWORD, DWORD p, PARAM_DESCRIPTION* row) {
  if (p >= fake_params.size()) return 1;
  *row = fake_params[p].row;
  return 0;
}
inline DWORD fake_get_voice(DWORD, DWORD, LONG* values) {
  std::copy(fake_voice.begin(), fake_voice.end(), values);
  return 0;
}
inline DWORD fake_query_value(DWORD, DWORD p, DWORD choice, LONG* value) {
  if (p >= fake_params.size()) return 1;
  const FakeParam& param = fake_params[p];
  bool listed = (param.row.kind & PARAM_KIND_CHOICES) != 0;
  if (choice >= (listed ? param.choices.size() : param.row.count)) return 1;
  *value = listed ? param.choices[choice] : static_cast<LONG>(choice);
  return 0;
}
inline DWORD fake_query_choice(DWORD, DWORD, LONG, DWORD, WCHAR*, DWORD*) { return 1; }
inline const WCHAR* fake_folder() { return u"\\Windows"; }

// The role numbers of the parameter descriptions.
constexpr WORD ROLE_VOLUME = 0;
constexpr WORD ROLE_SPEED = 1;
constexpr WORD ROLE_LANGUAGE = 7;

// One marked special code for the language 44: the synthesiser then has special codes.
inline DWORD fake_char_set(DWORD, DWORD kind, void* buffer, DWORD* count, DWORD language) {
  if (language != 44) return 1;
  static const WORD letters[] = {'a'};
  static const DWORD specials[] = {0x100, 0x80000000};
  if (kind == 3) {
    *count = 1;
    if (buffer != nullptr) memcpy(buffer, specials, sizeof specials);
    return 0;
  }
  *count = kind == 0 ? 1 : 0;
  if (buffer != nullptr && kind == 0) memcpy(buffer, letters, sizeof letters);
  return 0;
}
inline DWORD fake_lang_id(DWORD, DWORD, DWORD*) { return 1; }
inline WCHAR* no_choice_text(DWORD) { return nullptr; }

// ---- What the synthesiser was asked to say ----

inline std::vector<std::u16string> appended;
inline DWORD fake_append(DWORD, const WCHAR* text, DWORD length, DWORD, const LONG*, DWORD) {
  appended.emplace_back(text, length);
  return 0;
}
inline DWORD fake_speak(DWORD, DWORD, DWORD) { return 0; }
inline DWORD fake_mute(DWORD) { return 0; }
inline DWORD fake_index(DWORD, DWORD* last, DWORD* speaking) {
  *last = 0;
  *speaking = 0;
  return 0;
}

inline std::vector<std::string> cycles;
inline int fake_cycle(bool forward, const WCHAR*, const char*) {
  cycles.push_back(forward ? "forward" : "backward");
  return 0;
}

// The prompt field number_a and number_b say their variables.
inline void say_variable(UString* u, const char* name, DWORD value) {
  std::string text = name + std::to_string(static_cast<LONG>(value));
  u->add_text(std::u16string(text.begin(), text.end()).c_str(), 0);
}

// The language names: entry 0 is 44, the others 100 + n.
inline DWORD language_of_entry_number(int entry) { return entry == 0 ? 44 : 100 + entry; }

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write_prompts();
    ASSERT_GT(load_prompts_for_language(44, u"\\Lang"), 0);
    register_item_kind(10, [](UString* u, int) { say_variable(u, "A=", prompt_number_a); });
    register_item_kind(11, [](UString* u, int) { say_variable(u, "B=", prompt_number_b); });
    reader_settings = new ReaderSettings;
    map = new_output_map(u"Map");
    reader_settings->current_map = map;
    reader_settings->current_synth_user = &user;
    user.record.screen_language = 44;
    use_output_map_links();
    set_settings_change_links(&recording_change_links);
    set_option_links(&recording_option_links);
    OptionCalls::calls.clear();
    OptionCalls::focus = nullptr;
    OptionCalls::value_only = 0;
    speech_link = SpeechLinkState{};
    speech_link.handle = 9;
    speech_link.current_unit = 1;
    speech_link.halted = false;
    zym_calls.append = fake_append;
    zym_calls.speak = fake_speak;
    zym_calls.mute = fake_mute;
    zym_calls.index = fake_index;
    appended.clear();
    cycles.clear();
    synth_choice_calls.cycle_synth = fake_cycle;
    synth_param_calls = {fake_query_param, fake_get_voice, fake_query_value, fake_query_choice,
                         fake_folder};
    synth_table_calls = {fake_char_set, fake_lang_id, no_choice_text};
    render_state = RenderState{};
    reader_level_table = &level_table;
    reader_style_table = &style_table;
    vf_lock_flag = mode_change_flag = vf_available_flag = text_selection_flag = 0;
    saved_systeminfo = qvl_systeminfo;
  }

  void TearDown() override {
    free_param_table();
    free_param_values();
    free_synth_charsets();
    speech_link = SpeechLinkState{};
    reset_zym_calls();
    reset_synth_choice_calls();
    reset_synth_param_calls();
    reset_synth_table_calls();
    reader_level_table = nullptr;
    reader_style_table = nullptr;
    set_settings_change_links(nullptr);
    set_option_links(nullptr);
    set_current_map_links(nullptr);
    for (ItemKindFunction& slot : item_kind_table) slot = nullptr;
    if (dialog_settings != nullptr) {
      delete dialog_settings->current_map;
      dialog_settings->current_synth_user = nullptr;
      delete dialog_settings;
      dialog_settings = nullptr;
    }
    delete map;
    reader_settings->current_synth_user = nullptr;
    delete reader_settings;
    reader_settings = nullptr;
    qvlpro_DeletePrompts();
    qvl_systeminfo = saved_systeminfo;
  }

  void write_prompts() {
    std::string file;
    for (int number = 0; number < 6200; ++number) {
      const WCHAR* label = qvlpro_GetPromptLabelW(number);
      if (label == nullptr || *label == 0) continue;
      std::string name(label, label + std::char_traits<char16_t>::length(label));
      std::string text = name;
      if (number <= 7) text += " [number_a] [number_b]";
      auto override_text = prompt_overrides.find(name);
      if (override_text != prompt_overrides.end()) text = override_text->second;
      int entry = number - FIRST_LANGUAGE_NAME_PROMPT;
      if (entry >= 0 && number <= LAST_LANGUAGE_NAME_PROMPT) {
        char digits[8];
        snprintf(digits, sizeof digits, "%05u", language_of_entry_number(entry));
        text = std::string(digits) + " Language" + std::to_string(language_of_entry_number(entry));
      }
      file += name + " = " + text + "\r\n";
    }
    root.write_file("Lang/PRO00044.INI", file);
  }

  OutputSettings& record() { return map->current->set; }
  // The dialogs' copy of the map, its current record the twin of the reader's.
  OutputSettings& make_twin() {
    dialog_settings = new ReaderSettings;
    dialog_settings->current_map = new Output_Atlas(map);
    dialog_settings->current_map->current->twin = map->current;
    dialog_settings->current_synth_user = &dialog_user;
    dialog_user.record.screen_language = 44;
    return dialog_settings->current_map->current->set;
  }
  // Opens a synthesiser with these parameters and live values.
  void open_synth_with(std::vector<FakeParam> params, std::vector<LONG> values) {
    fake_params = std::move(params);
    fake_voice = std::move(values);
    speech_link.description.param_count = static_cast<DWORD>(fake_params.size());
    build_param_table(1);
  }
  static void give_special_codes() {
    load_synth_charset(44);
    settle_special_codes();
  }

  static std::string spoken(UString& u) {
    u.flush();
    WCHAR* plain = u.plain_text(2);
    std::string out;
    for (const WCHAR* c = plain; c != nullptr && *c != 0; ++c) {
      char ch = *c < 128 ? static_cast<char>(*c) : '?';
      if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
      out += ch;
    }
    DeleteString(&plain);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  static std::string announced(DWORD option_id, DWORD part = 0, DWORD bit = 0) {
    UString u;
    announce_option(option_id, &u, part, bit);
    return spoken(u);
  }
  static LONG value_of(DWORD option_id, DWORD part = 0, DWORD bit = 0) {
    LONG value = -999;
    if (!get_option(option_id, &value, OPTION_VOICE_ROLE, part, bit)) return -999;
    return value;
  }
  static std::string calls() {
    std::string all;
    for (const std::string& call : OptionCalls::calls) all += (all.empty() ? "" : ", ") + call;
    OptionCalls::calls.clear();
    return all;
  }

  host::testing::TemporaryDeviceRoot root{"options"};
  // Texts given by a derived fixture (in its constructor) in place of the label.
  std::map<std::string, std::string> prompt_overrides;
  Output_Atlas* map = nullptr;
  SynthUserSettings user{nullptr, nullptr};
  SynthUserSettings dialog_user{nullptr, nullptr};
  LevelTable level_table;
  QVL_SYSTEMINFO saved_systeminfo;
  StyleTable style_table;
};

constexpr LONG NO_VALUE = -999;
