// One request on the calling thread's channel, the unit and handle checks, and guarded
// copies to and from the caller's memory.
#pragma once

#include "client_state.h"

#include <guarded_section.h>

// The state of an attached thread whose server is alive, for one call.
struct ZymCall {
  ZymThreadState* state = nullptr;
  ZYM_COMMON_BLOCK* block = nullptr;
  HWND server = nullptr;
};

// 0 and the call filled when the thread is attached and the server alive; else 10.
DWORD zym_begin_call(ZymCall& call);

bool zym_is_synth_unit(const ZYM_COMMON_BLOCK* block, DWORD unit);
bool zym_is_braille_unit(const ZYM_COMMON_BLOCK* block, DWORD unit);
// The unit of a handle that this client has open, or 0.
DWORD zym_open_synth_unit(const ZymCall& call, DWORD handle);
DWORD zym_open_braille_unit(const ZymCall& call, DWORD handle);

// Clears the header and writes the code and unit; the caller adds the other fields.
ZYM_REQUEST& zym_prepare(const ZymCall& call, DWORD code, DWORD unit);
// Sends the prepared request to its unit's window with the own record's offset.
DWORD zym_send(const ZymCall& call);

// Copies to or from caller memory under a guard; false when that memory faulted.
bool zym_guarded_copy(void* to, const void* from, size_t bytes);
template <class T>
bool zym_store(T* out, T value) {
  return out == nullptr || host::guarded([&] { *out = value; });
}

// Stores the server's text answer's length and copies its characters (at most the data
// area's) into an optional buffer; `result` is the request's.
DWORD zym_answer_text(const ZymCall& call, DWORD result, WCHAR* text, DWORD* length);
