// The graphics engine's services that the hooks call: the clip and path enumerations and the
// engine's surface and palette makers, as entries of the callback table the engine hands every
// display driver. Their addresses come from the registry; an entry not known there is null.
#pragma once

#include <windows.h>
#include <winddi.h>

struct EngineServices {
  decltype(ENGCALLBACKS::CLIPOBJ_cEnumStart) clip_enum_start = nullptr;       // "CS"
  decltype(ENGCALLBACKS::CLIPOBJ_bEnum) clip_enum = nullptr;                  // "CE"
  decltype(ENGCALLBACKS::PATHOBJ_vEnumStart) path_enum_start = nullptr;       // "PS"
  decltype(ENGCALLBACKS::PATHOBJ_bEnum) path_enum = nullptr;                  // "PE"
  decltype(ENGCALLBACKS::PATHOBJ_vGetBounds) path_bounds = nullptr;           // "GB"
  decltype(ENGCALLBACKS::EngCreateDeviceSurface) create_device_surface = nullptr;  // "DS"
  decltype(ENGCALLBACKS::EngDeleteSurface) delete_surface = nullptr;               // "DD"
  decltype(ENGCALLBACKS::EngCreateDeviceBitmap) create_device_bitmap = nullptr;    // "CB"
  decltype(ENGCALLBACKS::EngCreatePalette) create_palette = nullptr;               // "CP"
};
