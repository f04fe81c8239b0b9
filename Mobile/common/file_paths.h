// Splitting a file path into its parts and joining parts into a path. Paths have no drive.
#pragma once

#include <windows.h>

// Each output is optional and large enough for its part. The drive is always empty; the
// folder is the path up to and including its last backslash; the name is the last
// component without its extension; the extension is the last component's text from its
// last dot on, dot included (empty when the last component has no dot).
void split_path(LPCWSTR path, LPWSTR drive, LPWSTR folder, LPWSTR name, LPWSTR extension);
// Joins the given parts: the folder (after a backslash when a drive is given and the folder
// does not begin with one), the name after a backslash, the extension after a dot (unless it
// begins with one). The
// drive's own text is never used.
void make_path(LPWSTR out, LPCWSTR drive, LPCWSTR folder, LPCWSTR name, LPCWSTR extension);
