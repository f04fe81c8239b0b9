// Regions of the graphics engine, and the calls every graphics object shares
// (DeleteObject, GetObjectType).
#pragma once

#include "platform/types.h"

// Kinds of graphics objects, as GetObjectType reports them.
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13

EXTERN_C BOOL WINAPI DeleteObject(HGDIOBJ hObject);
EXTERN_C DWORD WINAPI GetObjectType(HGDIOBJ h);

// Region complexity, returned by most region calls.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR

// CombineRgn modes.
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
#define RGN_MIN RGN_AND
#define RGN_MAX RGN_COPY

#define RDH_RECTANGLES 1

typedef struct _RGNDATAHEADER {
  DWORD dwSize;    // size of this header: 32
  DWORD iType;     // RDH_RECTANGLES
  DWORD nCount;    // rectangles that follow the header
  DWORD nRgnSize;  // bytes of those rectangles (0 when not known)
  RECT rcBound;
} RGNDATAHEADER, *PRGNDATAHEADER;

typedef struct _RGNDATA {
  RGNDATAHEADER rdh;
  char Buffer[1];  // nCount RECTs, top to bottom, then left to right
} RGNDATA, *PRGNDATA, *LPRGNDATA;

static_assert(sizeof(RGNDATAHEADER) == 32, "RGNDATAHEADER is 32 bytes");
static_assert(offsetof(RGNDATA, Buffer) == 32, "the rectangles follow the header");

typedef struct tagXFORM {
  FLOAT eM11; FLOAT eM12; FLOAT eM21; FLOAT eM22; FLOAT eDx; FLOAT eDy;
} XFORM, *PXFORM, *LPXFORM;

EXTERN_C HRGN WINAPI CreateRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
EXTERN_C HRGN WINAPI CreateRectRgnIndirect(const RECT* lprc);
EXTERN_C BOOL WINAPI SetRectRgn(HRGN hrgn, int nLeftRect, int nTopRect, int nRightRect,
                                int nBottomRect);
EXTERN_C int WINAPI CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int fnCombineMode);
EXTERN_C int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc);
EXTERN_C int WINAPI OffsetRgn(HRGN hrgn, int nXOffset, int nYOffset);
EXTERN_C BOOL WINAPI PtInRegion(HRGN hrgn, int X, int Y);
EXTERN_C BOOL WINAPI RectInRegion(HRGN hrgn, const RECT* lprc);
EXTERN_C BOOL WINAPI EqualRgn(HRGN hSrcRgn1, HRGN hSrcRgn2);
EXTERN_C DWORD WINAPI GetRegionData(HRGN hRgn, DWORD dwCount, LPRGNDATA lpRgnData);
EXTERN_C HRGN WINAPI ExtCreateRegion(const XFORM* lpXform, DWORD nCount, const RGNDATA* lpRgnData);
