// The registry's keys and values in memory: a tree per root, children and values kept in
// creation order, names compared case-insensitively and kept as first spelt.
#pragma once

#include "platform/types.h"
#include "winerror.h"
#include "winreg.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace host::registry {

struct Value {
  std::u16string name;  // empty for the key's default value
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Key {
  explicit Key(std::u16string key_name, size_t key_depth = 0)
      : name(std::move(key_name)), depth(key_depth) {}

  std::u16string name;
  // Levels below its root: 0 for a root, 1 for a root's subkey.
  size_t depth;
  std::vector<std::shared_ptr<Key>> subkeys;
  std::vector<Value> values;
  // Set when the key is removed from the tree; handles still holding it then fail.
  bool deleted = false;
};
using KeyRef = std::shared_ptr<Key>;

// One lock guards every key and value and the key handles.
std::mutex& registry_lock();
using RegistryGuard = std::lock_guard<std::mutex>;

enum class Root { classes_root, current_user, local_machine, users };
inline constexpr size_t root_count = 4;

// A set of root keys: the live registry, or one being read from text.
struct Hive {
  Hive();
  std::array<KeyRef, root_count> roots;
};
// The live registry (lock held).
Hive& live_hive();
// The root's name as written in the registry file ("HKEY_LOCAL_MACHINE").
std::string_view root_name(Root root);

bool names_equal(std::u16string_view a, std::u16string_view b);
// Splits "A\B\C" into its names; a leading, trailing or doubled backslash adds none.
std::vector<std::u16string_view> split_key_path(std::u16string_view path);

// Subkeys nest at most this many levels below a root, as on the phone's platform. Every key
// is made by subkey_or_create, which keeps to it, so walks over the tree recurse no deeper.
inline constexpr size_t max_key_depth = 16;

KeyRef find_subkey(const Key& key, std::u16string_view name);
// The subkey of that name, created at the end of the list when missing; null when it is
// missing and would nest deeper than max_key_depth.
KeyRef subkey_or_create(Key& key, std::u16string_view name, bool* created = nullptr);
// Removes the subkey and everything below it; false when there is none of that name.
bool delete_subkey(Key& key, std::u16string_view name);

Value* find_value(Key& key, std::u16string_view name);
// Replaces the data of an existing value (keeping its place and spelling) or appends one.
void set_value(Key& key, std::u16string_view name, DWORD type, std::vector<BYTE> data);
bool delete_value(Key& key, std::u16string_view name);

// Removes every subkey and value of the key (the key itself stays).
void clear_key(Key& key);
// Adds the subkeys and values of `from` to `into`, replacing values of the same name.
void merge_key(const Key& from, Key& into);

}  // namespace host::registry
