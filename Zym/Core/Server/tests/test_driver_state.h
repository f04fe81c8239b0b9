// What a test driver library records of its calls and what it answers; the tests reach it
// through the library's export TestDriverControl.
#pragma once

#include "driver_interface.h"

constexpr int TEST_DRIVER_MAX_CALLS = 512;
constexpr int TEST_DRIVER_PARAMS = 4;
constexpr int TEST_DRIVER_VOICES = 2;
constexpr int TEST_DRIVER_LANGUAGE_PARAM = 3;

struct TestDriverCall {
  char name[40];
  DWORD unit;
  DWORD argument;  // the code, voice, parameter, length or strip the call was given
  DWORD detail;    // a cursor's position on a strip, a key mask's first 4 bytes
};

constexpr int TEST_DRIVER_SHOWN_CELLS = 128;

struct TestDriverState {
  int call_count;
  TestDriverCall calls[TEST_DRIVER_MAX_CALLS];
  DWORD synth_units;      // SyndControl(2)
  DWORD braille_units;    // BrldControl(11)
  DWORD configure_answer; // the control entry points' answer to 3
  DWORD open_answer;      // SyndOpenSynth and BrldOpenBraille
  SYNTH_DESCRIPTION synth;
  PARAM_DESCRIPTION params[TEST_DRIVER_PARAMS];
  LONG voices[TEST_DRIVER_VOICES][TEST_DRIVER_PARAMS];
  LONG language_choices[2];
  BRAILLE_DESCRIPTION braille;
  WCHAR appended[64];
  DWORD appended_length;
  LONG appended_values[TEST_DRIVER_PARAMS];
  int appended_with_values;
  const WORD* shown_display;
  const WORD* shown_status;
  BRAILLE_DESCRIPTION_EX braille_ex;
  STRIP_DESCRIPTION strips[ZYM_MAX_STRIPS];
  WORD shown_strip_cells[ZYM_MAX_STRIPS][TEST_DRIVER_SHOWN_CELLS];  // the last cells per strip
  DWORD combination_strip;  // the strip BrldGetButtonCombinationStrip answers
  // Given to BrldOpenBraille: the tests report keys through it, as the driver would.
  BrailleKeyCallback key_callback;
  void* key_context;
  WCHAR initialise_key[MAX_PATH];
  DriverEventCallback notify;
  void* notify_context;
  // Called from SyndControl(3) and BrldControl(3), as a driver's dialog runs.
  void (*on_configure)(void* context);
  void* configure_context;
};

typedef TestDriverState* (*TestDriverControlEntry)();
