// The hot-key matcher's parts: running a matched entry and reporting a key that nothing took.
#pragma once

#include "qvlwinhk.h"

enum EntryResult { entry_passed = 0, entry_caught = 1, entry_taken = 2 };

// Runs a matched entry with the caller's key press; entry_taken or entry_passed.
int run_hotkey_entry(const HOTKEY_ENTRY& entry, KEYPRESS keypress, DWORD virtual_key);

// A key that no hot key took: the pending work key and WM_OSM_CHANGE to the detection window.
void report_unmatched_key(KEYPRESS keypress, DWORD key_code, DWORD virtual_key);
