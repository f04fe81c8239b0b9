// The reader's folders, exported for the reader to fill.
#include "reader_folders.h"

extern "C" {
WCHAR settingspath[MAX_PATH] = {};
WCHAR defaultspath[MAX_PATH] = {};
}
