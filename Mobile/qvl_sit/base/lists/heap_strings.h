// Heap strings of 16-bit and 8-bit text: zero-terminated strings owned through one pointer
// variable, allocated with the deliverable's global operator new[] and freed only through
// DeleteString. Functions take the variable's address and update it. Mixed pairs convert
// with the ANSI code page.
#pragma once

#include <windows.h>

// When 0, the next AddString that finds a target joins without a space; AddString sets it
// back to 1.
extern int string_gap;

// Stores a new copy of `text` (an empty string for a null text) without freeing the old one.
void NewString(WCHAR** target, const WCHAR* text);
void NewString(char** target, const char* text);
void NewString(char** target, const WCHAR* text);
void NewString(WCHAR** target, const char* text);
// Stores an empty buffer with room for `count` characters and more, the first one 0.
void NewString(WCHAR** target, int count);
void NewString(char** target, int count);

// As NewString, but a null text stores null.
void NewString_CopyNULL(WCHAR** target, const WCHAR* text);
void NewString_CopyNULL(char** target, const char* text);
void NewString_CopyNULL(char** target, const WCHAR* text);
void NewString_CopyNULL(WCHAR** target, const char* text);

// Replaces *target by a copy of `text` (null for a null text). The copy is made before the
// old string is freed, so `text` may be the old string itself.
void SetString(WCHAR** target, const WCHAR* text);
void SetString(char** target, const char* text);
void SetString(char** target, const WCHAR* text);
void SetString(WCHAR** target, const char* text);
// Replaces *target by an empty buffer as NewString(target, count) makes.
void SetString(WCHAR** target, int count);
void SetString(char** target, int count);

// Frees *target (null allowed) and sets it to null.
void DeleteString(WCHAR** target);
void DeleteString(char** target);

// Appends `text`, with one space between when neither side asks for none (see string_gap).
void AddString(WCHAR** target, const WCHAR* text);
void AddString(char** target, const char* text);
void AddString(char** target, const WCHAR* text);
void AddString(WCHAR** target, const char* text);
// Joins a, b and c without spaces, then appends the result as AddString(target, text).
void AddString(WCHAR** target, const WCHAR* a, const WCHAR* b, const WCHAR* c);
void AddString(char** target, const char* a, const char* b, const char* c);
void AddString(char** target, const WCHAR* a, const WCHAR* b, const WCHAR* c);
void AddString(WCHAR** target, const char* a, const char* b, const char* c);

// A new 8-bit copy of `text` in the ANSI code page; null for a null text or out of memory.
char* shrink_string(const WCHAR* text);
char* shrink_string(const char* text);
// A new 16-bit copy of the 8-bit `text` read in `code_page`; null for a null text or out of
// memory.
WCHAR* expand_string(const char* text, UINT code_page);
