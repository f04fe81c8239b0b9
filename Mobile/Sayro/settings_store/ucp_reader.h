// The state of one read of a settings file: the open sections and the entries that the
// fields of the innermost sections go to. Shared by the section and the field steps.
#pragma once

#include <windows.h>

#include "reader_settings.h"

constexpr int KEPT_SECTIONS = 10;

struct UcpReader {
  void* file;
  WORD expected;  // the main section of the file kind
  int code;
  ReaderSettings* settings;  // set inside a main section
  int depth;
  WORD open_sections[KEPT_SECTIONS];  // the ids of the outermost open sections
  bool in_user_actions;
  SynthUserSettings* synth_user;
  SynthSystemSettings* synth_system;
  BrailleUserSettings* braille_user;
  BrailleSystemSettings* braille_system;
  SynthVoice* voice;
  LangAdjust* adjust;
  Action* action;
  Operation* operation;
  ColourScheme* scheme;
  int schemes_read;
  DetectFilterCPItem* binding;  // in no list until its section closes
  SimpleGuiItem* menu_item;
  // Bytes of the data blocks read for the current voice, adjustment and synthesiser entry;
  // their counts are taken from these, never from the count fields alone.
  DWORD voice_block_bytes;
  DWORD adjust_block_bytes;
  DWORD voicelangs_block_bytes;
};

// One field whose id was just read: stored where it belongs, or skipped.
void read_ucp_field(UcpReader& reader, WORD id);
