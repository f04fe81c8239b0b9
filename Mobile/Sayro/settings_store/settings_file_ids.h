// The section and field ids of the settings files that the reader and the writers share.
#pragma once

#include <windows.h>

// Sections below the main ones.
constexpr WORD SECTION_OLD_UCP = 9;
constexpr WORD SECTION_SYNTH_UCP = 10;
constexpr WORD SECTION_BRAILLE_UCP = 11;
constexpr WORD SECTION_VOICE = 13;
constexpr WORD SECTION_LANG_ADJUST = 14;
constexpr WORD SECTION_OPERATION = 25;
constexpr WORD SECTION_ACTION = 26;
constexpr WORD SECTION_USER_ACTIONS = 38;
constexpr WORD SECTION_BRAILLE_SCP = 41;
constexpr WORD SECTION_COLOUR_SCHEME = 46;
constexpr WORD SECTION_DETECTFILTERCP = 52;
constexpr WORD SECTION_SIMPLEGUI = 58;
constexpr WORD SECTION_SYNTH_SCP = 60;

// Fields that no table holds: the version, a synthesiser entry's voice languages, a voice's
// and a language adjustment's fields.
constexpr WORD FIELD_FILE_VERSION = 1988;
constexpr WORD FIELD_NUM_VOICELANGS = 1822;
constexpr WORD FIELD_VOICELANGS = 1823;
constexpr WORD FIELD_VOICE_NAME = 1198;
constexpr WORD FIELD_VOICE_VALUES = 1199;
constexpr WORD FIELD_VOICE_INDEX = 1200;
constexpr WORD FIELD_VOICE_LEN = 1201;
constexpr WORD FIELD_VOICE_LANG = 1820;
constexpr WORD FIELD_VOICE_FLAGS = 1821;
constexpr WORD FIELD_ADJUST_KEY = 1202;
constexpr WORD FIELD_NUM_LANG_ADJUST = 1203;
constexpr WORD FIELD_LANG_ADJUST = 1204;
constexpr WORD FIELD_ACTION_NAME = 1511;
