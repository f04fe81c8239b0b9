// The synthesiser unit's description, parameters, voices and the queries on them.
#include "synth_context.h"

#include <guarded_section.h>

#include <stdlib.h>
#include <string.h>

namespace {

constexpr DWORD description_flag_modes[][2] = {{0x200, 1}, {0x400, 4}, {0x800, 8}, {0x40, 16}};

DWORD mode_mask_of(DWORD flags) {
  DWORD mask = MODE_SPELLING;
  for (const auto& flag_mode : description_flag_modes)
    if (flags & flag_mode[0]) mask |= flag_mode[1];
  return mask;
}

// Copies a text and its length (characters + 1) to the caller; nothing copied without a buffer.
void answer_text(const WCHAR* answer, WCHAR* text, DWORD* length) {
  if (text != nullptr) wcscpy(text, answer);
  if (length != nullptr) *length = static_cast<DWORD>(wcslen(answer) + 1);
}

}  // namespace

template <class Body>
DWORD SynthContext::guarded_answer(Body&& body) {
  DWORD answer = DRIVER_FAULT;
  if (host::guarded([&] { answer = body(); })) return answer;
  // The fault may have left the queue half worked off; later calls must still work it.
  working_off_ = FALSE;
  return DRIVER_FAULT;
}

SynthContext::SynthContext(DriverDevice* device, EciEngine* engine, int slot, const WCHAR* prefix,
                           const WCHAR* name, const char* short_name, int parameter_count, DWORD flags,
                           int voice_count)
    : device_(device), engine_(engine), slot_(slot), voice_count_(voice_count) {
  wcsncpy(description_.name, name, 127);
  strncpy(description_.short_name, short_name, 15);
  description_.param_count = static_cast<DWORD>(parameter_count);
  description_.capabilities = flags;
  description_.voice_count = static_cast<DWORD>(voice_count);
  wcsncpy(prefix_, prefix, MAX_PATH - 1);
  mode_mask_ = mode_mask_of(flags);
  scan_languages();
  description_.language_count = static_cast<DWORD>(language_count_found_);
  parameters_ = static_cast<SynthParameter*>(calloc(parameter_count + 1, sizeof(SynthParameter)));
  values_ = static_cast<LONG**>(calloc(voice_count + 2, sizeof(LONG*)));
  if (parameters_ == nullptr || values_ == nullptr || languages_ == nullptr) {
    construction_failed_ = TRUE;
    return;
  }
  for (int v = 0; v < voice_count + 2; ++v) {
    values_[v] = static_cast<LONG*>(malloc((parameter_count + 1) * sizeof(LONG)));
    if (values_[v] == nullptr) construction_failed_ = TRUE;
    for (int i = 0; values_[v] != nullptr && i <= parameter_count; ++i) values_[v][i] = -1;
  }
  if (voice_count > 0 &&
      !define_parameter(parameter_count, u"Voices", PARAMETER_CHOICES, static_cast<DWORD>(voice_count), 0,
                        ROLE_NONE))
    construction_failed_ = TRUE;
}

SynthContext::~SynthContext() {
  clear_queue();
  for (int p = 0; parameters_ != nullptr && p <= parameter_count(); ++p) {
    SynthParameter& parameter = parameters_[p];
    for (int l = 0; parameter.names != nullptr && l < parameter.language_count; ++l) free(parameter.names[l]);
    free(parameter.names);
    for (DWORD c = 0; parameter.choices != nullptr && c < parameter.count; ++c) {
      for (int l = 0; parameter.choices[c].names != nullptr && l < parameter.language_count; ++l)
        free(parameter.choices[c].names[l]);
      free(parameter.choices[c].names);
    }
    free(parameter.choices);
  }
  free(parameters_);
  for (int v = 0; values_ != nullptr && v < voice_count_ + 2; ++v) free(values_[v]);
  free(values_);
  for (int l = 0; languages_ != nullptr && l < language_count_found_; ++l) {
    SynthLanguage& language = languages_[l];
    for (CharacterClass& character_class : language.classes) free(character_class.characters);
    free(language.pairs);
    for (int r = 0; r < language.replacement_count; ++r) free(language.replacements[r]);
    free(language.replacements);
    free(language.replacement_keys);
  }
  free(languages_);
}

