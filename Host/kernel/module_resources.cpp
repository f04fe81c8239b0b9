// Resources of a module: rows of the table the module publishes, found by type and id.
#include "kernel/internal/modules.h"

#include <host/module_resources.h>

using namespace host;

namespace {

bool is_numeric(LPCWSTR name) { return name != nullptr && IS_INTRESOURCE(name); }

WORD number_of(LPCWSTR name) { return static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)); }

}  // namespace

extern "C" {

HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  const HOST_MODULE_RESOURCE* table = nullptr;
  if (!module_resources(hModule, table)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (table != nullptr && is_numeric(lpName) && is_numeric(lpType)) {
    for (const HOST_MODULE_RESOURCE* row = table; row->type != 0; ++row)
      if (row->type == number_of(lpType) && row->id == number_of(lpName))
        return reinterpret_cast<HRSRC>(const_cast<HOST_MODULE_RESOURCE*>(row));
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

// The bytes stay in the module for as long as it is loaded: loading them copies nothing.
HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo) {
  if (hResInfo == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return const_cast<void*>(reinterpret_cast<const HOST_MODULE_RESOURCE*>(hResInfo)->data);
}

LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo) {
  if (hResInfo == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return reinterpret_cast<const HOST_MODULE_RESOURCE*>(hResInfo)->size;
}

BOOL WINAPI FreeResource(HGLOBAL) { return TRUE; }

}  // extern "C"
