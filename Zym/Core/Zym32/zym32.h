// The client library of the speech and Braille server: what a client program calls. Every
// call answers a result code of the protocol (0 = success) unless said otherwise.
#pragma once

#include "zym_protocol.h"

extern "C" {

DWORD ZymAppend(DWORD handle, const WCHAR* text, DWORD length, DWORD mark, const LONG* voice,
                DWORD flags);
DWORD ZymCloseSynth(DWORD handle);
LONG ZymControl(DWORD code, DWORD argument);
DWORD ZymEnd(void);
DWORD ZymGetCharSet(DWORD unit, DWORD kind, void* buffer, DWORD* count, DWORD language);
DWORD ZymGetLangId(DWORD unit, DWORD index, DWORD* language);
DWORD ZymGetVoice(DWORD unit, DWORD voice, LONG* values);
DWORD ZymIndex(DWORD handle, DWORD* last_index, DWORD* speaking);
DWORD ZymInit(DWORD kind, HWND window, UINT message);
DWORD ZymMute(DWORD handle);
DWORD ZymOpenSynth(DWORD unit, DWORD* handle);
DWORD ZymQueryParam(DWORD unit, DWORD parameter, PARAM_DESCRIPTION* description);
DWORD ZymQueryParamChoice(DWORD unit, DWORD parameter, LONG value, DWORD language, WCHAR* text,
                          DWORD* length);
DWORD ZymQueryParamDesc(DWORD unit, DWORD parameter, DWORD language, WCHAR* text, DWORD* length);
DWORD ZymQueryParamValue(DWORD unit, DWORD parameter, DWORD choice, LONG* value);
DWORD ZymQuerySynth(DWORD unit, SYNTH_DESCRIPTION* description, DWORD language);
DWORD ZymRespond(void);
DWORD ZymSpeak(DWORD handle, DWORD mark, DWORD flags);
DWORD ZymOpenBraille(DWORD unit, DWORD* handle);
DWORD ZymCloseBraille(DWORD handle);
DWORD ZymQueryBraille(DWORD unit, BRAILLE_DESCRIPTION* description, DWORD language);
DWORD ZymGetBrailleLangId(DWORD unit, DWORD index, DWORD* language);
DWORD ZymQueryButton(DWORD unit, DWORD button, WCHAR* text, DWORD* length, DWORD language);
DWORD ZymIsKeyValid(DWORD unit, DWORD keys);
DWORD ZymGetButtonCombination(DWORD unit, DWORD combination, DWORD* keys);
DWORD ZymSetDisplay(DWORD handle, const WORD* main_cells, const WORD* status_cells);
DWORD ZymClearDisplay(DWORD handle);
DWORD ZymSetCursor(DWORD handle, DWORD position, DWORD form, DWORD option);
DWORD ZymTranslateBraille(const WCHAR* characters, DWORD count, WORD* cells, WORD default_cell);
DWORD ZymPassKeyOn(WPARAM wparam, LPARAM lparam);
DWORD ZymInitEx(DWORD kind, HWND window, UINT message, void* reserved);
DWORD ZymVersion(void);
DWORD ZymQueryBrailleEx(DWORD unit, void* buffer, DWORD size, DWORD language);
DWORD ZymQueryStrip(DWORD unit, DWORD strip, void* buffer, DWORD size, DWORD language);
DWORD ZymSetDisplayStrip(DWORD handle, DWORD strip, const void* cells);
DWORD ZymClearDisplayStrip(DWORD handle, DWORD strip);
DWORD ZymSetCursorStrip(DWORD handle, DWORD strip, DWORD position, DWORD form, DWORD option);
DWORD ZymQueryButtonStrip(DWORD unit, DWORD strip, DWORD button, WCHAR* text, DWORD* length,
                          DWORD language);
DWORD ZymIsKeyValidStrip(DWORD unit, DWORD strip, const void* keys);
DWORD ZymGetButtonCombinationStrip(DWORD unit, DWORD combination, DWORD* strip, void* buffer,
                                   DWORD* length);
DWORD ZymGetButtonPressed(WPARAM wparam, DWORD event, DWORD* unit, DWORD* strip, void* buffer,
                          DWORD* length);
DWORD ZymGetDefaultVoice(DWORD unit, DWORD language, LONG* values);

}  // extern "C"

// The fixed number ZymVersion answers.
constexpr DWORD ZYM32_VERSION = 0x00020005;

// ZymControl codes.
enum ZymControlCode : DWORD {
  ZYM_CONTROL_SYNTH_COUNT = 2,
  ZYM_CONTROL_SERVER_DIALOG = 4,
  ZYM_CONTROL_CONFIGURE_SYNTH = 5,
  ZYM_CONTROL_SELECT_SYNTH = 6,
  ZYM_CONTROL_HOLD = 7,
  ZYM_CONTROL_RELEASE_HOLD = 8,
  ZYM_CONTROL_QUIT_SERVER = 9,
  ZYM_CONTROL_CONFIGURE_BRAILLE = 10,
  ZYM_CONTROL_BRAILLE_COUNT = 11,
  ZYM_CONTROL_SELECT_BRAILLE = 13,
};

