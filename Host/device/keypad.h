// The phone's keypad: the names a scenario uses for its keys and the virtual keys the
// platform reports for them (soft keys, talk and end are function keys on the phone).
#pragma once

#include <cstdint>
#include <string>

namespace phone {

// The virtual key of a key name ("down", "softleft", "7", "star"), 0 for an unknown name.
uint8_t virtual_key_of(const std::string& name);
// The name a scenario gives the key of that virtual key, empty when it names none.
std::string key_name_of(uint8_t virtual_key);

}  // namespace phone
