// Wildcard patterns over plain strings ("*" any run, "?" one character, backslash quotes
// the next character), comparisons that accept null, and file-name cleaning.
#pragma once

#include <windows.h>

// 1 when `text` matches `pattern`, else 0. Sets *wildcard to 1 (never to 0) when the walk
// reached a wildcard; `wildcard` may be null. Time grows with the product of the lengths.
int MatchPattern(const WCHAR* text, const WCHAR* pattern, int* wildcard);
int MatchPattern(const char* text, const char* pattern, int* wildcard);

// A new pattern that matches exactly `text` ("*" for a null text); null when memory is out.
WCHAR* ExactMatchPattern(const WCHAR* text);
char* ExactMatchPattern(const char* text);

// 1 when both are null or both are equal, else 0.
int compare_string(const WCHAR* a, const WCHAR* b);
int compare_string(const char* a, const char* b);
// The same, ignoring case.
int compare_i_string(const WCHAR* a, const WCHAR* b);
int compare_i_string(const char* a, const char* b);

// Replaces in place by "_" every character that a file name may not hold: controls, space,
// backslash, "/", ".", "<", ">", ":", double quote, "|"; in 8-bit text also bytes from 0x80.
void MakeValidFilename(WCHAR* text);
void MakeValidFilename(char* text);
