// Text in Unicode's composed form (NFC): a letter written with combining marks ("o" and U+0308)
// becomes the one character that carries them ("ö"), as speech engines and code pages know it.
// Characters outside the Basic Multilingual Plane (surrogate pairs) are kept as they stand.
#pragma once

#include <windows.h>

// The composed form of the `length` characters at `text` written to `out`, which has room for
// `capacity` characters; the number written, or -1 when it does not fit (3 * length always
// fits). No terminator is written.
int compose_text(const WCHAR* text, int length, WCHAR* out, int capacity);

// The text composed in place, zero-terminated; false (the text unchanged) when the composed
// form would be longer than the text, which the rare characters that decompose for good can do.
bool compose_text_in_place(WCHAR* text);

// The canonical combining class of a character (0 for a starter).
int combining_class(WCHAR character);
// The character that `first` and `second` compose into, or 0 when they compose into none.
WCHAR composed_pair(WCHAR first, WCHAR second);
