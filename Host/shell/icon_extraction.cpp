// ExtractIconExW: a program's or library's large and small icon, read from the file's icon
// resources without running it; a file that carries no icon gets the default program icon.
#include <windows.h>
#include <shellapi.h>

#include "gwes/internal/icons.h"
#include "kernel/internal/modules.h"

namespace {

bool has_icon_groups(const HOST_MODULE_RESOURCE* table) {
  for (const HOST_MODULE_RESOURCE* row = table; row != nullptr && (row->type != 0 || row->type_name != nullptr); ++row)
    if (row->type == 14 && row->type_name == nullptr) return true;
  return false;
}

// Index 0: the first group, or the default icon when there is none; -N: group N.
HICON extract_one(const HOST_MODULE_RESOURCE* table, int index, int size) {
  if (index == 0 && !has_icon_groups(table)) return host::gwes::default_program_icon(size);
  return host::gwes::load_icon_from_table(table, static_cast<WORD>(-index), size);
}

}  // namespace

extern "C" HICON WINAPI ExtractIconExW(LPCWSTR lpszFile, int nIconIndex, HICON* phiconLarge,
                                       HICON* phiconSmall, UINT nIcons) {
  if (lpszFile == nullptr || nIcons != 1 || nIconIndex > 0 || nIconIndex < -0xFFFF ||
      (phiconLarge == nullptr && phiconSmall == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HICON large = nullptr, small = nullptr;
  bool read = host::read_module_file_resources(lpszFile, [&](const HOST_MODULE_RESOURCE* table) {
    if (phiconLarge != nullptr) large = extract_one(table, nIconIndex, GetSystemMetrics(SM_CXICON));
    if (phiconSmall != nullptr) small = extract_one(table, nIconIndex, GetSystemMetrics(SM_CXSMICON));
  });
  if (!read || (phiconLarge != nullptr && large == nullptr) || (phiconSmall != nullptr && small == nullptr)) {
    if (large != nullptr) DestroyIcon(large);
    if (small != nullptr) DestroyIcon(small);
    return nullptr;
  }
  if (phiconLarge != nullptr) *phiconLarge = large;
  if (phiconSmall != nullptr) *phiconSmall = small;
  return large != nullptr ? large : small;
}
