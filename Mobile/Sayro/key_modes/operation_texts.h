// Operations described in words: a step of an action with its parameter, value, text, key,
// filter, marker, area set and condition as its type's row asks; the name of an action id.
// Reader thread only.
#pragma once

#include <windows.h>

class Operation;

// A new heap text (DeleteString). Bare: only the parameter parts; else the indented type name
// first. The nesting depth goes from one call to the next and is reset at a list's first step.
WCHAR* operation_text(const Operation* step, int bare);
WCHAR* action_id_text(DWORD id);
DWORD operation_text_depth();

// Both in the action executor.
struct ACTION_EXECUTOR_LINKS;
void fill_operation_text_links(ACTION_EXECUTOR_LINKS* executor);
