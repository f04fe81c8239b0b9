// The "No Speech" defaults of the links of speech composition.
#include "speech_links.h"
#include "links_tables.h"

#include "announcements.h"
#include "char_tables.h"
#include "reader_settings.h"
#include "utterance.h"

namespace {

constexpr DWORD NOT_LISTED = 255;

DWORD no_charset_class(DWORD) { return NOT_LISTED; }
DWORD same_language(DWORD language) { return language; }
int no_charset(DWORD) { return 0; }
// The languages of the current synthesiser user record; "no language" without one.
const SYNTH_UCP_RECORD* current_synth_user_record() {
  if (reader_settings == nullptr || reader_settings->current_synth_user == nullptr) return nullptr;
  return &reader_settings->current_synth_user->record;
}
DWORD settings_screen_language() {
  const SYNTH_UCP_RECORD* record = current_synth_user_record();
  return record != nullptr ? record->screen_language : DEFAULT_LANGUAGE;
}
DWORD settings_prompt_language() {
  const SYNTH_UCP_RECORD* record = current_synth_user_record();
  return record != nullptr ? record->prompt_language : DEFAULT_LANGUAGE;
}
DWORD zero_value() { return 0; }
void group_block_numbers(UString*, ItemBlock* block) { block->group_numbers(); }
int every_character_passes(List2*, const MCHAR*) { return 1; }
// The reader core reads the model's font records; until it is connected no wide space is
// stored as a gap and a font record has no name.
DWORD no_width_ratio(const MCHAR*) { return 0; }
const WCHAR* no_font_name(const MCHAR*) { return nullptr; }

constexpr SynthLinks no_speech_synth = {no_charset_class, same_language, no_charset};
constexpr VoiceLinks no_speech_voice = {settings_screen_language, settings_prompt_language,
                                        zero_value, zero_value};
constexpr BlockLinks plain_blocks = {group_block_numbers, announce_attributes, every_character_passes,
                                     no_width_ratio, no_font_name};

}  // namespace

SynthLinks synth_links = no_speech_synth;
VoiceLinks voice_links = no_speech_voice;
BlockLinks block_links = plain_blocks;

void reset_speech_links() {
  synth_links = no_speech_synth;
  voice_links = no_speech_voice;
  block_links = plain_blocks;
}

LINKS_TABLE synth_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(SynthLinks, synth_char_class),
      LINK_ENTRY_OF(SynthLinks, substitute_language),
      LINK_ENTRY_OF(SynthLinks, select_synth_charset)};
  return links_table("SynthLinks", synth_links, no_speech_synth, entries);
}

LINKS_TABLE voice_links_table() {
  // The languages are read from the settings from the start.
  static constexpr VoiceLinks stand_ins = {nullptr, nullptr, zero_value, zero_value};
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(VoiceLinks, screen_language),
      LINK_ENTRY_OF(VoiceLinks, prompt_language),
      LINK_ENTRY_OF(VoiceLinks, volume),
      LINK_ENTRY_OF(VoiceLinks, speed)};
  return links_table("VoiceLinks", voice_links, stand_ins, entries);
}

LINKS_TABLE block_links_table() {
  // The number grouping and the attribute announcements are the blocks' own from the start.
  static constexpr BlockLinks stand_ins = {nullptr, nullptr, every_character_passes, no_width_ratio,
                                           no_font_name};
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(BlockLinks, group_numbers),
      LINK_ENTRY_OF(BlockLinks, announce_attributes),
      LINK_ENTRY_OF(BlockLinks, match_attribute_rules),
      LINK_ENTRY_OF(BlockLinks, font_width_ratio),
      LINK_ENTRY_OF(BlockLinks, font_record_name)};
  return links_table("BlockLinks", block_links, stand_ins, entries);
}
