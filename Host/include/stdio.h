// The C library's stdio, with the phone's file calls on device paths.
//
// fopen and fclose are bound at the symbol level to host_fopen and host_fclose, so the
// rebinding holds whatever order <stdio.h> and <cstdio> come in (<cstdio> removes macros of
// these names, never a declaration). host_fopen opens a device path (one that begins with
// a backslash) inside the device root and passes any other path to the C library. After
// the open a stream is the C library's FILE; fgetws and fputws take the device's 16-bit
// text. Host code that needs the C library's own names defines HOST_STDIO_KEEP_NAMES.
#pragma once

#include_next <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

FILE* host_fopen(const char* path, const char* mode);
int host_fclose(FILE* stream);

#ifndef HOST_STDIO_KEEP_NAMES
extern FILE* fopen(const char* __restrict path, const char* __restrict mode) __asm__("host_fopen");
extern int fclose(FILE* stream) __asm__("host_fclose");
#endif

#ifdef __cplusplus
// Opens a device path; the mode as the device's C runtime takes it ("r", "w+b",
// "r, ccs=UNICODE", ...).
FILE* _wfopen(const char16_t* path, const char16_t* mode);
int _wremove(const char16_t* path);
int _wrename(const char16_t* old_path, const char16_t* new_path);
}

// Wide line reads and writes. A stream reads UTF-16 (little-endian) when its file begins
// with the byte-order mark or its mode says ccs=UNICODE, else 8-bit text in the ANSI code
// page. It writes UTF-16 when opened binary or with ccs=UNICODE, else 8-bit text in the
// ANSI code page. Neither mode translates line ends: "\r\n" and "\n" pass as they are.
char16_t* fgetws(char16_t* buffer, int count, FILE* stream);
int fputws(const char16_t* text, FILE* stream);
#else
}
#endif
