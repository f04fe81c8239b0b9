// The 17 synthesiser entry points a driver exports; the server binds them by name.
#pragma once

#include "driver_kit.h"

extern "C" {
DWORD SyndInitialise(const WCHAR* key_path, DWORD reserved);
DWORD SyndCloseDown();
DWORD SyndControl(DWORD code);
DWORD SyndGetCharSet(DWORD unit, DWORD kind, WCHAR* buffer, DWORD* count, DWORD language);
DWORD SyndQuerySynth(DWORD unit, SYNTH_DESCRIPTION* description, DWORD language);
DWORD SyndQueryParam(DWORD unit, DWORD parameter, PARAM_DESCRIPTION* description);
DWORD SyndQueryParamDesc(DWORD unit, DWORD parameter, DWORD language, WCHAR* text, DWORD* length);
DWORD SyndQueryParamValue(DWORD unit, DWORD parameter, DWORD index, LONG* value);
DWORD SyndQueryParamChoice(DWORD unit, LONG parameter, LONG value, DWORD language, WCHAR* text,
                           DWORD* length);
DWORD SyndGetLangId(DWORD unit, DWORD index, DWORD* language);
DWORD SyndOpenSynth(DWORD unit);
DWORD SyndCloseSynth(DWORD unit);
DWORD SyndGetVoice(DWORD unit, DWORD voice, LONG* values);
DWORD SyndAppend(DWORD unit, const WCHAR* text, DWORD length, DWORD index_mark, const LONG* values,
                 DWORD flags);
DWORD SyndMute(DWORD unit);
DWORD SyndSpeak(DWORD unit, DWORD index_mark, DWORD flags);
DWORD SyndIndex(DWORD unit, DWORD* last_index_mark, DWORD* speaking);
}
