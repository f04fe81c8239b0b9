// The key echo of the focus announcement through the key classes and key names of the
// hot-key files' layout.
#include "key_names.h"

#include "focus_announcement.h"

namespace {

void speak_echoed_key(UString* utterance, DWORD key_press, DWORD class_mask) {
  speak_key(utterance, key_press, class_mask);
}

}  // namespace

void fill_key_echo_links(FOCUS_CHANGE_LINKS* links) {
  links->key_echo_class = key_echo_class;
  links->speak_key = speak_echoed_key;
}
