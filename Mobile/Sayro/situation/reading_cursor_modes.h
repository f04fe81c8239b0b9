// The mode bits of a reading cursor: what the focus stages ask of the current cursor without
// reaching into the cursors themselves.
#pragma once

#include <windows.h>

// Mode bits.
constexpr DWORD VF_CLAIMS_FOCUS = 0x1;       // claims a focus inside its area
constexpr DWORD VF_MAY_BE_CURRENT = 0x2;     // may become current for a focus inside
constexpr DWORD VF_REMEMBER = 0x4;           // the reading-cursor mode stays on
constexpr DWORD VF_KEEP_POSITION = 0x8;      // the copied position is used as it stands
constexpr DWORD VF_TO_REGISTRY = 0x20;       // goes to the registry when its situation ends
constexpr DWORD VF_TAKEN_OVER = 0x40;        // taken over into the next situation
constexpr DWORD VF_REGISTERED = 0x80;        // entered in the registry
constexpr DWORD VF_REGISTRY_OWNED = 0x100;   // the registry deletes it
