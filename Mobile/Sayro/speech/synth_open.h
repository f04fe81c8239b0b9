// What an open of a synthesiser builds of its tables and a close frees: the parameters, the
// live values, the character sets and the language pairs, and the text language in which its
// voice and choice names are asked for.
#pragma once

#include <windows.h>

// At an open, after the live values: the character sets of every language and the pairs.
void load_synth_languages();
// The signature of the open synthesiser: its names and its language choices.
DWORD open_synth_signature();
// Before every close: stores the pairs, forgets the parameters and frees the character sets.
void reset_synth_tables();
// Makes the unit's language nearest the wanted one (0: the system language) the text language;
// 1 when it changed.
int select_voice_language(DWORD unit, DWORD language);
DWORD text_language();
// The tables' work in the open steps, and the live volume and speed in the voice links.
struct SynthOpenLinks;
struct VoiceLinks;
void fill_synth_table_links(SynthOpenLinks* links);
void fill_synth_table_links(VoiceLinks* links);
