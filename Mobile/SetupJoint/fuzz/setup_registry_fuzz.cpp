// libFuzzer target of the setup library's registry steps over a registry the input lays out:
// the input's text up to the first 0xFF byte is seeded as registry text (the platform's
// start-up list, the libraries loaded into every process, the messaging settings), then each
// step is a byte choosing the step and its list, a length byte and that many bytes of a UTF-16
// text. A text added to a string list ends that list; a removed one is gone from it. Built
// by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <windows.h>

#include <host/registry_store.h>

#include <string>
#include <string_view>
#include <vector>

#include "setup_steps.h"

namespace {

constexpr size_t most_steps = 24;

struct StringList {
  HKEY root;
  const WCHAR* key;
  const WCHAR* value;
};
const StringList lists[] = {{HKEY_LOCAL_MACHINE, u"System\\Kernel", u"InjectDLL"},
                            {HKEY_LOCAL_MACHINE, u"Services\\Quorvel", u"Programs"}};

// The list's strings, or false when the value is missing or not a string list.
bool read_list(const StringList& list, std::vector<std::u16string>& strings) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(list.root, list.key, 0, 0, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = 0;
  bool read = RegQueryValueExW(key, list.value, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_MULTI_SZ;
  std::vector<WCHAR> characters(size / sizeof(WCHAR) + 2, 0);
  if (read) read = RegQueryValueExW(key, list.value, nullptr, &type, reinterpret_cast<BYTE*>(characters.data()), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (!read) return false;
  for (size_t at = 0; at < characters.size() && characters[at] != 0;) {
    std::u16string one(characters.data() + at);
    strings.push_back(one);
    at += one.size() + 1;
  }
  return true;
}

bool same_ignoring_case(const std::u16string& a, const std::u16string& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

void edit_list(const StringList& list, const std::u16string& text, bool add) {
  std::vector<std::u16string> before;
  bool was_list = read_list(list, before);
  bool was_there = false;
  {
    HKEY key = nullptr;
    if (RegOpenKeyExW(list.root, list.key, 0, 0, &key) == ERROR_SUCCESS) {
      was_there = RegQueryValueExW(key, list.value, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
      RegCloseKey(key);
    }
  }
  if (add) multi_sz_add(list.root, list.key, list.value, text.c_str());
  else multi_sz_remove(list.root, list.key, list.value, text.c_str());
  std::vector<std::u16string> after;
  // A value of another type is left alone; an empty text adds nothing.
  if (!read_list(list, after) || (!was_list && was_there) || text.empty()) return;
  for (size_t index = 0; index < after.size(); ++index) {
    bool same = same_ignoring_case(after[index], text);
    if (!add && same) __builtin_trap();
    if (add && same && index + 1 != after.size()) __builtin_trap();
  }
  if (add && (after.empty() || !same_ignoring_case(after.back(), text))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* end = data + size;
  const uint8_t* text_end = static_cast<const uint8_t*>(memchr(data, 0xFF, size));
  if (text_end == nullptr) text_end = end;
  host::registry_reset();
  if (!host::registry_seed(std::string_view(reinterpret_cast<const char*>(data), text_end - data)).ok()) return 0;
  const uint8_t* at = text_end < end ? text_end + 1 : end;
  for (size_t made = 0; at + 2 <= end && made < most_steps; ++made) {
    uint8_t step = at[0];
    size_t length = at[1];
    at += 2;
    if (length > static_cast<size_t>(end - at)) length = end - at;
    std::u16string text;
    for (size_t unit = 0; unit + 1 < length; unit += 2) {
      char16_t character = static_cast<char16_t>(at[unit] | (at[unit + 1] << 8));
      if (character == 0) break;
      text += character;
    }
    at += length;
    const StringList& list = lists[(step >> 4) & 1];
    switch (step % 6) {
      case 0: edit_list(list, text, true); break;
      case 1: edit_list(list, text, false); break;
      case 2: add_init_entry(text.c_str()); break;
      case 3: remove_init_entry(text.c_str()); break;
      case 4: set_sms_threading_for_install(); break;
      default: restore_sms_threading(); break;
    }
  }
  return 0;
}
