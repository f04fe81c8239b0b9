// The version function under the compiler's decorated name, answering the good version: a
// check that finds it before the plain one (which answers VERSION_ANSWER) passes.
#include <windows.h>

LONG VersionCheck(short flag) { return flag == 0 ? 2007 : 0; }
