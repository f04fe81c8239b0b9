// The entry points a speech or Braille driver library exports, as the server binds them by
// name, and the callbacks the server hands to a driver.
#pragma once

#include "zym_protocol.h"

// Called by a driver with the context it was given and a driver event 1 to 4; answers 0.
typedef DWORD (*DriverEventCallback)(void* context, DWORD code);
// Called by a Braille driver with the context given at open, a value and a code.
typedef void (*BrailleKeyCallback)(void* context, DWORD value, DWORD code);

typedef DWORD (*SyndInitialiseEntry)(const WCHAR* key_path, DWORD reserved);
typedef DWORD (*SyndCloseDownEntry)();
typedef DWORD (*SyndControlEntry)(DWORD code);
typedef DWORD (*SyndGetCharSetEntry)(DWORD unit, DWORD kind, WCHAR* buffer, DWORD* count,
                                     DWORD language);
typedef DWORD (*SyndQuerySynthEntry)(DWORD unit, SYNTH_DESCRIPTION* description, DWORD language);
typedef DWORD (*SyndQueryParamEntry)(DWORD unit, DWORD parameter, PARAM_DESCRIPTION* description);
typedef DWORD (*SyndQueryParamDescEntry)(DWORD unit, DWORD parameter, DWORD language, WCHAR* text,
                                         DWORD* length);
typedef DWORD (*SyndQueryParamValueEntry)(DWORD unit, DWORD parameter, DWORD index, LONG* value);
typedef DWORD (*SyndQueryParamChoiceEntry)(DWORD unit, LONG parameter, LONG value, DWORD language,
                                           WCHAR* text, DWORD* length);
typedef DWORD (*SyndUnitIndexEntry)(DWORD unit, DWORD index, DWORD* language);
typedef DWORD (*UnitEntry)(DWORD unit);
typedef DWORD (*SyndVoiceEntry)(DWORD unit, DWORD voice_or_language, LONG* values);
typedef DWORD (*SyndAppendEntry)(DWORD unit, const WCHAR* text, DWORD length, DWORD index_mark,
                                 const LONG* values, DWORD flags);
typedef DWORD (*SyndSpeakEntry)(DWORD unit, DWORD index_mark, DWORD flags);
typedef DWORD (*SyndIndexEntry)(DWORD unit, DWORD* last_index_mark, DWORD* speaking);

typedef DWORD (*BrldOpenBrailleEntry)(DWORD unit, BrailleKeyCallback callback, void* context);
typedef DWORD (*BrldQueryBrailleEntry)(DWORD unit, BRAILLE_DESCRIPTION* description,
                                       DWORD language);
typedef DWORD (*BrldSetDisplayEntry)(DWORD unit, const WORD* display_cells,
                                     const WORD* status_cells);
typedef DWORD (*BrldSetCursorEntry)(DWORD unit, DWORD position, WORD form, DWORD option);
typedef DWORD (*BrldQueryButtonEntry)(DWORD unit, DWORD button, WCHAR* text, DWORD* length,
                                      DWORD language);
typedef DWORD (*BrldIsKeyValidEntry)(DWORD unit, DWORD key);
typedef DWORD (*BrldGetButtonCombinationEntry)(DWORD unit, DWORD key, DWORD* combination);
typedef DWORD (*BrldQueryBrailleExEntry)(DWORD unit, BRAILLE_DESCRIPTION_EX* description,
                                         DWORD* size, DWORD language);
typedef DWORD (*BrldQueryStripEntry)(DWORD unit, DWORD strip, STRIP_DESCRIPTION* description,
                                     DWORD* size, DWORD language);
typedef DWORD (*BrldSetDisplayStripEntry)(DWORD unit, DWORD strip, const WORD* cells);
typedef DWORD (*BrldClearDisplayStripEntry)(DWORD unit, DWORD strip);
typedef DWORD (*BrldSetCursorStripEntry)(DWORD unit, DWORD strip, DWORD position, WORD form,
                                         DWORD option);
typedef DWORD (*BrldQueryButtonStripEntry)(DWORD unit, DWORD strip, DWORD button, WCHAR* text,
                                           DWORD* length, DWORD language);
typedef DWORD (*BrldIsKeyValidStripEntry)(DWORD unit, DWORD strip, const BYTE* keys);
typedef DWORD (*BrldGetButtonCombinationStripEntry)(DWORD unit, DWORD key, DWORD* strip,
                                                    BYTE* keys);
typedef DWORD (*DrvrSetNotifyEntry)(DriverEventCallback callback, void* context);

// The entry points of a driver in the order of the binding's forwarding table.
struct DriverEntryPoints {
  SyndInitialiseEntry SyndInitialise;
  SyndCloseDownEntry SyndCloseDown;
  SyndControlEntry SyndControl;
  SyndGetCharSetEntry SyndGetCharSet;
  SyndQuerySynthEntry SyndQuerySynth;
  SyndQueryParamEntry SyndQueryParam;
  SyndQueryParamDescEntry SyndQueryParamDesc;
  SyndQueryParamValueEntry SyndQueryParamValue;
  SyndQueryParamChoiceEntry SyndQueryParamChoice;
  SyndUnitIndexEntry SyndGetLangId;
  UnitEntry SyndOpenSynth;
  UnitEntry SyndCloseSynth;
  SyndVoiceEntry SyndGetVoice;
  SyndVoiceEntry SyndGetDefaultVoice;
  SyndAppendEntry SyndAppend;
  UnitEntry SyndMute;
  SyndSpeakEntry SyndSpeak;
  SyndIndexEntry SyndIndex;
  SyndInitialiseEntry BrldInitialise;
  SyndCloseDownEntry BrldCloseDown;
  SyndControlEntry BrldControl;
  BrldOpenBrailleEntry BrldOpenBraille;
  UnitEntry BrldCloseBraille;
  SyndUnitIndexEntry BrldGetLangId;
  BrldQueryBrailleEntry BrldQueryBraille;
  BrldSetDisplayEntry BrldSetDisplay;
  UnitEntry BrldClearDisplay;
  BrldSetCursorEntry BrldSetCursor;
  BrldQueryButtonEntry BrldQueryButton;
  BrldIsKeyValidEntry BrldIsKeyValid;
  BrldGetButtonCombinationEntry BrldGetButtonCombination;
  BrldQueryBrailleExEntry BrldQueryBrailleEx;
  BrldQueryStripEntry BrldQueryStrip;
  BrldSetDisplayStripEntry BrldSetDisplayStrip;
  BrldClearDisplayStripEntry BrldClearDisplayStrip;
  BrldSetCursorStripEntry BrldSetCursorStrip;
  BrldQueryButtonStripEntry BrldQueryButtonStrip;
  BrldIsKeyValidStripEntry BrldIsKeyValidStrip;
  BrldGetButtonCombinationStripEntry BrldGetButtonCombinationStrip;
  DrvrSetNotifyEntry DrvrSetNotify;
};
static_assert(sizeof(DriverEntryPoints) == 40 * sizeof(void*));

// The messages reserved for drivers that run in a program of their own (not built here).
#define WM_ZYM_DRIVER_NOTIFY (WM_USER + 511)
#define WM_ZYM_DRIVER_KEY (WM_USER + 512)
