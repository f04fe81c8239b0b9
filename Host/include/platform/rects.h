// Rectangle helpers of the platform: right and bottom edges are exclusive.
#pragma once

#include "platform/types.h"

EXTERN_C BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
EXTERN_C BOOL WINAPI SetRectEmpty(LPRECT lprc);
EXTERN_C BOOL WINAPI CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
EXTERN_C BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy);
EXTERN_C BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy);
EXTERN_C BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
EXTERN_C BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
EXTERN_C BOOL WINAPI SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
EXTERN_C BOOL WINAPI EqualRect(const RECT* lprc1, const RECT* lprc2);
EXTERN_C BOOL WINAPI PtInRect(const RECT* lprc, POINT pt);
EXTERN_C BOOL WINAPI IsRectEmpty(const RECT* lprc);
