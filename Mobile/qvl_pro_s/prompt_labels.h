// The prompt label table: row n is the label of prompt n, the name that prompt files use for
// it. The table is generated (tools/make_prompt_labels.py) from prompt_labels.txt.
#pragma once

#include <windows.h>

// Prompt numbers run from 0 to PROMPT_COUNT - 1.
constexpr int PROMPT_COUNT = 6127;

// The number of rows, stored beside the table; loops over the table read it.
extern const int prompt_label_count;
extern const WCHAR* const prompt_labels[PROMPT_COUNT];
