// What speech composition asks of the parts of the reader built around it: the synthesiser's
// character sets and languages, the voice values, the attribute announcements, the number
// grouping, the attribute-rule test and the fonts' width ratios and names. Each starts in the state of
// the "No Speech" synthesiser (no character set: every code is class 255; languages are not
// substituted; volume and speed 0) and is replaced by the part that owns it.
// Number grouping is the block's own (ItemBlock::group_numbers) from the start.
#pragma once

#include <windows.h>

struct MCHAR;
class UString;
class ItemBlock;
class List2;

// The synthesiser's character set and languages.
struct SynthLinks {
  // 0 alphabetic, 1 modifier, 2 punctuation, 255 not listed.
  DWORD (*synth_char_class)(DWORD code);
  DWORD (*substitute_language)(DWORD language);
  // 1 when the synthesiser has a character set for the language.
  int (*select_synth_charset)(DWORD language);
};

// The voice values a snapshot records, and the languages of the synthesiser user record
// (read from the current synthesiser user record of the reader's settings by default). A
// snapshot's speech-on value is always the user's speech switch (`speech_link.speech_on`): no
// link can change it, so that rendering keeps speech off whoever builds the utterance.
struct VoiceLinks {
  DWORD (*screen_language)();
  DWORD (*prompt_language)();
  DWORD (*volume)();
  DWORD (*speed)();
};

// Work done on the blocks made from model characters.
struct BlockLinks {
  // Groups digits into numbers and replaces separators, after a block's items are made.
  void (*group_numbers)(UString* utterance, ItemBlock* block);
  // Walks the block's word groups, announcing attribute changes and shortening repeats; may
  // add blocks before parts of it. Answers the block that is left to add (or null) and the
  // number of word groups closed in `groups`.
  ItemBlock* (*announce_attributes)(UString* utterance, ItemBlock* block, int compare_first,
                                    int* groups);
  // 1 when the character passes the list of character-attribute rules (null: empty list).
  int (*match_attribute_rules)(List2* rules, const MCHAR* character);
  // The width ratio of a character's font: numerator << 16 | denominator; 0 when unknown.
  DWORD (*font_width_ratio)(const MCHAR* character);
  // The name of a character's font record (the character has one); null when unknown.
  const WCHAR* (*font_record_name)(const MCHAR* character);
};

extern SynthLinks synth_links;
extern VoiceLinks voice_links;
extern BlockLinks block_links;

// Puts back the "No Speech" defaults of every link.
void reset_speech_links();

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE synth_links_table();
LINKS_TABLE voice_links_table();
LINKS_TABLE block_links_table();
