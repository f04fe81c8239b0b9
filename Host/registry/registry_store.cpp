// The store calls on Linux paths, and resetting and seeding the registry.
#include "host/registry_store.h"

#include "registry/internal/key_tree.h"
#include "registry/internal/store_file.h"
#include "registry/internal/text_format.h"

namespace host {

using namespace registry;

RegistryStoreResult registry_load_file(const std::string& linux_path) {
  std::lock_guard guard(store_file().lock);
  return load_store_file(linux_path);
}

RegistryStoreResult registry_save_file(const std::string& linux_path) {
  std::lock_guard guard(store_file().lock);
  return save_store_file(linux_path);
}

void registry_reset() {
  std::lock_guard guard(store_file().lock);
  store_file().linux_path.clear();
  clear_live_registry();
}

RegistryStoreResult registry_seed(std::string_view text) {
  Hive hive;
  TextError error;
  if (!read_hive_text(text, hive, error)) {
    return store_failure(ERROR_REGISTRY_CORRUPT, "registry text is damaged at line " +
                                                     std::to_string(error.line) + ": " +
                                                     error.message);
  }
  RegistryGuard guard(registry_lock());
  for (size_t i = 0; i < root_count; ++i) merge_key(*hive.roots[i], *live_hive().roots[i]);
  return {};
}

std::string registry_text() {
  RegistryGuard guard(registry_lock());
  return write_hive_text(live_hive());
}

}  // namespace host
