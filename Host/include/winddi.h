// The display driver interface: what a display driver exports (DrvEnableDriver), the entry
// table it fills (29 slots in the platform's order), the objects the graphics engine hands to
// its entries, and the engine callbacks a driver may call.
#pragma once

#include "platform/types.h"
#include "platform/gdi_objects.h"
#include "platform/gdi_fonts.h"
#include "platform/gdi_display.h"
#include "platform/gdi_drawing.h"

typedef ULONG FLONG;
typedef ULONG MIX;
typedef ULONG ROP4;
typedef LONG FIX;  // 28.4 fixed point

DECLARE_HANDLE(DHPDEV);  // the driver's device
DECLARE_HANDLE(DHSURF);  // the driver's surface
DECLARE_HANDLE(HSURF);   // the engine's surface
DECLARE_HANDLE(HDEV);    // the engine's device

#define DDI_DRIVER_VERSION 0x00020000

typedef struct _POINTFIX {
  FIX x;
  FIX y;
} POINTFIX, *PPOINTFIX;

typedef struct _RECTFX {
  FIX xLeft;
  FIX yTop;
  FIX xRight;
  FIX yBottom;
} RECTFX, *PRECTFX;

typedef union _FLOAT_LONG {
  FLOAT e;
  LONG l;
} FLOAT_LONG, *PFLOAT_LONG;

// Surfaces. The engine owns every SURFOBJ; hsurf identifies the surface to the engine.
#define STYPE_BITMAP 0     // the engine's bitmap: pvBits and pvScan0 are its bits
#define STYPE_DEVICE 1     // a surface the driver manages (the display)
#define STYPE_DEVBITMAP 3  // a bitmap the driver manages

#define BMF_1BPP 1
#define BMF_4BPP 2
#define BMF_8BPP 3
#define BMF_16BPP 4
#define BMF_24BPP 5
#define BMF_32BPP 6
#define BMF_4RLE 7
#define BMF_8RLE 8
#define BMF_2BPP 9

#define BMF_TOPDOWN 0x0001
#define BMF_NOZEROINIT 0x0002
#define BMF_DONTCACHE 0x0004

typedef struct _SURFOBJ {
  DHSURF dhsurf;
  HSURF hsurf;
  DHPDEV dhpdev;
  HDEV hdev;
  SIZEL sizlBitmap;
  ULONG cjBits;
  PVOID pvBits;
  PVOID pvScan0;
  LONG lDelta;
  ULONG iUniq;
  ULONG iBitmapFormat;
  USHORT iType;
  USHORT fjBitmap;
} SURFOBJ;

// Clipping. iDComplexity describes the clip where the drawing lies; iFComplexity the whole.
#define DC_TRIVIAL 0
#define DC_RECT 1
#define DC_COMPLEX 3

#define FC_RECT 1
#define FC_RECT4 2
#define FC_COMPLEX 3

#define TC_RECTANGLES 0
#define TC_PATHOBJ 2

#define OC_BANK_CLIP 1

#define CT_RECTANGLES 0L

#define CD_RIGHTDOWN 0x00000000
#define CD_LEFTDOWN 0x00000001
#define CD_RIGHTUP 0x00000002
#define CD_LEFTUP 0x00000003
#define CD_ANY 0x00000004

typedef struct _CLIPOBJ {
  ULONG iUniq;
  RECTL rclBounds;
  BYTE iDComplexity;
  BYTE iFComplexity;
  BYTE iMode;
  BYTE fjOptions;
} CLIPOBJ;

// What CLIPOBJ_bEnum writes: a count, then that many rectangles.
typedef struct _ENUMRECTS {
  ULONG c;
  RECTL arcl[1];
} ENUMRECTS;

// Brushes: iSolidColor is the colour in the target surface's format.
typedef struct _BRUSHOBJ {
  ULONG iSolidColor;
  PVOID pvRbrush;
  FLONG flColorType;
} BRUSHOBJ;

// Colour translation from a source surface's format to the target's.
#define XO_TRIVIAL 0x00000001
#define XO_TABLE 0x00000002
#define XO_TO_MONO 0x00000004

#define XO_SRCPALETTE 1
#define XO_DESTPALETTE 2

#define PAL_INDEXED 0x00000001
#define PAL_BITFIELDS 0x00000002
#define PAL_RGB 0x00000004
#define PAL_BGR 0x00000008

typedef struct _XLATEOBJ {
  ULONG iUniq;
  FLONG flXlate;
  USHORT iSrcType;
  USHORT iDstType;
  ULONG cEntries;
  ULONG* pulXlate;
} XLATEOBJ;

