// The table of open key handles.
#include "registry/internal/key_handles.h"

#include <unordered_map>

namespace host::registry {
namespace {

constexpr ULONG_PTR first_predefined = 0x80000000;
constexpr ULONG_PTR handle_step = 4;

struct HandleTable {
  std::unordered_map<ULONG_PTR, KeyRef> keys;
  ULONG_PTR next = 0x00A00000;
};

HandleTable& table() {
  static HandleTable handles;
  return handles;
}

bool is_predefined(ULONG_PTR value) {
  return value >= first_predefined && value < first_predefined + root_count;
}

}  // namespace

KeyRef key_from_handle(HKEY handle, LONG& error) {
  auto value = reinterpret_cast<ULONG_PTR>(handle);
  if (is_predefined(value)) return live_hive().roots[value - first_predefined];
  auto found = table().keys.find(value);
  if (found == table().keys.end()) {
    error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  if (found->second->deleted) {
    error = ERROR_KEY_DELETED;
    return nullptr;
  }
  return found->second;
}

HKEY open_key_handle(KeyRef key) {
  HandleTable& handles = table();
  // Handle values stay below the predefined roots; wrapping skips any still in use.
  do {
    handles.next += handle_step;
    if (handles.next >= first_predefined) handles.next = handle_step;
  } while (handles.keys.count(handles.next));
  handles.keys.emplace(handles.next, std::move(key));
  return reinterpret_cast<HKEY>(handles.next);
}

LONG close_key_handle(HKEY handle) {
  auto value = reinterpret_cast<ULONG_PTR>(handle);
  if (is_predefined(value)) return ERROR_SUCCESS;
  return table().keys.erase(value) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace host::registry
