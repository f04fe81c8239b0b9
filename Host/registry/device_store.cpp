// Boot and shutdown: the registry file in the device root.
#include "registry/internal/store_file.h"

#include "host/device_root.h"
#include "host/registry_store.h"
#include "platform/kernel.h"

namespace host {
namespace {

using namespace registry;

RegistryStoreResult no_device_path() {
  DWORD error = GetLastError();
  return store_failure(error ? error : ERROR_PATH_NOT_FOUND,
                       "the registry file has no place in the device root");
}

}  // namespace

RegistryStoreResult registry_load() {
  std::lock_guard guard(store_file().lock);
  std::string path;
  if (!resolve_device_path(registry_device_file, path)) {
    RegistryStoreResult result = no_device_path();
    store_file().linux_path.clear();
    clear_live_registry();
    return result;
  }
  return load_store_file(path);
}

RegistryStoreResult registry_save() {
  std::lock_guard guard(store_file().lock);
  std::string path = store_file().linux_path;
  if (path.empty() && !resolve_device_path(registry_device_file, path)) return no_device_path();
  return save_store_file(path);
}

}  // namespace host
