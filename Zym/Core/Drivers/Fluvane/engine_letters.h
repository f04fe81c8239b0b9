// The text the engine is given: 8-bit text in the code page of its language, composed (NFC).
#pragma once

#include <windows.h>

// `text` in `code_page`, zero-terminated, from malloc; null when it cannot be made. The engine
// reads annotated text (the driver sets its input type 1): a character that the code page
// lacks goes as the annotation "`u" and its four hexadecimal digits, so that "Žena" and
// "日本" reach an engine of code page 1252 whole; a backquote goes the same way, so that
// the engine never takes one of the text's own for an annotation.
char* engine_text(const WCHAR* text, UINT code_page);
