// The reader words that options set, and the options' links with their defaults.
#include "option_links.h"
#include "links_tables.h"

int vf_lock_flag = 0;
int mode_change_flag = 0;
int vf_available_flag = 0;
int text_selection_flag = 0;

namespace {

CURRENT_FOCUS_VIEW* no_situation() { return nullptr; }
void no_selection_start(DWORD) {}
void nothing() {}
void no_focus_update(int) {}
int name_and_value() { return 0; }
DWORD no_class(DWORD) { return 0; }
DWORD no_prompt(DWORD) { return 0; }

// The reading cursors install the current situation's view, navigation the text selection,
// the refresh and the focus update, the key modes announce_value_only, the operations engine
// the action classes, the keyboard modes the command rows' prompts and the settings menu its
// refresh, the elements list the names of its element kinds.
constexpr OPTION_LINKS default_links = {no_situation,    no_selection_start, nothing,
                                        nothing,         no_focus_update,    name_and_value,
                                        no_class,        no_prompt,          no_prompt,
                                        nothing};
OPTION_LINKS installed = default_links;

}  // namespace

void set_option_links(const OPTION_LINKS* new_links) { installed = new_links != nullptr ? *new_links : default_links; }

const OPTION_LINKS& option_links() { return installed; }

LINKS_TABLE option_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(OPTION_LINKS, current_focus),
      LINK_ENTRY_OF(OPTION_LINKS, begin_text_selection),
      LINK_ENTRY_OF(OPTION_LINKS, end_text_selection),
      LINK_ENTRY_OF(OPTION_LINKS, refresh_current_situation),
      LINK_ENTRY_OF(OPTION_LINKS, update_focus_after_move),
      LINK_ENTRY_OF(OPTION_LINKS, announce_value_only),
      LINK_ENTRY_OF(OPTION_LINKS, operation_class),
      LINK_ENTRY_OF(OPTION_LINKS, command_prompt),
      LINK_ENTRY_OF(OPTION_LINKS, element_kind_prompt),
      LINK_ENTRY_OF(OPTION_LINKS, refresh_reader_menu)};
  return links_table("OPTION_LINKS", installed, default_links, entries);
}
