// The check of a prompt that serves as a format, before the prompt is used as one.
#pragma once

#include <windows.h>

// 1 when the printf conversions of `format` are exactly `conversions` in order (one letter
// each, as "ss"; "%%" is no conversion); flags, width and precision digits are allowed, a
// width or precision taken from the arguments ("*") is not. A prompt that serves as a format
// is checked so before use; it is data that a user or an import may replace.
int prompt_format_fits(const WCHAR* format, const char* conversions);
