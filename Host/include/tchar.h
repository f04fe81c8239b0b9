// Generic-text names of the C runtime. The phone is a Unicode platform: every _tcs, _t and
// _ist name is its wide function.
#pragma once

#include "platform/crt_wide.h"

#ifdef __cplusplus

typedef char16_t _TCHAR;
typedef char16_t _TSCHAR;
typedef char16_t _TUCHAR;
typedef char16_t _TXCHAR;
typedef unsigned int _TINT;

// Spelled exactly as in platform/types.h, so either header may come first.
#define _T(s) u##s
#define _TEXT(s) u##s

#define _tcslen wcslen
#define _tcsnlen wcsnlen
#define _tcscpy wcscpy
#define _tcsncpy wcsncpy
#define _tcscat wcscat
#define _tcsncat wcsncat
#define _tcscmp wcscmp
#define _tcsncmp wcsncmp
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr
#define _tcspbrk wcspbrk
#define _tcsspn wcsspn
#define _tcscspn wcscspn
#define _tcstok wcstok
#define _tcsdup _wcsdup
#define _tcslwr _wcslwr
#define _tcsupr _wcsupr

#define _totupper towupper
#define _totlower towlower
#define _istalpha iswalpha
#define _istupper iswupper
#define _istlower iswlower
#define _istdigit iswdigit
#define _istxdigit iswxdigit
#define _istalnum iswalnum
#define _istspace iswspace
#define _istpunct iswpunct
#define _istcntrl iswcntrl
#define _istprint iswprint
#define _istgraph iswgraph

#define _ttoi _wtoi
#define _ttol _wtol
#define _ttoi64 _wtoi64
#define _tstoi _wtoi
#define _tstol _wtol
#define _tcstol wcstol
#define _tcstoul wcstoul
#define _tcstod wcstod
#define _itot _itow
#define _ltot _ltow
#define _ultot _ultow
#define _i64tot _i64tow
#define _ui64tot _ui64tow

#define _stprintf swprintf
#define _vstprintf vswprintf
#define _sntprintf _snwprintf
#define _vsntprintf _vsnwprintf

#define _tmain wmain
#define _tWinMain WinMain

#endif  // __cplusplus
