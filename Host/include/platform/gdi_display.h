// Device contexts and the display: creating and saving device contexts, their attributes and
// clipping, device capabilities, escapes to the display driver, display devices and modes.
#pragma once

#include "platform/types.h"

// Device contexts.
EXTERN_C HDC WINAPI CreateDCW(LPCWSTR lpszDriver, LPCWSTR lpszDevice, LPCWSTR lpszOutput,
                              const struct _devicemodeW* lpInitData);
EXTERN_C HDC WINAPI CreateCompatibleDC(HDC hdc);
EXTERN_C BOOL WINAPI DeleteDC(HDC hdc);
EXTERN_C int WINAPI SaveDC(HDC hdc);
EXTERN_C BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC);
#define CreateDC CreateDCW
// Device contexts of a window's client area (GetDC), of the whole window (GetWindowDC), or of
// the screen (a null window); each is given back with ReleaseDC.
EXTERN_C HDC WINAPI GetDC(HWND hWnd);
EXTERN_C HDC WINAPI GetWindowDC(HWND hWnd);
EXTERN_C int WINAPI ReleaseDC(HWND hWnd, HDC hDC);

// Attributes.
#define TRANSPARENT 1
#define OPAQUE 2

#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

EXTERN_C COLORREF WINAPI SetTextColor(HDC hdc, COLORREF crColor);
EXTERN_C COLORREF WINAPI GetTextColor(HDC hdc);
EXTERN_C COLORREF WINAPI SetBkColor(HDC hdc, COLORREF crColor);
EXTERN_C COLORREF WINAPI GetBkColor(HDC hdc);
EXTERN_C int WINAPI SetBkMode(HDC hdc, int iBkMode);
EXTERN_C int WINAPI GetBkMode(HDC hdc);
EXTERN_C int WINAPI SetROP2(HDC hdc, int fnDrawMode);
EXTERN_C int WINAPI GetROP2(HDC hdc);
EXTERN_C UINT WINAPI SetTextAlign(HDC hdc, UINT fMode);
EXTERN_C UINT WINAPI GetTextAlign(HDC hdc);
EXTERN_C int WINAPI SetStretchBltMode(HDC hdc, int iStretchMode);
EXTERN_C int WINAPI GetStretchBltMode(HDC hdc);
EXTERN_C BOOL WINAPI SetBrushOrgEx(HDC hdc, int nXOrg, int nYOrg, LPPOINT lppt);
EXTERN_C BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT lppt);
EXTERN_C BOOL WINAPI SetViewportOrgEx(HDC hdc, int X, int Y, LPPOINT lpPoint);
EXTERN_C BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lpPoint);
EXTERN_C BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT lpPoint);

// Clipping (in logical coordinates of the device context).
EXTERN_C int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn);
EXTERN_C int WINAPI ExtSelectClipRgn(HDC hdc, HRGN hrgn, int fnMode);
EXTERN_C int WINAPI IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect,
                                      int nBottomRect);
EXTERN_C int WINAPI ExcludeClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect,
                                    int nBottomRect);
EXTERN_C int WINAPI GetClipBox(HDC hdc, LPRECT lprc);
EXTERN_C int WINAPI GetClipRgn(HDC hdc, HRGN hrgn);

// GetDeviceCaps indexes.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define SHADEBLENDCAPS 120

#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2

#define RC_BITBLT 1
#define RC_BANDING 2
#define RC_SCALING 4
#define RC_BITMAP64 8
#define RC_GDI20_OUTPUT 0x0010
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

#define TC_OP_CHARACTER 0x00000001
#define TC_CP_STROKE 0x00000004
#define TC_RA_ABLE 0x00002000

#define CC_NONE 0
#define LC_NONE 0
#define LC_POLYLINE 2
#define PC_NONE 0
#define PC_POLYGON 1
#define PC_RECTANGLE 2
#define CP_RECTANGLE 1

#define SB_CONST_ALPHA 0x00000001
#define SB_PIXEL_ALPHA 0x00000002
#define SB_GRAD_RECT 0x00000010

EXTERN_C int WINAPI GetDeviceCaps(HDC hdc, int nIndex);

// Escapes. ExtEscape reaches the escape entry of the display driver behind the context.
#define QUERYESCSUPPORT 8
#define SETPOWERMANAGEMENT 6147
#define GETPOWERMANAGEMENT 6148

