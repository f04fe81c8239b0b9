// The prompt fields that speak the synthesiser's state: the current volume and speed steps and
// the screen language's name.
#pragma once

class UString;

// The slots of the item-kind table: one per row of the prompt field table.
constexpr int FIELD_NUMBER_A = 10;
constexpr int FIELD_VOLUME = 48;
constexpr int FIELD_SPEED = 49;
constexpr int FIELD_LANGUAGE = 50;

void say_volume(UString* utterance, int argument);
void say_speed(UString* utterance, int argument);
void say_language(UString* utterance, int argument);
// Fills the fields' slots of the item-kind table.
void register_synth_prompt_fields();
