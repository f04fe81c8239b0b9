// The field tables of patterns in map files: the pattern's flag word in its section, and one
// record per pattern character in a section of its own.
#pragma once

#include "tagged_files.h"
#include "test_mstring.h"

constexpr WORD SECTION_TEST_MSTRING = 34;
constexpr WORD SECTION_TEST_MCHAR = 35;

constexpr int TEST_MSTRING_FLAG_LINE_COUNT = 1;
constexpr int TEST_MCHAR_LINE_COUNT = 10;

// Rows over a TEST_MSTRING record from its flag word (offset 12 of the object), and over a
// TEST_MCHAR; the offsets are those SetupStructure computes.
extern ATLAS_LINE test_mstring_flag_lines[TEST_MSTRING_FLAG_LINE_COUNT];
extern ATLAS_LINE test_mchar_lines[TEST_MCHAR_LINE_COUNT];
