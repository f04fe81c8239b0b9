// The model-wide status word: operations that could not allocate what they needed leave a mark
// here and go on with what they have.
#pragma once

#include <windows.h>

// Set by any model operation whose allocation failed.
#define MODEL_OUT_OF_MEMORY 0x10000u

extern DWORD model_status;

inline void note_model_out_of_memory() { model_status |= MODEL_OUT_OF_MEMORY; }