typedef struct _PALOBJ {
  ULONG ulReserved;
} PALOBJ;

typedef struct _XFORMOBJ {
  ULONG ulReserved;
} XFORMOBJ;

// Paths: lines in 28.4 fixed point, enumerated one sub-path a record.
#define PO_BEZIERS 0x00000001
#define PO_ELLIPSE 0x00000002

#define PD_BEGINSUBPATH 0x00000001
#define PD_ENDSUBPATH 0x00000002
#define PD_RESETSTYLE 0x00000004
#define PD_CLOSEFIGURE 0x00000008
#define PD_BEZIERS 0x00000010

typedef struct _PATHOBJ {
  FLONG fl;
  ULONG cCurves;
} PATHOBJ;

typedef struct _PATHDATA {
  FLONG flags;
  ULONG count;
  POINTFIX* pptfx;
} PATHDATA, *PPATHDATA;

#define LA_GEOMETRIC 0x00000001
#define LA_ALTERNATE 0x00000002
#define LA_STARTGAP 0x00000004
#define LA_STYLED 0x00000008

typedef struct _LINEATTRS {
  FLONG fl;
  ULONG iJoin;
  ULONG iEndCap;
  FLOAT_LONG elWidth;
  FLOAT eMiterLimit;
  ULONG cstyle;
  PFLOAT_LONG pstyle;
  FLOAT_LONG elStyleState;
} LINEATTRS, *PLINEATTRS;

// DrvFillPath options.
#define FP_ALTERNATEMODE 1L
#define FP_WINDINGMODE 2L

typedef struct _BLENDOBJ {
  BLENDFUNCTION BlendFunction;
} BLENDOBJ;

// DrvAnyBlt flags: which of stretching and a transparent colour the blit uses.
#define BLT_TRANSPARENT 0x00000001
#define BLT_STRETCH 0x00000002

// What the driver reports of its device.
#define GCAPS_BEZIERS 0x00000001
#define GCAPS_GEOMETRICWIDE 0x00000002
#define GCAPS_ALTERNATEFILL 0x00000004
#define GCAPS_WINDINGFILL 0x00000008
#define GCAPS_HALFTONE 0x00000010
#define GCAPS_COLOR_DITHER 0x00000020
#define GCAPS_HORIZSTRIKE 0x00000040
#define GCAPS_VERTSTRIKE 0x00000080
#define GCAPS_OPAQUERECT 0x00000100
#define GCAPS_VECTORFONT 0x00000200
#define GCAPS_MONO_DITHER 0x00000400
#define GCAPS_ASYNCCHANGE 0x00000800
#define GCAPS_ASYNCMOVE 0x00001000
#define GCAPS_DONTJOURNAL 0x00002000
#define GCAPS_DIRECTDRAW 0x00004000
#define GCAPS_ARBRUSHOPAQUE 0x00008000
#define GCAPS_PANNING 0x00010000
#define GCAPS_HIGHRESTEXT 0x00040000
#define GCAPS_PALMANAGED 0x00080000
#define GCAPS_DITHERONREALIZE 0x00200000
#define GCAPS_NO64BITMEMACCESS 0x00400000
#define GCAPS_FORCEDITHER 0x00800000
#define GCAPS_GRAY16 0x01000000

typedef struct tagDEVINFO {
  FLONG flGraphicsCaps;
  LOGFONTW lfDefaultFont;
  LOGFONTW lfAnsiVarFont;
  LOGFONTW lfAnsiFixFont;
  ULONG cFonts;
  ULONG iDitherFormat;
  USHORT cxDither;
  USHORT cyDither;
  HPALETTE hpalDefault;
} DEVINFO, *PDEVINFO;

typedef struct tagGDIINFO {
  ULONG ulVersion;
  ULONG ulTechnology;
  ULONG ulHorzSize;    // millimetres
  ULONG ulVertSize;
  ULONG ulHorzRes;     // pixels
  ULONG ulVertRes;
  ULONG cBitsPixel;
  ULONG cPlanes;
  ULONG ulNumColors;
  ULONG flRaster;
  ULONG ulLogPixelsX;
  ULONG ulLogPixelsY;
  ULONG flTextCaps;
  ULONG ulDACRed;
  ULONG ulDACGreen;
  ULONG ulDACBlue;
  ULONG ulAspectX;
  ULONG ulAspectY;
  ULONG ulAspectXY;
  LONG xStyleStep;
  LONG yStyleStep;
  LONG denStyleStep;
  POINTL ptlPhysOffset;
  SIZEL szlPhysSize;
  ULONG ulNumPalReg;
  ULONG ulDevicePelsDPI;
  ULONG ulPrimaryOrder;
  ULONG ulHTPatternSize;
  ULONG ulHTOutputFormat;
  ULONG flHTFlags;
  ULONG ulVRefresh;
  ULONG ulBltAlignment;
  ULONG ulPanningHorzRes;
  ULONG ulPanningVertRes;
} GDIINFO, *PGDIINFO;

