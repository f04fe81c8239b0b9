// The library's entry: on the first process attach the prompt tables are set up.
#include "qvl_pro_s.h"

#include "prompt_store.h"

BOOL DllMain(HANDLE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH && !is_prompt_store_ready()) reset_current_prompts();
  return TRUE;
}