BOOL SynthContext::define_parameter(int index, const WCHAR* name, BYTE kind, DWORD count, LONG minimum,
                                    WORD role) {
  if (index < 0 || index > parameter_count()) return FALSE;
  SynthParameter& parameter = parameters_[index];
  parameter.name = name;
  parameter.kind = kind;
  parameter.count = count;
  parameter.minimum = minimum;
  parameter.role = role;
  parameter.language_count = language_count();
  parameter.names = static_cast<WCHAR**>(calloc(parameter.language_count, sizeof(WCHAR*)));
  if (parameter.names == nullptr) return FALSE;
  BYTE base_kind = kind & PARAMETER_KIND_MASK;
  if (base_kind == PARAMETER_CHOICES || base_kind == PARAMETER_LANGUAGES) {
    parameter.choices = static_cast<ParameterChoice*>(calloc(count, sizeof(ParameterChoice)));
    if (count > 0 && parameter.choices == nullptr) return FALSE;
    for (DWORD c = 0; c < count; ++c) {
      parameter.choices[c].value = minimum + static_cast<LONG>(c);
      parameter.choices[c].names = static_cast<WCHAR**>(calloc(parameter.language_count, sizeof(WCHAR*)));
      if (parameter.choices[c].names == nullptr) return FALSE;
    }
  }
  if (role == ROLE_LANGUAGE_HIGH_WORD || (role == ROLE_LANGUAGE && language_parameter_ < 0))
    if (index < parameter_count()) language_parameter_ = index;
  return TRUE;
}

void SynthContext::set_choice_value(int parameter, int choice, LONG value) {
  SynthParameter& target = parameters_[parameter];
  if (target.choices != nullptr && choice >= 0 && static_cast<DWORD>(choice) < target.count)
    target.choices[choice].value = value;
}

void SynthContext::set_voice_value(int voice, int parameter, LONG value) {
  if (voice >= 0 && voice < voice_count_ && parameter >= 0 && parameter < parameter_count())
    values_[voice][parameter] = value;
}

void SynthContext::information_line(WCHAR* buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  WCHAR version[64] = {};
  engine_->VersionText(version, 64);
  _snwprintf(buffer, static_cast<size_t>(size - 1), u"%s %s\r\n", description_.name, version);
  buffer[size - 1] = 0;
}

const ParameterChoice* SynthContext::find_choice(int parameter, LONG value) const {
  const SynthParameter& target = parameters_[parameter];
  for (DWORD c = 0; target.choices != nullptr && c < target.count; ++c)
    if (target.choices[c].value == value) return &target.choices[c];
  return nullptr;
}

BOOL SynthContext::valid_value(int parameter, LONG value) const {
  const SynthParameter& target = parameters_[parameter];
  if (target.choices != nullptr) return find_choice(parameter, value) != nullptr;
  return static_cast<DWORD>(value) < target.count;
}

DWORD SynthContext::GetCharSet(DWORD kind, WCHAR* buffer, DWORD* count, DWORD language) {
  return guarded_answer([&]() -> DWORD {
    SynthLanguage* record = language_record(language);
    if (record == nullptr) return DRIVER_NO_LANGUAGE;
    if (kind < CLASS_COUNT) {
      const CharacterClass& character_class = record->classes[kind];
      *count = static_cast<DWORD>(character_class.length);
      if (buffer != nullptr) memcpy(buffer, character_class.characters, character_class.length * sizeof(WCHAR));
      return DRIVER_OK;
    }
    if (kind != CLASS_COUNT) return DRIVER_NO_ENTRY;
    *count = static_cast<DWORD>(record->pair_count);
    if (buffer != nullptr) memcpy(buffer, record->pairs, record->pair_count * sizeof(SpecialPair));
    return DRIVER_OK;
  });
}

DWORD SynthContext::QuerySynth(SYNTH_DESCRIPTION* description, DWORD language) {
  return guarded_answer([&]() -> DWORD {
    if (language_index(language) < 0) return DRIVER_NO_LANGUAGE;
    if (description != nullptr) memcpy(description, &description_, sizeof(description_));
    return DRIVER_OK;
  });
}

