// The common controls' start-up calls. InitCommonControls is export 1 of commctrl.dll;
// InitCommonControlsEx is exported by name from comctl32.dll.
#pragma once

#include <windows.h>

typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;  // sizeof(INITCOMMONCONTROLSEX)
  DWORD dwICC;   // ICC_* classes to register
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;
static_assert(sizeof(INITCOMMONCONTROLSEX) == 8, "INITCOMMONCONTROLSEX layout");

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_BAR_CLASSES 0x00000004
#define ICC_DATE_CLASSES 0x00000100

EXTERN_C void WINAPI InitCommonControls(void);
EXTERN_C BOOL WINAPI InitCommonControlsEx(LPINITCOMMONCONTROLSEX lpInitCtrls);

// The common controls' state messages, styles and records.
typedef struct _TREEITEM* HTREEITEM;

#define TBS_VERT 0x0002
#define TBS_ENABLESELRANGE 0x0020
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_GETSELSTART (WM_USER + 17)
#define TBM_GETSELEND (WM_USER + 18)

#define PBS_VERTICAL 0x04
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
typedef struct {
  int iLow;
  int iHigh;
} PBRANGE, *PPBRANGE;

#define TVM_GETITEMRECT 0x1104
#define TVM_GETCOUNT 0x1105
#define TVM_GETNEXTITEM 0x110A
#define TVM_GETITEMW 0x113E
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PARENT 0x0003
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_CARET 0x0009
#define TVIF_TEXT 0x0001
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_CHILDREN 0x0040
#define TVIS_SELECTED 0x0002
#define TVIS_EXPANDED 0x0020
typedef struct tagTVITEMW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
} TVITEMW, *LPTVITEMW;
static_assert(sizeof(TVITEMW) == 40, "TVITEMW layout");

#define LVS_EX_CHECKBOXES 0x00000004
#define LVM_GETITEMCOUNT 0x1004
#define LVM_GETNEXTITEM 0x100C
#define LVM_GETITEMRECT 0x100E
#define LVM_GETTOPINDEX 0x1027
#define LVM_GETITEMSTATE 0x102C
#define LVM_GETEXTENDEDLISTVIEWSTYLE 0x1037
#define LVM_GETITEMTEXTW 0x1073
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_STATEIMAGEMASK 0xF000
#define LVIR_BOUNDS 0
typedef struct tagLVITEMW {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
} LVITEMW, *LPLVITEMW;
static_assert(sizeof(LVITEMW) == 40, "LVITEMW layout");

#define TCS_VERTICAL 0x0080
#define TCM_GETITEMRECT 0x130A
#define TCM_GETCURSEL 0x130B

#define TBSTATE_CHECKED 0x01
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTYLE_SEP 0x01
#define TBSTYLE_CHECK 0x02
#define TBSTYLE_GROUP 0x04
#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_GETITEMRECT (WM_USER + 29)
#define TB_GETBUTTONTEXTW (WM_USER + 75)
typedef struct _TBBUTTON {
  int iBitmap;
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  BYTE bReserved[2];
  DWORD dwData;
  int iString;
} TBBUTTON, *PTBBUTTON, *LPTBBUTTON;
static_assert(sizeof(TBBUTTON) == 20, "TBBUTTON layout");

#define MCM_GETCURSEL 0x1001
