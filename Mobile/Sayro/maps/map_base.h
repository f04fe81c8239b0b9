// The reader's use of the map base (`Atlas`, built into the reader from the library's source):
// the save request that a change of an output map raises, and the base operations that the
// reader's application maps add: copying rules and headers, comparing, writing the header and
// deleting the file.
#pragma once

#include <windows.h>

#include "detect_atlas.h"

// A save pass is due; raised whenever an output map is marked changed.
extern int save_requested;

// Deletes the own application rules, then appends a copy of each of the other's in order.
void copy_atlas_rules(Atlas* map, const Atlas* other);
// Name, version text, notes and application rules become copies of the other's; the time
// changed is taken; flags become the other's with 2 (changed) added.
void copy_atlas_header(Atlas* map, const Atlas* other);
// Equal when the flags apart from 2, the names, version texts and file names, the application
// rules (pairwise, equal counts) and both notes are equal.
int atlas_equal(const Atlas* map, const Atlas* other);
// Fields 1988, 1628, 1629, 1100, 1689, 1690, 1102, 1379, then section 20 per application rule.
void write_atlas_header(const Atlas* map, void* file);
// Deletes folder\file name; 1 when deleted.
int delete_atlas_file(const Atlas* map, const WCHAR* folder);