typedef enum _VIDEO_POWER_STATE {
  VideoPowerOn = 1,
  VideoPowerStandBy,
  VideoPowerSuspend,
  VideoPowerOff
} VIDEO_POWER_STATE;

typedef struct _VIDEO_POWER_MANAGEMENT {
  ULONG Length;
  ULONG DPMSVersion;
  ULONG PowerState;
} VIDEO_POWER_MANAGEMENT, *PVIDEO_POWER_MANAGEMENT;

EXTERN_C int WINAPI ExtEscape(HDC hdc, int nEscape, int cbInput, LPCSTR lpszInData, int cbOutput,
                              LPSTR lpszOutData);
EXTERN_C int WINAPI Escape(HDC hdc, int nEscape, int cbInput, LPCSTR lpvInData, LPVOID lpvOutData);

// Display modes.
#define CCHDEVICENAME 32
#define CCHFORMNAME 32

#define DM_ORIENTATION 0x00000001L
#define DM_BITSPERPEL 0x00040000L
#define DM_PELSWIDTH 0x00080000L
#define DM_PELSHEIGHT 0x00100000L
#define DM_DISPLAYFLAGS 0x00200000L
#define DM_DISPLAYFREQUENCY 0x00400000L
#define DM_DISPLAYORIENTATION 0x00800000L
#define DM_DISPLAYQUERYORIENTATION 0x01000000L

#define DMDO_0 0
#define DMDO_90 1
#define DMDO_180 2
#define DMDO_270 4

typedef struct _devicemodeW {
  WCHAR dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  short dmOrientation;
  short dmPaperSize;
  short dmPaperLength;
  short dmPaperWidth;
  short dmScale;
  short dmCopies;
  short dmDefaultSource;
  short dmPrintQuality;
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  WCHAR dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
  DWORD dmDisplayOrientation;
} DEVMODEW, *PDEVMODEW, *LPDEVMODEW;
typedef DEVMODEW DEVMODE;
typedef LPDEVMODEW LPDEVMODE;

static_assert(sizeof(DEVMODEW) == 192, "DEVMODEW is 192 bytes");
static_assert(offsetof(DEVMODEW, dmBitsPerPel) == 168, "display fields follow the form name");

#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define ENUM_REGISTRY_SETTINGS ((DWORD)-2)

#define CDS_UPDATEREGISTRY 0x00000001
#define CDS_TEST 0x00000002
#define CDS_FULLSCREEN 0x00000004
#define CDS_RESET 0x40000000

#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_RESTART 1
#define DISP_CHANGE_FAILED -1
#define DISP_CHANGE_BADMODE -2
#define DISP_CHANGE_NOTUPDATED -3
#define DISP_CHANGE_BADFLAGS -4
#define DISP_CHANGE_BADPARAM -5

#define DISPLAY_DEVICE_ATTACHED_TO_DESKTOP 0x00000001
#define DISPLAY_DEVICE_MULTI_DRIVER 0x00000002
#define DISPLAY_DEVICE_PRIMARY_DEVICE 0x00000004
#define DISPLAY_DEVICE_MIRRORING_DRIVER 0x00000008
#define DISPLAY_DEVICE_VGA_COMPATIBLE 0x00000010

typedef struct _DISPLAY_DEVICEW {
  DWORD cb;
  WCHAR DeviceName[32];
  WCHAR DeviceString[128];
  DWORD StateFlags;
  WCHAR DeviceID[128];
  WCHAR DeviceKey[128];
} DISPLAY_DEVICEW, *PDISPLAY_DEVICEW, *LPDISPLAY_DEVICEW;
typedef DISPLAY_DEVICEW DISPLAY_DEVICE;

EXTERN_C BOOL WINAPI EnumDisplayDevicesW(LPCWSTR lpDevice, DWORD iDevNum,
                                         PDISPLAY_DEVICEW lpDisplayDevice, DWORD dwFlags);
EXTERN_C BOOL WINAPI EnumDisplaySettingsW(LPCWSTR lpszDeviceName, DWORD iModeNum,
                                          LPDEVMODEW lpDevMode);
EXTERN_C LONG WINAPI ChangeDisplaySettingsEx(LPCWSTR lpszDeviceName, LPDEVMODEW lpDevMode,
                                             HWND hwnd, DWORD dwflags, LPVOID lParam);
#define EnumDisplayDevices EnumDisplayDevicesW
#define EnumDisplaySettings EnumDisplaySettingsW
