// The lines of a prompt file, read in 8-bit (char, where a double-byte character is one
// character throughout) or in UTF-16 (WCHAR). A line ends at a carriage return or a line
// feed; a last line without a line break is not read. A prompt line is a label, a blank, an
// equals sign and a value, or a label and variants "=X=text" of which the S variant is the
// value; a semicolon before the first equals sign makes the line a comment.
#pragma once

#include <windows.h>

// Longest value read, in characters of the file.
constexpr int PROMPT_VALUE_LIMIT = 2047;

template <class Char>
struct PromptLine {
  const Char* label;      // the start of the line
  const Char* value;      // after the equals sign or the S marker, and the blanks after it
  const Char* value_end;  // the next variant marker on a variant line, else the line's end
};

// Finds the prompt lines of [text, end) in file order; writes them to `lines` unless it is
// null, and returns their number.
template <class Char>
int find_prompt_lines(const Char* text, const Char* end, PromptLine<Char>* lines);

// The same in one pass: the lines go to a new array (delete[]) at `*lines`, and their number
// is returned. When memory runs out `*lines` is null and the number is at least 1.
template <class Char>
int collect_prompt_lines(const Char* text, const Char* end, PromptLine<Char>** lines);

// True when the line begins with `label`, one blank and an equals sign, all before its value.
template <class Char>
bool line_has_label(const PromptLine<Char>& line, const WCHAR* label);

// Copies the line's value into `buffer` of `capacity` characters, terminator included:
// trailing blanks go (a value of one character stays whole), then one pair of enclosing
// double quotation marks; a longer value is cut at a character boundary.
template <class Char>
void copy_prompt_value(const PromptLine<Char>& line, Char* buffer, int capacity);
