// The registry's tree of keys and values.
#include "registry/internal/key_tree.h"

#include <algorithm>

namespace host::registry {
namespace {

void mark_deleted(Key& key) {
  key.deleted = true;
  for (auto& subkey : key.subkeys) mark_deleted(*subkey);
}

}  // namespace

std::mutex& registry_lock() {
  static std::mutex lock;
  return lock;
}

Hive::Hive() {
  for (auto& root : roots) root = std::make_shared<Key>(u"");
}

Hive& live_hive() {
  static Hive hive;
  return hive;
}

std::string_view root_name(Root root) {
  switch (root) {
    case Root::classes_root: return "HKEY_CLASSES_ROOT";
    case Root::current_user: return "HKEY_CURRENT_USER";
    case Root::local_machine: return "HKEY_LOCAL_MACHINE";
    case Root::users: return "HKEY_USERS";
  }
  return {};
}

KeyRef find_subkey(const Key& key, std::u16string_view name) {
  for (const auto& subkey : key.subkeys) {
    if (names_equal(subkey->name, name)) return subkey;
  }
  return nullptr;
}

KeyRef subkey_or_create(Key& key, std::u16string_view name, bool* created) {
  for (const auto& subkey : key.subkeys) {
    if (names_equal(subkey->name, name)) {
      if (created) *created = false;
      return subkey;
    }
  }
  if (key.depth >= max_key_depth) return nullptr;
  key.subkeys.push_back(std::make_shared<Key>(std::u16string(name), key.depth + 1));
  if (created) *created = true;
  return key.subkeys.back();
}

bool delete_subkey(Key& key, std::u16string_view name) {
  auto found = std::find_if(key.subkeys.begin(), key.subkeys.end(),
                            [&](const KeyRef& subkey) { return names_equal(subkey->name, name); });
  if (found == key.subkeys.end()) return false;
  mark_deleted(**found);
  key.subkeys.erase(found);
  return true;
}

Value* find_value(Key& key, std::u16string_view name) {
  for (auto& value : key.values) {
    if (names_equal(value.name, name)) return &value;
  }
  return nullptr;
}

void set_value(Key& key, std::u16string_view name, DWORD type, std::vector<BYTE> data) {
  Value* value = find_value(key, name);
  if (!value) {
    key.values.push_back(Value{std::u16string(name), type, {}});
    value = &key.values.back();
  }
  value->type = type;
  value->data = std::move(data);
}

bool delete_value(Key& key, std::u16string_view name) {
  auto found = std::find_if(key.values.begin(), key.values.end(),
                            [&](const Value& value) { return names_equal(value.name, name); });
  if (found == key.values.end()) return false;
  key.values.erase(found);
  return true;
}

void clear_key(Key& key) {
  for (auto& subkey : key.subkeys) mark_deleted(*subkey);
  key.subkeys.clear();
  key.values.clear();
}

void merge_key(const Key& from, Key& into) {
  for (const auto& value : from.values) set_value(into, value.name, value.type, value.data);
  for (const auto& subkey : from.subkeys) {
    // Both trees keep to the same depth limit; a root merges into a root.
    if (KeyRef target = subkey_or_create(into, subkey->name)) merge_key(*subkey, *target);
  }
}

}  // namespace host::registry
