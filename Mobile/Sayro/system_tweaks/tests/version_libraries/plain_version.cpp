// The version function under its plain name, answering VERSION_ANSWER for 0.
#include <windows.h>

extern "C" LONG VersionCheck(short flag) { return flag == 0 ? VERSION_ANSWER : 0; }
