// The reader's prompt file per language, the names of languages in the prompt language, and
// the word-matching score that decides whether a synthesiser's name for a language is kept.
#pragma once

#include <windows.h>

constexpr DWORD NO_PROMPT_LANGUAGE = 0x40000000;
constexpr int FIRST_LANGUAGE_NAME_PROMPT = 2958;
constexpr int LAST_LANGUAGE_NAME_PROMPT = 3010;
constexpr int LANG_UNKNOWN_PROMPT = 3013;
constexpr DWORD SAME_NAME_SCORE = 0xFFFFFFFF;
constexpr DWORD COMMON_WORD_SCORE = 0x1000;  // a score below it: the names share no word

// The language whose prompt file was loaded last with at least one prompt set.
extern DWORD loaded_prompt_language;

// Loads the language's prompt file from the folder; the number of prompts set.
int load_prompts_for_language(DWORD language, const WCHAR* folder);
// A new heap string: the language's name, or the text of prompt 3013 when no prompt names it.
WCHAR* language_name(DWORD language);
// With a null name, a new copy of the language's name (null when no prompt names it). With a
// heap string `name`, which it takes over: that name, or, when it shares no word with a name
// the prompts give the language, a new copy of that name (the given one is then freed).
WCHAR* best_name_match(DWORD language, WCHAR* name);
// How well two names match: 0xFFFFFFFF when equal ignoring case, else 65536 per pair of equal
// words less 1 per other pair with the same first character and 32 per remaining pair, at
// least 0.
DWORD name_match_score(const WCHAR* a, const WCHAR* b);
