// An instance's settings, voices, dictionaries and errors.
#include "engine_instance.h"

#include "languages.h"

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

int EngineInstance::get_param(int parameter) {
  switch (parameter) {
    case eci_param_synth_mode:
      return synth_mode_;
    case eci_param_text_mode:
      return text_mode_;
    case eci_param_input_type:
      return input_type_;
    case eci_param_sample_rate:
      return sample_rate_setting_;
    case eci_param_language:
      return language_;
  }
  fail(eci_status_parameter, "eciGetParam: no setting " + std::to_string(parameter));
  return -1;
}

int EngineInstance::set_param(int parameter, int value) {
  int* setting = nullptr;
  bool valid = false;
  switch (parameter) {
    case eci_param_synth_mode:
      setting = &synth_mode_;
      valid = value == 0 || value == 1;
      break;
    case eci_param_text_mode:
      setting = &text_mode_;
      valid = value == 0 || value == 2 || value == 3;
      break;
    case eci_param_input_type:
      setting = &input_type_;
      valid = value == 0 || value == 1;
      break;
    case eci_param_sample_rate:
      setting = &sample_rate_setting_;
      valid = value == 0 || value == 1;
      break;
    case eci_param_language:
      setting = &language_;
      valid = is_offered(value);
      break;
  }
  if (setting == nullptr || !valid) {
    fail(eci_status_parameter, "eciSetParam: setting " + std::to_string(parameter) +
                                   " cannot take " + std::to_string(value));
    return -1;
  }
  return std::exchange(*setting, value);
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
