// Messages registered by name: one number per name, shared by every simulated process.
#include "gwes/internal/window.h"

#include <map>

using namespace host;
using namespace host::gwes;

namespace {

std::map<std::u16string, UINT>& registered() {
  static auto* names = new std::map<std::u16string, UINT>;
  return *names;
}

std::u16string folded(LPCWSTR text) {
  std::u16string name = to_string(text);
  for (char16_t& c : name)
    if (c >= u'a' && c <= u'z') c = c - 32;
  return name;
}

}  // namespace

extern "C" {

UINT WINAPI RegisterWindowMessageW(LPCWSTR lpString) {
  if (lpString == nullptr || *lpString == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  KernelGuard guard(kernel_lock());
  auto& names = registered();
  auto [it, added] = names.emplace(folded(lpString), 0xC000 + static_cast<UINT>(names.size()));
  return it->second;
}

}  // extern "C"
