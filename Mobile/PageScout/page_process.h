// The page server's process-wide state: the document state with its page model, the busy flag
// and the re-read timer's id. The first helper object of the process makes the document state,
// the last one frees it; the handlers reach it through documentState under the page lock. Each
// value is the process's own (a browser process never sees another's) and starts at the
// module's load value.
#pragma once

#include <windows.h>

#include <atomic>

#include "document_state.h"
#include "process_wide.h"

// Null while no helper object lives.
extern ProcessWide<DocumentState*, nullptr> documentState;

// -1 at load (no page read yet), 1 from the start of a navigation, 0 once a document was read.
// Written on the browser thread, read under the page lock by the dispatcher.
extern ProcessWide<std::atomic<LONG>, LONG{-1}> pageBusy;

// The armed re-read timer, 0 when none.
extern ProcessWide<std::atomic<UINT_PTR>, UINT_PTR{0}> rereadTimerId;

// Sets the process's values back to those of a freshly loaded module: the module is loaded
// again into a process that had it before (no helper object lives then).
void page_process_loaded();

// The current record when the page is of the MSHTML flavour and the record has an element.
const ElementRecord* current_mshtml_record();
