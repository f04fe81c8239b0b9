// The say functions' links to the focus announcement, and their silent defaults.
#include "announcement_links.h"
#include "links_tables.h"

namespace {

void no_text(UString*, ReaderSituation*) {}
int no_area(UString*, ReaderSituation*, int) { return 0; }
void no_entry(ReaderSituation*, UString*, int, int) {}
DWORD labels_spoken(ReaderSituation*) { return 0; }

constexpr FOCUS_ANNOUNCEMENT_LINKS default_links = {no_text, no_area, no_entry, no_entry,
                                                    labels_spoken};
FOCUS_ANNOUNCEMENT_LINKS installed = default_links;

template <class F>
F chosen(F given, F fallback) {
  return given != nullptr ? given : fallback;
}

}  // namespace

void set_focus_announcement_links(const FOCUS_ANNOUNCEMENT_LINKS* links) {
  if (links == nullptr) {
    installed = default_links;
    return;
  }
  installed.speak_focus_text = chosen(links->speak_focus_text, default_links.speak_focus_text);
  installed.speak_focus_area = chosen(links->speak_focus_area, default_links.speak_focus_area);
  installed.speak_chain_area = chosen(links->speak_chain_area, default_links.speak_chain_area);
  installed.speak_chain_label = chosen(links->speak_chain_label, default_links.speak_chain_label);
  installed.label_mode = chosen(links->label_mode, default_links.label_mode);
}

const FOCUS_ANNOUNCEMENT_LINKS& focus_announcement_links() { return installed; }

LINKS_TABLE focus_announcement_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(FOCUS_ANNOUNCEMENT_LINKS, speak_focus_text),
      LINK_ENTRY_OF(FOCUS_ANNOUNCEMENT_LINKS, speak_focus_area),
      LINK_ENTRY_OF(FOCUS_ANNOUNCEMENT_LINKS, speak_chain_area),
      LINK_ENTRY_OF(FOCUS_ANNOUNCEMENT_LINKS, speak_chain_label),
      LINK_ENTRY_OF(FOCUS_ANNOUNCEMENT_LINKS, label_mode)};
  return links_table("FOCUS_ANNOUNCEMENT_LINKS", installed, default_links, entries);
}
