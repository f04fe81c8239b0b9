// Drawing: raster operations, blits, fills, shapes, lines, gradients, blending and pixels.
#pragma once

#include "platform/types.h"

// Three-operand raster operations (the code in bits 16-23).
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062
// A four-operand code for MaskBlt: background operation in bits 24-31.
#define MAKEROP4(fore, back) (DWORD)((((back) << 8) & 0xFF000000) | (fore))

EXTERN_C BOOL WINAPI PatBlt(HDC hdc, int nXLeft, int nYLeft, int nWidth, int nHeight, DWORD dwRop);
EXTERN_C BOOL WINAPI BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight,
                            HDC hdcSrc, int nXSrc, int nYSrc, DWORD dwRop);
EXTERN_C BOOL WINAPI StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest,
                                int nHeightDest, HDC hdcSrc, int nXOriginSrc, int nYOriginSrc,
                                int nWidthSrc, int nHeightSrc, DWORD dwRop);
EXTERN_C BOOL WINAPI MaskBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight,
                             HDC hdcSrc, int nXSrc, int nYSrc, HBITMAP hbmMask, int xMask,
                             int yMask, DWORD dwRop);
// hSrc is a device context or a bitmap; pixels of crTransparent are left out.
EXTERN_C BOOL WINAPI TransparentImage(HDC hdcDest, int nXDest, int nYDest, int nWidthDest,
                                      int nHeightDest, HANDLE hSrc, int nXSrc, int nYSrc,
                                      int nWidthSrc, int nHeightSrc, COLORREF crTransparent);
#define TransparentBlt TransparentImage

// Shapes and lines, drawn with the selected pen and filled with the selected brush.
EXTERN_C int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
EXTERN_C int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
EXTERN_C BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc);
EXTERN_C BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc);
EXTERN_C BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
EXTERN_C BOOL WINAPI Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect,
                               int nBottomRect);
EXTERN_C BOOL WINAPI RoundRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect,
                               int nBottomRect, int nWidth, int nHeight);
EXTERN_C BOOL WINAPI Ellipse(HDC hdc, int nLeftRect, int nTopRect, int nRightRect,
                             int nBottomRect);
EXTERN_C BOOL WINAPI Polygon(HDC hdc, const POINT* lpPoints, int nCount);
EXTERN_C BOOL WINAPI Polyline(HDC hdc, const POINT* lppt, int cPoints);
EXTERN_C BOOL WINAPI MoveToEx(HDC hdc, int X, int Y, LPPOINT lpPoint);
EXTERN_C BOOL WINAPI LineTo(HDC hdc, int nXEnd, int nYEnd);

EXTERN_C COLORREF WINAPI SetPixel(HDC hdc, int X, int Y, COLORREF crColor);
EXTERN_C COLORREF WINAPI GetPixel(HDC hdc, int nXPos, int nYPos);

// Gradients.
typedef USHORT COLOR16;
typedef struct _TRIVERTEX {
  LONG x;
  LONG y;
  COLOR16 Red;
  COLOR16 Green;
  COLOR16 Blue;
  COLOR16 Alpha;
} TRIVERTEX, *PTRIVERTEX, *LPTRIVERTEX;

typedef struct _GRADIENT_RECT {
  ULONG UpperLeft;
  ULONG LowerRight;
} GRADIENT_RECT, *PGRADIENT_RECT, *LPGRADIENT_RECT;

#define GRADIENT_FILL_RECT_H 0x00000000
#define GRADIENT_FILL_RECT_V 0x00000001

static_assert(sizeof(TRIVERTEX) == 16, "TRIVERTEX is 16 bytes");

EXTERN_C BOOL WINAPI GradientFill(HDC hdc, PTRIVERTEX pVertex, ULONG nVertex, PVOID pMesh,
                                  ULONG nCount, ULONG ulMode);

// Blending.
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

typedef struct _BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
} BLENDFUNCTION, *PBLENDFUNCTION;

EXTERN_C BOOL WINAPI AlphaBlend(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest,
                                int nHeightDest, HDC hdcSrc, int nXOriginSrc, int nYOriginSrc,
                                int nWidthSrc, int nHeightSrc, BLENDFUNCTION blendFunction);
