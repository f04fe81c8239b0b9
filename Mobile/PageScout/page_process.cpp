#include "page_process.h"

#include "cursor_moves.h"

ProcessWide<DocumentState*, nullptr> documentState;
ProcessWide<std::atomic<LONG>, LONG{-1}> pageBusy;
ProcessWide<std::atomic<UINT_PTR>, UINT_PTR{0}> rereadTimerId;

void page_process_loaded() {
  pageBusy.reset();
  rereadTimerId.reset();
  pageMark.reset();
  mshtmlFlavour.reset();
}

const ElementRecord* current_mshtml_record() {
  DocumentState* state = documentState;
  if (!mshtmlFlavour || state == nullptr || !state->has_document()) return nullptr;
  const ElementRecord* record = state->model().current();
  return record != nullptr && record->htmlElement ? record : nullptr;
}
