// The C runtime and time calls of the platform: the wide runtime, the window manager's
// formatted print, the debug output, and system time, local time and the time zone.
#pragma once

#include "platform/types.h"
#include "platform/crt_wide.h"

// The same conversions as swprintf; at most 1024 characters with the terminator, as on the
// device, and longer text is cut there. Returns the characters stored.
EXTERN_C int WINAPIV wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
EXTERN_C int WINAPI wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args);
#define wsprintf wsprintfW
#define wvsprintf wvsprintfW

// The debug output (the host's debug sink, see host/debug_sink.h).
EXTERN_C void WINAPI OutputDebugStringW(LPCWSTR text);
EXTERN_C void WINAPIV NKDbgPrintfW(LPCWSTR format, ...);
#define OutputDebugString OutputDebugStringW
// RETAILMSG(condition, (format, ...)) prints when the condition holds; DEBUGMSG only in
// builds that define DEBUG.
#define RETAILMSG(condition, printf_arguments) \
  ((void)((condition) ? (NKDbgPrintfW printf_arguments), 1 : 0))
#ifdef DEBUG
#define DEBUGMSG(condition, printf_arguments) RETAILMSG(condition, printf_arguments)
#else
#define DEBUGMSG(condition, printf_arguments) ((void)0)
#endif

// Biases in minutes: UTC = local time + bias.
typedef struct _TIME_ZONE_INFORMATION {
  LONG Bias;
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
} TIME_ZONE_INFORMATION, *PTIME_ZONE_INFORMATION, *LPTIME_ZONE_INFORMATION;
static_assert(sizeof(TIME_ZONE_INFORMATION) == 172, "layout of the device's structure");

#define TIME_ZONE_ID_UNKNOWN 0
#define TIME_ZONE_ID_STANDARD 1
#define TIME_ZONE_ID_DAYLIGHT 2
#define TIME_ZONE_ID_INVALID 0xFFFFFFFF

EXTERN_C void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime);
EXTERN_C void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime);
EXTERN_C BOOL WINAPI SetSystemTime(const SYSTEMTIME* lpSystemTime);
EXTERN_C BOOL WINAPI SetLocalTime(const SYSTEMTIME* lpSystemTime);
EXTERN_C void WINAPI GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);
EXTERN_C BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
EXTERN_C BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
EXTERN_C BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* lpFileTime,
                                             LPFILETIME lpLocalFileTime);
EXTERN_C BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime,
                                             LPFILETIME lpFileTime);
EXTERN_C LONG WINAPI CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);
EXTERN_C DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation);
EXTERN_C BOOL WINAPI SetTimeZoneInformation(const TIME_ZONE_INFORMATION* lpTimeZoneInformation);

// The counter counts milliseconds of the kernel's clock (frequency 1000), so it follows the
// virtual clock in tests.
EXTERN_C BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
EXTERN_C BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
