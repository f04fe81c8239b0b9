// Attribute announcements and repeated characters: the word walk over a block made from model
// characters, which announces changed text attributes through prompt 18 and shortens long
// runs of one repeated character. Reader's thread only.
#pragma once

#include <windows.h>

#include "mchar.h"

class UString;
class ItemBlock;

// Announcement bits of a levels record and the attributes they name.
constexpr DWORD ANNOUNCE_FONT = 0x2;
constexpr DWORD ANNOUNCE_SIZE = 0x4;
constexpr DWORD ANNOUNCE_COLOUR = 0x8;
constexpr DWORD ANNOUNCE_BCOLOUR = 0x10;
constexpr DWORD ANNOUNCE_CAPS = 0x20;
constexpr DWORD ANNOUNCE_HILIGHT = 0x40;
constexpr DWORD ANNOUNCE_LINK = 0x80;
constexpr DWORD ANNOUNCE_FIRST_STYLE = 0x100;  // then one bit per style byte, ten in all
constexpr int STYLE_BYTE_COUNT = 10;
constexpr DWORD ANNOUNCE_MEANING = 0x40000;
constexpr DWORD ANNOUNCE_REPEATS = 0x80000;

// Prompts spoken by the walk.
constexpr int PROMPT_ATTRIBUTES_CHANGE = 18;
constexpr int PROMPT_REPEATED_COUNT = 19;
constexpr int PROMPT_REPEATED = 2838;

// Merged byte values and words.
constexpr BYTE ATTRIBUTE_MIXED = 128;
constexpr BYTE ATTRIBUTE_UNCHANGED = 255;
constexpr BYTE ATTRIBUTE_NOT_ANNOUNCED = 254;
constexpr DWORD WORD_MIXED = 0xFC000000;

// Capitalisation of a word (the caps_status byte of the merged records).
enum WordCase : BYTE { CASE_NONE, CASE_SMALL, CASE_ONE_CAPITAL, CASE_CAPITALISED, CASE_CAPITALS, CASE_MIXED };

// The merged attributes of the word being examined, and what of them is to be announced;
// read by the say-functions of prompt 18's fields. The font state is kept in bf_status.
extern MCHAR group_attributes;
extern MCHAR changed_attributes;

// The name of a character's font: its font record's name, else the stored font name; null
// when neither is known.
const WCHAR* character_font_name(const MCHAR& character);

// Clears the attributes the bits name in an announcement state, so that their next change is
// announced again.
void clear_announced_attributes(MCHAR* state, DWORD bits);
// The block link: walks the block's word groups (see BlockLinks::announce_attributes).
ItemBlock* announce_attributes(UString* utterance, ItemBlock* block, int compare_first,
                               int* groups);
