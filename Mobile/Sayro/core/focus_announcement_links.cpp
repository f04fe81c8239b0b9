// The default links of the focus announcement: nothing is said until the owners install theirs.
#include <string.h>

#include "focus_announcement.h"

namespace {

void no_situation_text(UString*, ReaderSituation*) {}
// Without a control reader a focus decides nothing itself: the same control.
int same_control(Focus*, Focus*, Area*) { return 1; }
DWORD no_position(Focus*, UString*, const levels*) { return 0; }
DWORD labels_spoken(Focus*) { return LABELS_SPOKEN; }
DWORD no_key_class(DWORD) { return 0; }
void no_key(UString*, DWORD, DWORD) {}
DWORD no_key_mode() { return 0; }
HWND no_dialog() { return nullptr; }

// FIXME: The say functions (say_item, say_before_label, say_after_label), the control readers,
// the hot-key files (key echo), the parameter-adjust mode and the web page reader install their
// own links.
constexpr FOCUS_ANNOUNCEMENT_LINKS default_links = {
    no_situation_text, no_situation_text, no_situation_text, same_control, no_position,
    labels_spoken,     no_key_class,      no_key,            no_key_mode,  no_dialog,
};

FOCUS_ANNOUNCEMENT_LINKS installed = default_links;

}  // namespace

const FOCUS_ANNOUNCEMENT_LINKS& focus_announcement_links() { return installed; }

void set_focus_announcement_links(const FOCUS_ANNOUNCEMENT_LINKS* links) {
  // Every member is a function pointer: a null one given keeps its default.
  using Slot = void (*)();
  constexpr size_t SLOTS = sizeof(FOCUS_ANNOUNCEMENT_LINKS) / sizeof(Slot);
  static_assert(SLOTS * sizeof(Slot) == sizeof(FOCUS_ANNOUNCEMENT_LINKS));
  Slot given[SLOTS] = {};
  Slot chosen[SLOTS];
  if (links != nullptr) memcpy(given, links, sizeof given);
  memcpy(chosen, &default_links, sizeof chosen);
  for (size_t slot = 0; slot < SLOTS; ++slot)
    if (given[slot] != nullptr) chosen[slot] = given[slot];
  memcpy(&installed, chosen, sizeof chosen);
}
