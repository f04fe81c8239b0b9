// A driver library for the tests: every entry point records its call and answers from the
// state that the test sets. Each test library exports its own choice of these entry points.
#include <cstring>

#include "test_driver_state.h"

namespace {

TestDriverState make_initial_state() {
  TestDriverState state = {};
  state.synth_units = 1;
  state.braille_units = 1;
  wcscpy(state.synth.name, u"Test Synth");
  state.synth.param_count = TEST_DRIVER_PARAMS;
  state.synth.language_count = 2;
  state.synth.voice_count = TEST_DRIVER_VOICES;
  for (int p = 0; p < TEST_DRIVER_PARAMS; ++p) {
    state.params[p].count = 100;
    state.params[p].kind = 1;
    state.params[p].role = static_cast<WORD>(p);
  }
  state.params[TEST_DRIVER_LANGUAGE_PARAM] = {2, 0, 3, 0, 7};
  state.language_choices[0] = 49;
  state.language_choices[1] = 44;
  const LONG voices[TEST_DRIVER_VOICES][TEST_DRIVER_PARAMS] = {{10, 20, 30, 44}, {11, 21, 31, 49}};
  memcpy(state.voices, voices, sizeof(voices));
  wcscpy(state.braille.name, u"Test Display");
  state.braille.cells = 20;
  state.braille.lines = 1;
  state.braille.status_cells = 2;
  wcscpy(state.braille_ex.name, u"Test Strips");
  state.braille_ex.strip_count = 2;
  state.strips[0].kind = 0;
  state.strips[0].width = 40;
  state.strips[1].kind = 3;
  state.strips[1].width = 10;
  state.combination_strip = 1;
  return state;
}

TestDriverState state = make_initial_state();

DWORD record(const char* name, DWORD unit = 0, DWORD argument = 0, DWORD detail = 0) {
  if (state.call_count < TEST_DRIVER_MAX_CALLS) {
    TestDriverCall& call = state.calls[state.call_count++];
    strncpy(call.name, name, sizeof(call.name) - 1);
    call.unit = unit;
    call.argument = argument;
    call.detail = detail;
  }
  return 0;
}

DWORD control(const char* name, DWORD code, DWORD units) {
  record(name, 0, code);
  if (code == 2 || code == 11) return units;
  if (code == 3) {
    if (state.on_configure != nullptr) state.on_configure(state.configure_context);
    return state.configure_answer;
  }
  return 0;
}

}  // namespace