// The driver's entry table, filled by DrvEnableDriver. The engine keeps it and calls the driver
// only through it.
typedef struct tagDrvEnableData {
  DHPDEV (*DrvEnablePDEV)(DEVMODEW* pdm, LPWSTR pwszLogAddress, ULONG cPat,
                          HSURF* phsurfPatterns, ULONG cjCaps, ULONG* pdevcaps, ULONG cjDevInfo,
                          DEVINFO* pdi, HDEV hdev, LPWSTR pwszDeviceName, HANDLE hDriver);
  VOID (*DrvDisablePDEV)(DHPDEV dhpdev);
  HSURF (*DrvEnableSurface)(DHPDEV dhpdev);
  VOID (*DrvDisableSurface)(DHPDEV dhpdev);
  HBITMAP (*DrvCreateDeviceBitmap)(DHPDEV dhpdev, SIZEL sizl, ULONG iFormat);
  VOID (*DrvDeleteDeviceBitmap)(DHSURF dhsurf);
  BOOL (*DrvRealizeBrush)(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern,
                          SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG iHatch);
  BOOL (*DrvStrokePath)(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                        POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix);
  BOOL (*DrvFillPath)(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                      POINTL* pptlBrushOrg, MIX mix, FLONG flOptions);
  BOOL (*DrvPaint)(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix);
  BOOL (*DrvBitBlt)(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                    XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask,
                    BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4);
  BOOL (*DrvCopyBits)(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                      RECTL* prclDest, POINTL* pptlSrc);
  BOOL (*DrvAnyBlt)(SURFOBJ* psoDst, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                    XLATEOBJ* pxlo, POINTL* pptlHTOrg, RECTL* prclDst, RECTL* prclSrc,
                    POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4, ULONG iMode,
                    ULONG bltFlags);
  BOOL (*DrvTransparentBlt)(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                            RECTL* prclDst, RECTL* prclSrc, ULONG TransColor);
  BOOL (*DrvSetPalette)(DHPDEV dhpdev, PALOBJ* ppalo, ULONG iStart, ULONG cColors);
  ULONG (*DrvSetPointerShape)(SURFOBJ* pso, SURFOBJ* psoMask, SURFOBJ* psoColor, XLATEOBJ* pxlo,
                              LONG xHot, LONG yHot, LONG x, LONG y, RECTL* prcl, FLONG fl);
  VOID (*DrvMovePointer)(SURFOBJ* pso, LONG x, LONG y, RECTL* prcl);
  ULONG (*DrvGetModes)(HANDLE hDriver, ULONG cjSize, DEVMODEW* pdm);
  ULONG (*DrvRealizeColor)(USHORT iDstType, ULONG cEntries, ULONG* pPalette, ULONG rgbColor);
  ULONG* (*DrvGetMasks)(DHPDEV dhpdev);
  ULONG (*DrvUnrealizeColor)(USHORT iSrcType, ULONG cEntries, ULONG* pPalette,
                             ULONG iRealizedColor);
  BOOL (*DrvContrastControl)(DHPDEV dhpdev, ULONG cmd, ULONG* pValue);
  VOID (*DrvPowerHandler)(DHPDEV dhpdev, BOOL bOff);
  BOOL (*DrvEndDoc)(SURFOBJ* pso, FLONG fl);
  BOOL (*DrvStartDoc)(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId);
  BOOL (*DrvStartPage)(SURFOBJ* pso);
  ULONG (*DrvEscape)(DHPDEV dhpdev, SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut,
                     PVOID pvOut);
  BOOL (*DrvGradientFill)(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex,
                          ULONG nVertex, PVOID pMesh, ULONG nMesh, RECTL* prclExtents,
                          POINTL* pptlDitherOrg, ULONG ulMode);
  BOOL (*DrvAlphaBlend)(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
                        RECTL* prclDest, RECTL* prclSrc, BLENDOBJ* pBlendObj);
} DRVENABLEDATA, *PDRVENABLEDATA;

