// The registry file behind the store calls and RegFlushKey.
#pragma once

#include "host/registry_store.h"

#include <mutex>
#include <string>

namespace host::registry {

// The file the registry was loaded from, which RegFlushKey writes. This lock is taken before
// the registry's.
struct StoreFile {
  std::mutex lock;
  std::string linux_path;
};
StoreFile& store_file();

// Store lock held. Loads the file into an empty registry and makes it the store file; see
// registry_load_file.
RegistryStoreResult load_store_file(const std::string& linux_path);
// Store lock held. Writes the registry through a temporary file renamed over the old one.
RegistryStoreResult save_store_file(const std::string& linux_path);
// Empties the live registry; the root keys stay.
void clear_live_registry();
// A failure that is also written to the debug output.
RegistryStoreResult store_failure(DWORD error, std::string message);

// Writes the registry to the store file; without one there is nothing to do. Store lock not
// held. Returns ERROR_SUCCESS or the save's error.
LONG flush_to_store_file();

}  // namespace host::registry