extern "C" {

TestDriverState* TestDriverControl() { return &state; }

DWORD SyndInitialise(const WCHAR* key_path, DWORD reserved) {
  wcsncpy(state.initialise_key, key_path, MAX_PATH - 1);
  return record("SyndInitialise", 0, reserved);
}
DWORD SyndCloseDown() { return record("SyndCloseDown"); }
DWORD SyndControl(DWORD code) { return control("SyndControl", code, state.synth_units); }
DWORD SyndGetCharSet(DWORD unit, DWORD kind, WCHAR* buffer, DWORD* count, DWORD) {
  record("SyndGetCharSet", unit, kind);
  if (buffer != nullptr) wcscpy(buffer, u"abc");
  *count = 3;
  return 0;
}
DWORD SyndQuerySynth(DWORD unit, SYNTH_DESCRIPTION* description, DWORD language) {
  record("SyndQuerySynth", unit, language);
  if (description != nullptr) *description = state.synth;
  return 0;
}
DWORD SyndQueryParam(DWORD unit, DWORD parameter, PARAM_DESCRIPTION* description) {
  record("SyndQueryParam", unit, parameter);
  if (parameter >= TEST_DRIVER_PARAMS) return 5;
  if (description != nullptr) *description = state.params[parameter];
  return 0;
}
DWORD SyndQueryParamDesc(DWORD unit, DWORD parameter, DWORD, WCHAR* text, DWORD* length) {
  record("SyndQueryParamDesc", unit, parameter);
  if (text != nullptr) wcscpy(text, u"Pitch");
  *length = 6;
  return 0;
}
DWORD SyndQueryParamValue(DWORD unit, DWORD parameter, DWORD index, LONG* value) {
  record("SyndQueryParamValue", unit, parameter);
  if (parameter != TEST_DRIVER_LANGUAGE_PARAM || index >= 2) return 5;
  *value = state.language_choices[index];
  return 0;
}
DWORD SyndQueryParamChoice(DWORD unit, LONG parameter, LONG, DWORD, WCHAR* text, DWORD* length) {
  record("SyndQueryParamChoice", unit, static_cast<DWORD>(parameter));
  if (text != nullptr) wcscpy(text, u"English");
  *length = 8;
  return 0;
}
DWORD SyndGetLangId(DWORD unit, DWORD index, DWORD* language) {
  record("SyndGetLangId", unit, index);
  *language = index == 0 ? 44 : 49;
  return 0;
}
DWORD SyndOpenSynth(DWORD unit) {
  record("SyndOpenSynth", unit);
  return state.open_answer;
}
DWORD SyndCloseSynth(DWORD unit) { return record("SyndCloseSynth", unit); }
DWORD SyndGetVoice(DWORD unit, DWORD voice, LONG* values) {
  record("SyndGetVoice", unit, voice);
  if (voice >= TEST_DRIVER_VOICES) return 9;
  memcpy(values, state.voices[voice], sizeof(state.voices[voice]));
  return 0;
}
DWORD SyndGetDefaultVoice(DWORD unit, DWORD language, LONG* values) {
  record("SyndGetDefaultVoice", unit, language);
  memcpy(values, state.voices[1], sizeof(state.voices[1]));
  return 0;
}
DWORD SyndAppend(DWORD unit, const WCHAR* text, DWORD length, DWORD, const LONG* values,
                 DWORD flags) {
  record("SyndAppend", unit, flags);
  DWORD kept = length < 63 ? length : 63;
  memcpy(state.appended, text, kept * sizeof(WCHAR));
  state.appended[kept] = 0;
  state.appended_length = length;
  state.appended_with_values = values != nullptr;
  if (values != nullptr) memcpy(state.appended_values, values, sizeof(state.appended_values));
  return 0;
}
DWORD SyndMute(DWORD unit) { return record("SyndMute", unit); }
DWORD SyndSpeak(DWORD unit, DWORD index_mark, DWORD) { return record("SyndSpeak", unit, index_mark); }
DWORD SyndIndex(DWORD unit, DWORD* last_index_mark, DWORD* speaking) {
  record("SyndIndex", unit);
  *last_index_mark = 7;
  *speaking = 1;
  return 17;  // the unit's answer is 0 whatever the driver says
}

DWORD BrldInitialise(const WCHAR* key_path, DWORD reserved) {
  wcsncpy(state.initialise_key, key_path, MAX_PATH - 1);
  return record("BrldInitialise", 0, reserved);
}
DWORD BrldCloseDown() { return record("BrldCloseDown"); }
DWORD BrldControl(DWORD code) { return control("BrldControl", code, state.braille_units); }
DWORD BrldOpenBraille(DWORD unit, BrailleKeyCallback callback, void* context) {
  record("BrldOpenBraille", unit);
  state.key_callback = callback;
  state.key_context = context;
  return state.open_answer;
}
DWORD BrldCloseBraille(DWORD unit) { return record("BrldCloseBraille", unit); }
DWORD BrldGetLangId(DWORD unit, DWORD index, DWORD* language) {
  record("BrldGetLangId", unit, index);
  *language = 44;
  return 0;
}
DWORD BrldQueryBraille(DWORD unit, BRAILLE_DESCRIPTION* description, DWORD language) {
  record("BrldQueryBraille", unit, language);
  if (description != nullptr) *description = state.braille;
  return 0;
}
DWORD BrldSetDisplay(DWORD unit, const WORD* display_cells, const WORD* status_cells) {
  state.shown_display = display_cells;
  state.shown_status = status_cells;
  return record("BrldSetDisplay", unit);
}
DWORD BrldClearDisplay(DWORD unit) { return record("BrldClearDisplay", unit); }
DWORD BrldSetCursor(DWORD unit, DWORD position, WORD, DWORD) {
  return record("BrldSetCursor", unit, position, position);
}
DWORD BrldQueryButton(DWORD unit, DWORD button, WCHAR*, DWORD* length, DWORD) {
  *length = 0;
  return record("BrldQueryButton", unit, button);
}
DWORD BrldIsKeyValid(DWORD unit, DWORD key) {
  record("BrldIsKeyValid", unit, key, key);
  return 1;
}
DWORD BrldGetButtonCombination(DWORD unit, DWORD key, DWORD* combination) {
  *combination = key * 2;
  return record("BrldGetButtonCombination", unit, key);
}
DWORD BrldQueryBrailleEx(DWORD unit, BRAILLE_DESCRIPTION_EX* description, DWORD*, DWORD) {
  record("BrldQueryBrailleEx", unit);
  if (description != nullptr) *description = state.braille_ex;
  return 0;
}
DWORD BrldQueryStrip(DWORD unit, DWORD strip, STRIP_DESCRIPTION* description, DWORD*, DWORD) {
  record("BrldQueryStrip", unit, strip);
  if (strip >= ZYM_MAX_STRIPS) return 5;
  if (description != nullptr) *description = state.strips[strip];
  return 0;
}
DWORD BrldSetDisplayStrip(DWORD unit, DWORD strip, const WORD* cells) {
  if (strip < ZYM_MAX_STRIPS && state.strips[strip].kind <= 2) {
    DWORD width = state.strips[strip].width;
    if (width > TEST_DRIVER_SHOWN_CELLS) width = TEST_DRIVER_SHOWN_CELLS;
    memcpy(state.shown_strip_cells[strip], cells, width * sizeof(WORD));
  }
  return record("BrldSetDisplayStrip", unit, strip);
}
DWORD BrldClearDisplayStrip(DWORD unit, DWORD strip) {
  return record("BrldClearDisplayStrip", unit, strip);
}
DWORD BrldSetCursorStrip(DWORD unit, DWORD strip, DWORD position, WORD, DWORD) {
  return record("BrldSetCursorStrip", unit, strip, position);
}
DWORD BrldQueryButtonStrip(DWORD unit, DWORD strip, DWORD, WCHAR*, DWORD* length, DWORD) {
  *length = 0;
  return record("BrldQueryButtonStrip", unit, strip);
}
DWORD BrldIsKeyValidStrip(DWORD unit, DWORD strip, const BYTE* keys) {
  DWORD mask = 0;
  memcpy(&mask, keys, sizeof(mask));
  return record("BrldIsKeyValidStrip", unit, strip, mask);
}
DWORD BrldGetButtonCombinationStrip(DWORD unit, DWORD key, DWORD* strip, BYTE* keys) {
  *strip = state.combination_strip;
  keys[0] = 0x03;
  return record("BrldGetButtonCombinationStrip", unit, key);
}

DWORD DrvrSetNotify(DriverEventCallback callback, void* context) {
  state.notify = callback;
  state.notify_context = context;
  return record("DrvrSetNotify");
}

}  // extern "C"