// Slot numbers of the entry table.
enum {
  DRV_SLOT_ENABLE_PDEV, DRV_SLOT_DISABLE_PDEV, DRV_SLOT_ENABLE_SURFACE, DRV_SLOT_DISABLE_SURFACE,
  DRV_SLOT_CREATE_DEVICE_BITMAP, DRV_SLOT_DELETE_DEVICE_BITMAP, DRV_SLOT_REALIZE_BRUSH,
  DRV_SLOT_STROKE_PATH, DRV_SLOT_FILL_PATH, DRV_SLOT_PAINT, DRV_SLOT_BIT_BLT, DRV_SLOT_COPY_BITS,
  DRV_SLOT_ANY_BLT, DRV_SLOT_TRANSPARENT_BLT, DRV_SLOT_SET_PALETTE, DRV_SLOT_SET_POINTER_SHAPE,
  DRV_SLOT_MOVE_POINTER, DRV_SLOT_GET_MODES, DRV_SLOT_REALIZE_COLOR, DRV_SLOT_GET_MASKS,
  DRV_SLOT_UNREALIZE_COLOR, DRV_SLOT_CONTRAST_CONTROL, DRV_SLOT_POWER_HANDLER, DRV_SLOT_END_DOC,
  DRV_SLOT_START_DOC, DRV_SLOT_START_PAGE, DRV_SLOT_ESCAPE, DRV_SLOT_GRADIENT_FILL,
  DRV_SLOT_ALPHA_BLEND, DRV_SLOT_COUNT
};

// The engine's services, in the order a driver receives them.
typedef struct _ENGCALLBACKS {
  PVOID (*BRUSHOBJ_pvAllocRbrush)(BRUSHOBJ* pbo, ULONG cj);
  PVOID (*BRUSHOBJ_pvGetRbrush)(BRUSHOBJ* pbo);
  ULONG (*CLIPOBJ_cEnumStart)(CLIPOBJ* pco, BOOL bAll, ULONG iType, ULONG iDirection,
                              ULONG cLimit);
  BOOL (*CLIPOBJ_bEnum)(CLIPOBJ* pco, ULONG cj, ULONG* pul);
  ULONG (*PALOBJ_cGetColors)(PALOBJ* ppalo, ULONG iStart, ULONG cColors, ULONG* pulColors);
  VOID (*PATHOBJ_vEnumStart)(PATHOBJ* ppo);
  BOOL (*PATHOBJ_bEnum)(PATHOBJ* ppo, PATHDATA* ppd);
  VOID (*PATHOBJ_vGetBounds)(PATHOBJ* ppo, PRECTFX prectfx);
  ULONG (*XLATEOBJ_cGetPalette)(XLATEOBJ* pxlo, ULONG iPal, ULONG cPal, ULONG* pPal);
  HSURF (*EngCreateDeviceSurface)(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat);
  BOOL (*EngDeleteSurface)(HSURF hsurf);
  HBITMAP (*EngCreateDeviceBitmap)(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat);
  HPALETTE (*EngCreatePalette)(ULONG iMode, ULONG cColors, PULONG pulColors, FLONG flRed,
                               FLONG flGreen, FLONG flBlue);
} ENGCALLBACKS, *PENGCALLBACKS;

// The one function a display driver exports by name.
typedef BOOL (*PFN_DrvEnableDriver)(ULONG iEngineVersion, ULONG cj, DRVENABLEDATA* pded,
                                    PENGCALLBACKS pEngCallbacks);

// Escapes between the engine and the display driver: a string of glyph blits follows the first
// and ends with the second.
#define DRVESC_TEXT_BEGIN 6150
#define DRVESC_TEXT_END 6151

static_assert(sizeof(SURFOBJ) == 52, "SURFOBJ is 52 bytes");
static_assert(sizeof(CLIPOBJ) == 24, "CLIPOBJ is 24 bytes");
static_assert(sizeof(DRVENABLEDATA) == 29 * 4, "29 entries");
static_assert(offsetof(DRVENABLEDATA, DrvEscape) == DRV_SLOT_ESCAPE * 4, "escape is entry 26");
static_assert(sizeof(ENGCALLBACKS) == 13 * 4, "13 engine callbacks");
static_assert(offsetof(ENGCALLBACKS, EngCreateDeviceSurface) == 9 * 4, "surface creation is 9");
static_assert(offsetof(ENGCALLBACKS, EngCreatePalette) == 12 * 4, "palette creation is 12");
static_assert(sizeof(GDIINFO) == 144, "GDIINFO is 144 bytes");
static_assert(sizeof(DEVINFO) == 296, "DEVINFO is 296 bytes");
static_assert(offsetof(DEVINFO, cFonts) == 280, "cFonts follows the three fonts");
