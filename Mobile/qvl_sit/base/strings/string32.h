// Strings of 32-bit character codes: zero-terminated arrays of DWORD in which codes below
// 0x10000 are UTF-16 units and codes from 0x10000 on are marks that no 16-bit text holds
// (prompt markup, pattern codes). A heap string is owned through one pointer variable; it
// comes from the deliverable's own global operator new[] and goes back through delete[]
// (DeleteString32 here, DeleteString for the 16-bit ones these functions make).
#pragma once

#include <windows.h>

// The extended code that a private-use unit stands for: 0xE000..0xF7FF become
// 0x10000..0x117FF; every other code is returned unchanged.
DWORD extended_char(DWORD code);

// Turns the first `count` 16-bit units at `buffer` into `count` zero-extended 32-bit codes in
// the same buffer, which must have room for them.
void widen_in_place(void* buffer, int count);
// The same for `count` bytes, each sign-extended (0x80 becomes 0xFFFFFF80).
void widen_bytes_in_place(void* buffer, int count);

// The number of codes before the terminator.
int strlen32(const DWORD* text);
// The first occurrence of `code` (the terminator for 0); null when absent or `text` is null.
DWORD* strchr32(const DWORD* text, DWORD code);
// Copies `text` with its terminator; returns the position after the copied terminator.
DWORD* strcpy32(DWORD* destination, const DWORD* text);
// Copies the low 16 bits of each code up to and including the first code whose low 16 bits
// are 0; returns the position after it.
WCHAR* narrow_copy32(WCHAR* destination, const DWORD* text);
// Copies each unit zero-extended, terminator included; returns the position after it.
DWORD* widen_copy32(DWORD* destination, const WCHAR* text);
// The difference of the first pair of codes that differ (or of the terminators): negative,
// 0 or positive as `a` sorts before, equal to or after `b`.
int strcmp32(const DWORD* a, const DWORD* b);

// Stores a new copy of `text` in *target (an empty string for a null text) without freeing
// what *target held; null when memory is out.
void NewString32(DWORD** target, const DWORD* text);
void NewString32(DWORD** target, const WCHAR* text);
// Replaces *target by a copy of `text` (null for a null text). The copy is made before the
// old string is freed, so `text` may be the old string itself.
void SetString32(DWORD** target, const DWORD* text);
void SetString32(DWORD** target, const WCHAR* text);
// Replaces *target by an empty buffer with room for `count` codes and more.
void SetString32(DWORD** target, int count);
// Frees *target (null allowed) and sets it to null.
void DeleteString32(DWORD** target);
// Replaces the 16-bit heap string *target by a narrowed copy of `text` (null for a null
// text), copied as narrow_copy32 does.
void SetStringFrom32(WCHAR** target, const DWORD* text);
// Stores a narrowed copy of `text` in *target, or null for a null text, without freeing what
// *target held.
void NewStringFrom32_CopyNULL(WCHAR** target, const DWORD* text);