// What an open learns of the synthesiser's languages: the character set of each language asked
// for (which characters it speaks itself, and its special codes for the capital and repeat
// signals), the pairs that map its private language values (0x40000000 up) to the reader's
// language numbers, kept per synthesiser in its user record, and language substitution.
#pragma once

#include <windows.h>

class SynthUserSettings;

constexpr DWORD SYNTH_VOICE_LANGUAGE = 0x40000000;
constexpr DWORD SYNTH_CHAR_UNLISTED = 255;

// The client library's calls the tables make; the library's exports by default.
struct SynthTableCalls {
  DWORD (*get_char_set)(DWORD unit, DWORD kind, void* buffer, DWORD* count, DWORD language);
  DWORD (*get_lang_id)(DWORD unit, DWORD index, DWORD* language);
  // The text of a value of the language parameter in language 44 (its number when it has no
  // choice text); null when none can be made. The caller frees it with delete[].
  WCHAR* (*language_choice_text)(DWORD value);
};
extern SynthTableCalls synth_table_calls;
void reset_synth_table_calls();

struct LanguagePair {
  DWORD synth_value;
  DWORD language;
};

void load_synth_charset(DWORD language);
int select_synth_charset(DWORD language);
DWORD synth_char_class(DWORD code);
// Makes the first cached language's special codes current and counts their marked entries.
void settle_special_codes();
DWORD marked_special_count();
bool synth_has_special_code(DWORD n);
DWORD synth_special_code(DWORD n);
DWORD voice_language_count();
struct SynthSpecialCode;
// The special codes of the current language as code and value pairs (a value below 0x10000
// is a pause in milliseconds); null, with count 0, when there are none.
const SynthSpecialCode* current_special_codes(DWORD* count);

DWORD substitute_language(DWORD value);
DWORD reverse_substitute_language(DWORD number);
// Pairs every cached voice language with the reader's language whose built-in name its choice
// text matches best (pairs already known are kept).
void complete_language_pairs();
DWORD language_pair_count();
const LanguagePair* language_pairs();
// The pairs become those of the user record's adjustment of that key (none: unchanged).
void take_stored_language_pairs(const SynthUserSettings* user, DWORD key);
// Replaces the user record's adjustment of that key by the current pairs (none: deleted).
void store_language_pairs(SynthUserSettings* user, DWORD key);
void forget_language_pairs();

// The signature of a synthesiser: its wide name, its short name and its language choices
// (value and text of each) folded into 32 bits.
DWORD synth_signature(const WCHAR* wide_name, const char* short_name, const LONG* choice_values,
                      const WCHAR* const* choice_texts, DWORD choices);

// Frees the cache and the current character set (the pairs stay until forgotten).
void free_synth_charsets();
// The character-set and language operations in the speech-state and rendering links.
struct SynthLinks;
struct RenderLinks;
void fill_synth_language_links(SynthLinks* links);
void fill_synth_language_links(RenderLinks* links);