DWORD SynthContext::QueryParam(DWORD parameter, PARAM_DESCRIPTION* description) {
  return guarded_answer([&]() -> DWORD {
    if (parameter >= description_.param_count) return DRIVER_NO_PARAMETER;
    const SynthParameter& source = parameters_[parameter];
    if (description != nullptr) {
      PARAM_DESCRIPTION answer = {source.count, source.minimum, source.kind, source.kind_high, source.role};
      memcpy(description, &answer, sizeof(answer));
    }
    return DRIVER_OK;
  });
}

DWORD SynthContext::QueryParamDesc(DWORD parameter, DWORD language, WCHAR* text, DWORD* length) {
  return guarded_answer([&]() -> DWORD {
    int column = language_index(language);
    if (column < 0) return DRIVER_NO_LANGUAGE;
    if (parameter >= description_.param_count) return DRIVER_NO_PARAMETER;
    if (parameters_[parameter].names[column] == nullptr) load_names(column);
    const WCHAR* name = parameters_[parameter].names[column];
    answer_text(name != nullptr ? name : parameters_[parameter].name, text, length);
    return DRIVER_OK;
  });
}

DWORD SynthContext::QueryParamValue(DWORD parameter, DWORD index, LONG* value) {
  return guarded_answer([&]() -> DWORD {
    if (parameter >= description_.param_count) return DRIVER_NO_PARAMETER;
    const SynthParameter& source = parameters_[parameter];
    if (index >= source.count) return DRIVER_NO_ENTRY;
    *value = source.choices != nullptr ? source.choices[index].value : static_cast<LONG>(index);
    return DRIVER_OK;
  });
}

DWORD SynthContext::QueryParamChoice(LONG parameter, LONG value, DWORD language, WCHAR* text, DWORD* length) {
  return guarded_answer([&]() -> DWORD {
    if (parameter == -1) parameter = parameter_count();
    else if (parameter < 0 || parameter >= parameter_count()) return DRIVER_NO_PARAMETER;
    if (parameters_[parameter].name == nullptr) return DRIVER_NO_PARAMETER;
    int column = language_index(language);
    if (column < 0) return DRIVER_NO_LANGUAGE;
    const SynthParameter& source = parameters_[parameter];
    if (source.choices == nullptr) {
      WCHAR number[16];
      _snwprintf(number, 15, u"%d", source.minimum + value);
      number[15] = 0;
      answer_text(number, text, length);
      return DRIVER_OK;
    }
    const ParameterChoice* choice = find_choice(parameter, value);
    if (choice == nullptr) return DRIVER_NO_ENTRY;
    if (choice->names[column] == nullptr) load_names(column);
    WCHAR number[16];
    _snwprintf(number, 15, u"%d", value);
    number[15] = 0;
    answer_text(choice->names[column] != nullptr ? choice->names[column] : number, text, length);
    return DRIVER_OK;
  });
}

DWORD SynthContext::GetLangId(DWORD index, DWORD* language) {
  return guarded_answer([&]() -> DWORD {
    if (index >= description_.language_count) return DRIVER_NO_ENTRY;
    *language = languages_[index].number;
    return DRIVER_OK;
  });
}

DWORD SynthContext::GetVoice(DWORD voice, LONG* values) {
  return guarded_answer([&]() -> DWORD {
    if (voice >= description_.voice_count) return DRIVER_NO_VOICE;
    memcpy(values, values_[voice], parameter_count() * sizeof(LONG));
    return DRIVER_OK;
  });
}

DWORD SynthContext::Append(const WCHAR* text, DWORD length, DWORD index_mark, const LONG* values, DWORD flags) {
  return guarded_answer([&]() -> DWORD { return append(text, length, index_mark, values, flags); });
}

DWORD SynthContext::Index(DWORD* last_index_mark, DWORD* speaking) {
  return guarded_answer([&]() -> DWORD {
    work_off_queue();
    *last_index_mark = static_cast<DWORD>(last_index_mark_);
    *speaking = speaking_ ? 1 : 0;
    return DRIVER_OK;
  });
}
