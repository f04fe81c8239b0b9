// Conversions of the engine's 8-bit texts, through the platform's code pages.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace eci {

// 8-bit text in `code_page` to UTF-16; bytes the code page lacks become U+FFFD.
std::u16string widen(std::string_view text, UINT code_page);
std::string narrow(std::u16string_view text, UINT code_page);
std::string to_utf8(std::u16string_view text);

// Annotated text (input type 1): a backquote, "u" and four hexadecimal digits stand for that
// UTF-16 unit, so that a text can carry characters its language's code page lacks (a pair of
// surrogates in two annotations). A backquote followed by anything else stays as it stands.
std::u16string read_annotations(std::u16string_view text);

}  // namespace eci
