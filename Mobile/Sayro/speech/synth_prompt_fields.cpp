// The say-functions of the prompt fields volume, speed and language.
#include "synth_prompt_fields.h"

#include "language_prompts.h"
#include "prompt_variables.h"
#include "reader_settings.h"
#include "synth_languages.h"
#include "synth_params.h"
#include "utterance.h"

namespace {

// Speaks a number as the field number_a does.
void say_number(UString* utterance, DWORD number) {
  prompt_number_a = number;
  CallItemKind(utterance, FIELD_NUMBER_A, nullptr);
}

}  // namespace

void say_volume(UString* utterance, int) {
  if (param_index(PARAM_VOLUME) >= 0) say_number(utterance, volume_step());
}

void say_speed(UString* utterance, int) {
  if (param_index(PARAM_SPEED) >= 0) say_number(utterance, speed_step());
}

void say_language(UString* utterance, int) {
  if (reader_settings == nullptr || reader_settings->current_synth_user == nullptr) return;
  DWORD language = reader_settings->current_synth_user->record.screen_language;
  WCHAR* name = language_name(substitute_language(language));
  utterance->add_text(name, 0);
  delete[] name;
}

void register_synth_prompt_fields() {
  register_item_kind(FIELD_VOLUME, say_volume);
  register_item_kind(FIELD_SPEED, say_speed);
  register_item_kind(FIELD_LANGUAGE, say_language);
}
