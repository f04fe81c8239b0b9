// The prompts library: every text the reader speaks or shows of its own, by prompt number,
// from the prompt file of one language. Texts come in the wide form (UTF-16, markup written
// by name) and, for prompts 0 to 1059, in the 32-bit form (markup as codes from 0x10000).
// A getter's text belongs to the library and lasts until the next load or delete; strings
// that qvlpro_ConvertW and qvlpro_ExpandPromptW make are freed with the two delete functions.
#pragma once

#include <windows.h>

// 2007, the build of the component libraries, for 0; 0 for anything else.
EXTERN_C LONG VersionCheck(short flag);

// A new 32-bit form of UTF-16 markup, read through the ANSI code page; the empty form for
// invalid markup; at most 1023 codes, a longer result cut.
EXTERN_C DWORD* qvlpro_ConvertW(const WCHAR* markup);
// Releases every prompt text and the text region; the getters give empty texts afterwards.
EXTERN_C void qvlpro_DeletePrompts(void);
// Free the strings of qvlpro_ConvertW and qvlpro_ExpandPromptW; null is ignored.
EXTERN_C void qvlpro_DeleteStringD(DWORD* text);
EXTERN_C void qvlpro_DeleteStringW(WCHAR* text);
// A new markup text of a text in the private-use form (element code c as c - 0x10000 + 0xE000).
EXTERN_C WCHAR* qvlpro_ExpandPromptW(const WCHAR* text);
// The 32-bit form of a prompt below 1060 that the file set, else the empty form.
EXTERN_C const DWORD* qvlpro_GetPromptD(int number);
// The wide form of the first prompt in number order whose label begins with `label`; null for
// a null label or when no label does.
EXTERN_C const WCHAR* qvlpro_GetPromptFromLabelW(const WCHAR* label);
// The prompt's label; null for a number outside the table.
EXTERN_C const WCHAR* qvlpro_GetPromptLabelW(int number);
// The wide form of the prompt, or the empty text.
EXTERN_C const WCHAR* qvlpro_GetPromptW(int number);
// 1 when the prompt file of the language and type exists and begins with FF FE; else 0.
EXTERN_C int qvlpro_IsUnicode(int language, const WCHAR* folder, int type);
// Loads the prompt file of the language and type from the folder; the number of prompts set.
// 0 when the file cannot be read or sets nothing; the prompts loaded before then stay.
EXTERN_C int qvlpro_LoadPrompts(int language, const WCHAR* folder, int unused, int type);

EXTERN_C BOOL DllMain(HANDLE module, DWORD reason, LPVOID reserved);
