#include "registry/internal/out_buffers.h"

#include <cstring>

namespace host::registry {

LONG copy_name_out(std::u16string_view name, LPWSTR buffer, LPDWORD count) {
  if (*count <= name.size()) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.data(), name.size() * sizeof(WCHAR));
  buffer[name.size()] = u'\0';
  *count = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

LONG copy_data_out(const Value& value, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (type) *type = value.type;
  if (!size) return ERROR_SUCCESS;
  auto needed = static_cast<DWORD>(value.data.size());
  if (data && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data && needed) std::memcpy(data, value.data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

}  // namespace host::registry
