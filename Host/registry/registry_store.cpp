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

namespace {

// Adds to `into` the values of `now` that `earlier` (null: a key made since) lacks or holds with
// another type or data, and its subkeys that hold any such value or were made since.
void add_changes(const Key* earlier, const Key& now, Key& into) {
  for (const Value& value : now.values) {
    const Value* before = earlier != nullptr ? find_value(const_cast<Key&>(*earlier), value.name) : nullptr;
    if (before == nullptr || before->type != value.type || before->data != value.data)
      set_value(into, value.name, value.type, value.data);
  }
  for (const KeyRef& subkey : now.subkeys) {
    KeyRef before = earlier != nullptr ? find_subkey(*earlier, subkey->name) : nullptr;
    KeyRef changed = subkey_or_create(into, subkey->name);
    if (changed == nullptr) continue;
    add_changes(before.get(), *subkey, *changed);
    if (before != nullptr && changed->values.empty() && changed->subkeys.empty()) delete_subkey(into, subkey->name);
  }
}

}  // namespace

RegistryStoreResult registry_changes_since(std::string_view earlier_text, std::string& changes) {
  Hive earlier;
  TextError error;
  if (!read_hive_text(earlier_text, earlier, error))
    return store_failure(ERROR_REGISTRY_CORRUPT, "registry text is damaged at line " + std::to_string(error.line) +
                                                     ": " + error.message);
  Hive changed;
  {
    RegistryGuard guard(registry_lock());
    for (size_t i = 0; i < root_count; ++i) add_changes(earlier.roots[i].get(), *live_hive().roots[i], *changed.roots[i]);
  }
  changes = write_hive_text(changed);
  return {};
}

std::string registry_text() {
  RegistryGuard guard(registry_lock());
  return write_hive_text(live_hive());
}

}  // namespace host
