// The reader core's links for the description of areas, their "nothing" default, and the
// prompt variables.
#include "description_links.h"
#include "links_tables.h"

#include "prompt_variables.h"

DWORD prompt_number_a = 0;
DWORD prompt_number_b = 0;
PROMPT_STRING prompt_string_a = {nullptr, nullptr};

namespace {

// The defaults, until the reading of areas installs the reader's situation, focus record,
// shortcut and labels (the control handler stays empty until the control readers exist, see
// area_reading_links.cpp): no focus, no handler, no shortcut and no labels.
FocusInfo* no_focus(const ReaderSituation*) { return nullptr; }
const ReaderSituation* no_situation(const ReaderSituation*) { return nullptr; }
DWORD mode_0(const ReaderSituation*) { return 0; }
const levels* own_attributes(const FocusInfo*) { return nullptr; }
Area* no_area(const FocusInfo*) { return nullptr; }
int no_claim(const FocusInfo*, DWORD, const Area*) { return 0; }
int says_nothing(const FocusInfo*, DWORD, const Area*, UString*) { return 0; }
int no_shortcut(const ReaderSituation*, UString*) { return 0; }
void no_label(const ReaderSituation*, UString*) {}

constexpr DESCRIPTION_LINKS default_links = {
    no_focus, no_situation, mode_0,      no_area,  own_attributes,
    no_claim, says_nothing, no_shortcut, no_label, no_label};
DESCRIPTION_LINKS installed = default_links;

}  // namespace

void set_description_links(const DESCRIPTION_LINKS* new_links) {
  installed = new_links != nullptr ? *new_links : default_links;
}

const DESCRIPTION_LINKS& description_links() { return installed; }

LINKS_TABLE description_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(DESCRIPTION_LINKS, focus_of),
      LINK_ENTRY_OF(DESCRIPTION_LINKS, previous_of),
      LINK_ENTRY_OF(DESCRIPTION_LINKS, mode_of),
      LINK_ENTRY_OF(DESCRIPTION_LINKS, focus_area),
      LINK_ENTRY_OF(DESCRIPTION_LINKS, text_attributes),
      LINK_ENTRY_OF(DESCRIPTION_LINKS, handler_claim),
      LINK_ENTRY_OF(DESCRIPTION_LINKS, handler_say),
      LINK_ENTRY_OF(DESCRIPTION_LINKS, say_shortcut),
      LINK_ENTRY_OF(DESCRIPTION_LINKS, say_x_label),
      LINK_ENTRY_OF(DESCRIPTION_LINKS, say_y_label)};
  return links_table("DESCRIPTION_LINKS", installed, default_links, entries);
}
