// Resources of a module: rows of the table the module publishes, found by type (a number or a
// name) and id.
#include "kernel/internal/modules.h"

#include <host/module_resources.h>

using namespace host;

namespace {

bool is_numeric(LPCWSTR name) { return name != nullptr && IS_INTRESOURCE(name); }

WORD number_of(LPCWSTR name) { return static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)); }

char16_t upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// A type or id as FindResourceW takes it: a number (MAKEINTRESOURCE, or a string "#101"), or
// a name compared without regard to case.
struct ResourceKey {
  bool valid = false;
  WORD number = 0;           // when name is null
  LPCWSTR name = nullptr;

  bool matches(WORD row_number, LPCWSTR row_name) const {
    if (name == nullptr) return row_name == nullptr && row_number == number;
    if (row_name == nullptr) return false;
    size_t i = 0;
    for (; name[i] != 0 && row_name[i] != 0; ++i)
      if (upper(name[i]) != upper(row_name[i])) return false;
    return name[i] == 0 && row_name[i] == 0;
  }
};

ResourceKey key_of(LPCWSTR text) {
  if (text == nullptr) return {};
  if (is_numeric(text)) return {true, number_of(text), nullptr};
  if (text[0] == 0) return {};
  if (text[0] != u'#') return {true, 0, text};
  DWORD value = 0;
  for (LPCWSTR c = text + 1; *c != 0; ++c) {
    if (*c < u'0' || *c > u'9' || value > 0xFFFF) return {};
    value = value * 10 + (*c - u'0');
  }
  if (text[1] == 0 || value > 0xFFFF) return {};
  return {true, static_cast<WORD>(value), nullptr};
}

bool is_table_end(const HOST_MODULE_RESOURCE& row) { return row.type == 0 && row.type_name == nullptr; }

}  // namespace

extern "C" {

HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  const HOST_MODULE_RESOURCE* table = nullptr;
  if (!module_resources(hModule, table)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ResourceKey type = key_of(lpType);
  ResourceKey name = key_of(lpName);
  // Ids are numbers in every table; a named id finds nothing.
  if (table != nullptr && type.valid && name.valid && name.name == nullptr) {
    for (const HOST_MODULE_RESOURCE* row = table; !is_table_end(*row); ++row)
      if (type.matches(row->type, row->type_name) && row->id == name.number)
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
