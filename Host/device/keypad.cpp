#include "keypad.h"

namespace phone {
namespace {

struct KeyName {
  const char* name;
  uint8_t virtual_key;
};

// The phone maps its own keys onto these codes: soft keys F1/F2, talk F3, end F4, the
// keypad's star F8 and hash F9, home the Windows key, back Escape.
constexpr KeyName keys[] = {
    {"up", 0x26},       {"down", 0x28},      {"left", 0x25},      {"right", 0x27},
    {"enter", 0x0D},    {"back", 0x1B},      {"home", 0x5B},      {"softleft", 0x70},
    {"softright", 0x71}, {"talk", 0x72},     {"end", 0x73},       {"star", 0x77},
    {"hash", 0x78},
    // Not on the phone's keypad: keys a connected keyboard gives (its letters are named by
    // themselves, a to z).
    {"pagedown", 0x22}, {"pageup", 0x21}, {"space", 0x20}, {"alt", 0x12}, {"tab", 0x09}, {"shift", 0x10},
};

}  // namespace

uint8_t virtual_key_of(const std::string& name) {
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<uint8_t>(name[0]);
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
    return static_cast<uint8_t>(name[0] - 'a' + 'A');
  for (const KeyName& key : keys)
    if (name == key.name) return key.virtual_key;
  return 0;
}

std::string key_name_of(uint8_t virtual_key) {
  if ((virtual_key >= '0' && virtual_key <= '9')) return std::string(1, static_cast<char>(virtual_key));
  if (virtual_key >= 'A' && virtual_key <= 'Z') return std::string(1, static_cast<char>(virtual_key - 'A' + 'a'));
  for (const KeyName& key : keys)
    if (key.virtual_key == virtual_key) return key.name;
  return {};
}

}  // namespace phone
