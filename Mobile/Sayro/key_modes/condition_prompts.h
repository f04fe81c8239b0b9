// The spoken names of operation conditions: the kind's name prompts and the prompts of the
// values a condition tests for.
#pragma once

#include <windows.h>

// Kinds: 1 return value, 2 parameters, 3 variables. The name prompt of the kind + index - 1;
// 0 for an unknown kind.
DWORD condition_prompt(DWORD kind, DWORD index);
// The prompt of a tested value (see condition_prompts.cpp).
DWORD condition_value_prompt(DWORD kind, DWORD id, DWORD value);
