// The default links of the focus announcement (nothing is said until the owners install
// theirs), and the say functions it calls by number.
#include <string.h>

#include "focus_announcement.h"
#include "links_tables.h"
#include "link_records.h"
#include "say_functions.h"

namespace {

// Numbers of the say functions.
constexpr int SAY_ITEM = 18;
constexpr int SAY_BEFORE_LABEL = 20;
constexpr int SAY_AFTER_LABEL = 21;

// Without a control reader a focus decides nothing itself: the same control.
int same_control(Focus*, Focus*, Area*) { return 1; }
DWORD no_position(Focus*, UString*, const levels*) { return 0; }
DWORD labels_spoken(Focus*) { return LABELS_SPOKEN; }
DWORD no_key_class(DWORD) { return 0; }
void no_key(UString*, DWORD, DWORD) {}
DWORD no_key_mode() { return 0; }
HWND no_dialog() { return nullptr; }
DWORD no_line_relation(Focus*, Focus*) { return 0; }
int no_composition(Focus*, Focus*, DWORD*, WCHAR**) { return 0; }
DWORD no_kind(Focus*, bool) { return 0; }

// The hot-key files install the key echo, the key modes the parameter-adjust mode, the control
// readers same_control, announce_position, label_mode, line_relation, composition_state and
// element_kind_prompt.
// The web page reader installs its page-search dialog.
constexpr FOCUS_CHANGE_LINKS default_links = {
    same_control, no_position, labels_spoken, no_key_class, no_key, no_key_mode, no_dialog,
    no_line_relation, no_composition, no_kind,
};

FOCUS_CHANGE_LINKS installed = default_links;

}  // namespace

const FOCUS_CHANGE_LINKS& focus_change_links() { return installed; }

void say_focus_item(UString* utterance, ReaderSituation* situation) {
  run_say_function(SAY_ITEM, utterance, situation);
}
void say_label_before(UString* utterance, ReaderSituation* situation) {
  run_say_function(SAY_BEFORE_LABEL, utterance, situation);
}
void say_label_after(UString* utterance, ReaderSituation* situation) {
  run_say_function(SAY_AFTER_LABEL, utterance, situation);
}

void set_focus_change_links(const FOCUS_CHANGE_LINKS* links) { install_links(installed, links, default_links); }

LINKS_TABLE focus_change_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(FOCUS_CHANGE_LINKS, same_control),
      LINK_ENTRY_OF(FOCUS_CHANGE_LINKS, announce_position),
      LINK_ENTRY_OF(FOCUS_CHANGE_LINKS, label_mode),
      LINK_ENTRY_OF(FOCUS_CHANGE_LINKS, key_echo_class),
      LINK_ENTRY_OF(FOCUS_CHANGE_LINKS, speak_key),
      LINK_ENTRY_OF(FOCUS_CHANGE_LINKS, parameter_key_mode),
      LINK_ENTRY_OF(FOCUS_CHANGE_LINKS, page_search_dialog),
      LINK_ENTRY_OF(FOCUS_CHANGE_LINKS, line_relation),
      LINK_ENTRY_OF(FOCUS_CHANGE_LINKS, composition_state),
      LINK_ENTRY_OF(FOCUS_CHANGE_LINKS, element_kind_prompt)};
  return links_table("FOCUS_CHANGE_LINKS", installed, default_links, entries);
}
