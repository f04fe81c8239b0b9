// SysAllocString, SysAllocStringLen, SysStringLen and SysFreeString: the length word before the
// characters, the characters and their end mark in one block; the strings made and those
// still live are counted for tests.
#include <host/automation_strings.h>
#include <oleauto.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>

namespace host {
namespace {

std::atomic<long> live_strings{0};
std::atomic<long> strings_made{0};

size_t wide_length(const OLECHAR* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace

long live_automation_strings() { return live_strings.load(); }
long automation_strings_made() { return strings_made.load(); }

}  // namespace host

EXTERN_C BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  // The byte length must fit the length word, with room for the block's own words.
  if (ui > (0x7FFFFFFFu - 16) / sizeof(OLECHAR)) return nullptr;
  size_t bytes = size_t(ui) * sizeof(OLECHAR);
  char* block = static_cast<char*>(malloc(sizeof(DWORD) + bytes + sizeof(OLECHAR)));
  if (block == nullptr) return nullptr;
  DWORD stored = static_cast<DWORD>(bytes);
  memcpy(block, &stored, sizeof stored);
  BSTR text = reinterpret_cast<BSTR>(block + sizeof(DWORD));
  if (strIn != nullptr) memcpy(text, strIn, bytes);
  else memset(text, 0, bytes);
  text[ui] = 0;
  ++host::live_strings;
  ++host::strings_made;
  return text;
}

EXTERN_C BSTR WINAPI SysAllocString(const OLECHAR* sz) {
  if (sz == nullptr) return nullptr;
  return SysAllocStringLen(sz, static_cast<UINT>(host::wide_length(sz)));
}

EXTERN_C UINT WINAPI SysStringLen(BSTR bstr) {
  if (bstr == nullptr) return 0;
  DWORD stored = 0;
  memcpy(&stored, reinterpret_cast<char*>(bstr) - sizeof(DWORD), sizeof stored);
  return stored / sizeof(OLECHAR);
}

EXTERN_C void WINAPI SysFreeString(BSTR bstr) {
  if (bstr == nullptr) return;
  --host::live_strings;
  free(reinterpret_cast<char*>(bstr) - sizeof(DWORD));
}
