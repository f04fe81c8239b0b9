// A speech item: one character or special code of an utterance, with what the character
// table and the reading-kind choice made of it.
#pragma once

#include <windows.h>

#include "heap_strings.h"
#include "reader_pools.h"

// Reading kinds: how the renderer speaks an item.
enum ReadingKind : DWORD {
  READ_NO_CHOICE = 0,
  READ_AS_IS = 1,
  READ_SPELLED = 2,
  READ_OWN_TEXT = 3,
  READ_SILENT = 4,
  READ_DIGITS = 5,
  READ_FIRST_DESCRIPTION = 6,
  READ_SECOND_DESCRIPTION = 7,
  READ_HEXADECIMAL = 8,
};

// Items come from the reader's pool for their class; freeing one frees its own text.
struct SpeechItem : public ReaderPooled<SpeechItem, POOL_SPEECHITEM> {
  SpeechItem() = default;
  ~SpeechItem() { DeleteString(&own_text); }
  SpeechItem(const SpeechItem&) = delete;
  SpeechItem& operator=(const SpeechItem&) = delete;

  DWORD code = 0;             // UTF-16 code unit or special code
  BYTE attribute = 0;         // the character-table entry's attribute byte
  BYTE synth_class = 255;     // class in the synthesiser's character set
  BYTE flag = 0;
  DWORD char_class = 0;       // class from the character table, or the built-in class
  WCHAR* own_text = nullptr;  // heap string spoken instead of the code
  DWORD reading_kind = 0;
  const BYTE* table_entry = nullptr;  // the character-table entry found for the code
  DWORD kind_at_creation = 0;
  BYTE underline = 0;
};
