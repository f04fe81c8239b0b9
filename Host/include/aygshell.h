// The phone shell's help for applications: full-screen dialogs and the menu bar whose two
// items the soft keys choose.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "platform/user_menu_changes.h"

#define SHIDIM_FLAGS 0x0001

#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020

typedef struct tagSHINITDIALOG {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
} SHINITDLGINFO, *PSHINITDLGINFO;

#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010

typedef struct tagSHMENUBARINFO {
  DWORD cbSize;
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;
  COLORREF clrBk;
} SHMENUBARINFO, *PSHMENUBARINFO;

// The soft keys under the screen's left and right bottom corners.
#define VK_TSOFT1 VK_F1
#define VK_TSOFT2 VK_F2

// The menu bar's window class.
#define SHELL_MENU_BAR_CLASS u"menu_worker"
// Height of the menu bar at the bottom of the work area, in pixels.
#define SHELL_MENU_BAR_HEIGHT 26

// Sizes the dialog to the work area (leaving the menu bar's room unless
// SHIDIF_FULLSCREENNOMENUBAR) for the SHIDIF_SIZEDLG* flags; SHIDIF_SIPDOWN closes the input
// panel; the phone has no Done button, so SHIDIF_DONEBUTTON changes nothing.
EXTERN_C BOOL WINAPI SHInitDialog(PSHINITDLGINFO pshidi);

// The tap-and-hold gesture: the stylus pressed at ptDown stays down for the hold time. With
// SHRG_RETURNCMD the answer is GN_CONTEXTMENU; otherwise a WM_NOTIFY with GN_CONTEXTMENU goes
// to the parent of hwndClient (SHRG_NOTIFYPARENT) or to hwndClient, and its answer is returned.
// 0 when the stylus was lifted before.
#define SHRG_RETURNCMD 0x00000001
#define SHRG_NOTIFYPARENT 0x00000002
#define SHRG_LONGDELAY 0x00000008
#define SHRG_NOANIMATION 0x00000010
#define GN_CONTEXTMENU 1000
typedef struct tagSHRGI {
  DWORD cbSize;
  HWND hwndClient;
  POINT ptDown;
  DWORD dwFlags;
} SHRGINFO, *PSHRGINFO;
typedef struct tagNMRGINFO {
  NMHDR hdr;
  POINT ptAction;
  DWORD dwItemSpec;
} NMRGINFO, *PNMRGINFO;
EXTERN_C DWORD WINAPI SHRecognizeGesture(SHRGINFO* shrg);
// Makes the menu bar for hwndParent from the menu resource nToolBarId of hInstRes
// (SHCMBF_HMENU; the toolbar-resource form is not offered) or empty (SHCMBF_EMPTYBAR). The
// soft keys choose its first and second items: a plain item sends the parent WM_COMMAND with
// its id. The bar belongs to the parent and goes with it.
EXTERN_C BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* pmbi);
// The system font size: 1 hundredths of a point, 2 pixels, 3 percent of the standard size.
EXTERN_C HRESULT WINAPI SHGetUIMetrics(int shuim, PVOID pvBuffer, DWORD cbBufferSize, DWORD* pcbRequired);

// Full-screen windows and the input panel: a window hands its WM_ACTIVATE and
// WM_SETTINGCHANGE to these, with one record kept for it. The simulated phone has no input
// panel: the activation handler notes whether the window is active and, on deactivation, the
// focus it had; the setting-change handler changes nothing.
typedef struct {
  DWORD cbSize;
  HWND hwndLastFocus;
  UINT fSipUp : 1;
  UINT fSipOnDeactivation : 1;
  UINT fActive : 1;
  UINT fReserved : 29;
} SHACTIVATEINFO, *PSHACTIVATEINFO;
static_assert(sizeof(SHACTIVATEINFO) == 12, "SHACTIVATEINFO layout");
#define SHA_INPUTDIALOG 0x00000001
EXTERN_C BOOL WINAPI SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai, DWORD dwFlags);
EXTERN_C BOOL WINAPI SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai);

// Sent to a menu bar: answers the menu it was made from, whose items the soft keys choose and
// whose pop-ups they open; NULL for an empty bar. The bar keeps the menu: its items may be
// changed, and the pop-ups show them as they are when they open.
#define SHCMBM_GETMENU (WM_USER + 402)

// The Back key of the phone's keypad.
#define VK_TBACK VK_ESCAPE
// Sent to a menu bar: wParam a key (VK_TBACK), LOWORD(lParam) the SHMBOF_* bits to change,
// HIWORD(lParam) their new values; answers the bits before. With SHMBOF_NOTIFY the bar sends
// the key to its owner as WM_HOTKEY with HIWORD(lParam) = the key; with SHMBOF_NODEFAULT the
// key no longer leaves the dialog.
#define SHCMBM_OVERRIDEKEY (WM_USER + 403)
#define SHMBOF_NODEFAULT 0x00000001
#define SHMBOF_NOTIFY 0x00000002
// The menu bar that belongs to a window; NULL when it has none.
EXTERN_C HWND WINAPI SHFindMenuBar(HWND hwnd);
// Hands a WM_HOTKEY of the Back key to the focused window as the Backspace key, where an edit
// field deletes the character before the caret.
EXTERN_C void WINAPI SHSendBackToFocusWindow(UINT uMsg, WPARAM wp, LPARAM lp);
