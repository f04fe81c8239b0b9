// The page reader's find dialog: its resource numbers (the reader program's resources carry
// the template and the menu bar) and its prompts.
#pragma once

#include <windows.h>

constexpr WORD PAGE_FIND_DIALOG = 101;
constexpr WORD PAGE_FIND_MENU_BAR = 202;
constexpr WORD PAGE_FIND_LABEL = 205;
constexpr WORD PAGE_FIND_FIELD = 3888;

constexpr int PROMPT_FIND_OK = 2821;
constexpr int PROMPT_FIND_CANCEL = 2820;
constexpr int PROMPT_FIND_TEXT_LABEL = 2862;
