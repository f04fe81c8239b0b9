// The dictionary editor: a modal dialog over the driver's configuration dialog that lists the
// entries of one language's engine dictionary, lets the user add, change, remove and try them,
// and saves them to the language's dictionary file beside the driver.
#pragma once

#include "synth_context.h"

enum : WORD {
  IDD_DICTIONARY_EDITOR = 901,
  IDR_DICTIONARY_EDITOR_MENU = 916,
  IDC_DICTIONARY_ENTRIES = 1022,
  IDC_DICTIONARY_ADD = 1023,
  IDC_DICTIONARY_REMOVE = 1024,
  IDC_DICTIONARY_TEST = 1025,
  IDC_DICTIONARY_LANGUAGE = 1026,
  IDC_DICTIONARY_KEY = 1027,
  IDC_DICTIONARY_ENTRY = 1029,
  IDC_DICTIONARY_LANGUAGE_SPINNER = 1030,
  IDC_DICTIONARY_NEW = 1031,
};

// Runs the editor modally over `owner`; 1 after OK, 0 after Cancel.
INT_PTR RunDictionaryEditor(EciEngine* engine, SynthContext* unit, HWND owner);

// The 8-bit path of a language's dictionary file beside the driver.
void fluvane_dictionary_path(DWORD language, char* path);
