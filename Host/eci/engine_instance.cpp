// An instance's settings, voices, dictionaries and errors.
#include "engine_instance.h"

#include "languages.h"
#include "voice_files.h"

#include <algorithm>
#include <utility>

namespace eci {
namespace {

int default_language() {
  std::vector<int> offered = offered_language_codes();
  return offered.empty() ? known_languages().front().code : offered.front();
}

bool is_offered(int language) {
  std::vector<int> offered = offered_language_codes();
  return std::find(offered.begin(), offered.end(), language) != offered.end();
}

bool is_zero_or_one(int value) { return value == 0 || value == 1; }

// Normal text, spelling, spelling with pauses.
bool is_text_mode(int value) { return value == 0 || value == 2 || value == 3; }

bool is_voice(int voice) { return voice >= 0 && voice <= eci_voice_builtin_count; }

}  // namespace

EngineInstance::EngineInstance(int number) : number_(number), language_(default_language()) {
  for (int voice = 1; voice <= eci_voice_builtin_count; ++voice)
    voices_[voice] = builtin_voice(voice);
  voices_[eci_voice_current] = voices_[1];
}

void EngineInstance::clear_errors() {
  status_ = 0;
  error_message_.clear();
}

void EngineInstance::fail(int status, const std::string& message) {
  status_ |= status;
  error_message_ = message;
}

SpeechSettings EngineInstance::current_settings() const {
  return {find_language(language_), voices_[eci_voice_current], text_mode_};
}

// The settings of eciGetParam and eciSetParam, with the values each accepts.
struct EngineInstance::Setting {
  int parameter;
  int EngineInstance::*value;
  bool (*accepts)(int value);
};

const EngineInstance::Setting* EngineInstance::find_setting(int parameter) {
  static const Setting settings[] = {
      {eci_param_synth_mode, &EngineInstance::synth_mode_, is_zero_or_one},
      {eci_param_text_mode, &EngineInstance::text_mode_, is_text_mode},
      {eci_param_input_type, &EngineInstance::input_type_, is_zero_or_one},
      {eci_param_sample_rate, &EngineInstance::sample_rate_setting_, is_zero_or_one},
      {eci_param_language, &EngineInstance::language_, is_offered},
  };
  for (const Setting& setting : settings)
    if (setting.parameter == parameter) return &setting;
  return nullptr;
}

int EngineInstance::get_param(int parameter) {
  const Setting* setting = find_setting(parameter);
  if (setting != nullptr) return this->*setting->value;
  fail(eci_status_parameter, "eciGetParam: no setting " + std::to_string(parameter));
  return -1;
}

int EngineInstance::set_param(int parameter, int value) {
  const Setting* setting = find_setting(parameter);
  // A language whose voice cannot be had is refused, saying which voice: the engine never
  // speaks it with another language's voice.
  const EngineLanguage* language = parameter == eci_param_language ? find_language(value) : nullptr;
  if (language != nullptr && !voice_installed(*language)) {
    fail(eci_status_parameter, "eciSetParam: " + missing_voice(*language));
    return -1;
  }
  if (setting == nullptr || !setting->accepts(value)) {
    fail(eci_status_parameter, "eciSetParam: setting " + std::to_string(parameter) +
                                   " cannot take " + std::to_string(value));
    return -1;
  }
  return std::exchange(this->*setting->value, value);
}

int EngineInstance::copy_voice(int from, int to) {
  if (!is_voice(from) || !is_voice(to)) {
    fail(eci_status_parameter,
         "eciCopyVoice: no voice " + std::to_string(is_voice(from) ? to : from));
    return 0;
  }
  voices_[to] = voices_[from];
  return 1;
}

int EngineInstance::get_voice_param(int voice, int parameter) {
  if (!is_voice(voice) || !is_voice_parameter(parameter)) {
    fail(eci_status_parameter, "eciGetVoiceParam: no voice " + std::to_string(voice) +
                                   " parameter " + std::to_string(parameter));
    return -1;
  }
  return voices_[voice][parameter];
}

int EngineInstance::set_voice_param(int voice, int parameter, int value) {
  if (!is_voice(voice) || !voice_value_in_range(parameter, value)) {
    fail(eci_status_parameter, "eciSetVoiceParam: voice " + std::to_string(voice) + " parameter " +
                                   std::to_string(parameter) + " cannot take " +
                                   std::to_string(value));
    return -1;
  }
  return std::exchange(voices_[voice][parameter], value);
}

EciDictHandle EngineInstance::new_dictionary() {
  dictionaries_.push_back({next_dictionary_number_++, std::make_unique<Dictionary>()});
  return dictionaries_.back().dictionary.get();
}

EciDictHandle EngineInstance::current_dictionary() {
  auto it = current_dictionaries_.find(language_);
  return it == current_dictionaries_.end() ? nullptr : it->second;
}

int EngineInstance::set_current_dictionary(EciDictHandle handle) {
  if (handle == nullptr) {
    current_dictionaries_.erase(language_);
    return eci_dict_ok;
  }
  Dictionary* dictionary = find_dictionary(handle);
  if (dictionary == nullptr) return eci_dict_invalid;
  current_dictionaries_[language_] = dictionary;
  return eci_dict_ok;
}

int EngineInstance::delete_dictionary(EciDictHandle handle) {
  Dictionary* dictionary = find_dictionary(handle);
  if (dictionary == nullptr) return eci_dict_invalid;
  std::erase_if(current_dictionaries_,
                [dictionary](const auto& entry) { return entry.second == dictionary; });
  std::erase_if(dictionaries_, [dictionary](const OwnedDictionary& owned) {
    return owned.dictionary.get() == dictionary;
  });
  return eci_dict_ok;
}

Dictionary* EngineInstance::find_dictionary(EciDictHandle handle) {
  for (OwnedDictionary& owned : dictionaries_)
    if (owned.dictionary.get() == handle) return owned.dictionary.get();
  return nullptr;
}

int EngineInstance::dictionary_number(EciDictHandle handle) const {
  for (const OwnedDictionary& owned : dictionaries_)
    if (owned.dictionary.get() == handle) return owned.number;
  return 0;
}

}  // namespace eci
