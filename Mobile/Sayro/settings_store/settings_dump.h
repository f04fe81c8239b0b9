// The text dump of the settings and map readers: lines written to the tagged format's dump
// file while it is open.
#pragma once

#include <windows.h>

// Formats the line (at most 1499 characters) and writes it after as many tabs as the dump
// indent (at most 14, none when negative). Nothing while no dump file is open.
void dump_line(const WCHAR* format, ...);
