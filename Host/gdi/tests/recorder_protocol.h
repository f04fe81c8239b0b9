// What the recording filter library (gdi_recorder.dll) keeps of each display driver call it
// sees, and the exports the tests call.
#pragma once

#include <windows.h>
#include <winddi.h>

struct DRIVER_CALL {
  int slot;              // DRV_SLOT_*
  DWORD process_id;      // the process the call ran in
  ULONG escape;          // DrvEscape: the code
  ROP4 rop4;             // DrvBitBlt, DrvAnyBlt
  RECTL rect;            // the target rectangle
  HSURF surface;         // the target surface
  ULONG color;           // the brush's solid colour; 0 without a brush
  BYTE clip_complexity;  // DC_*; 0xFF without a clip
  MIX mix;               // DrvStrokePath, DrvFillPath, DrvPaint
  ULONG path_points;     // DrvStrokePath, DrvFillPath: points of the path
  BOOL in_text_call;     // host_current_text_call answered during the call
  WCHAR text[16];        // its first characters
  UINT text_count;
  POINT text_position;
};

// recorder_install(table): keeps the table's entries and puts recording hooks into it.
typedef BOOL (*RECORDER_INSTALL)(DRVENABLEDATA* table);
// recorder_restore(): writes the kept entries back.
typedef BOOL (*RECORDER_RESTORE)(void);
typedef ULONG (*RECORDER_COUNT)(void);
typedef BOOL (*RECORDER_GET)(ULONG index, DRIVER_CALL* call);
typedef void (*RECORDER_CLEAR)(void);
