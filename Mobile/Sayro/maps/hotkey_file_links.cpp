// The hot-key links of the settings code, with their do-nothing defaults.
#include "hotkey_file_links.h"
#include "links_tables.h"

namespace {

void no_load(int) {}
void no_refresh() {}
int not_in_use(const WCHAR*) { return 0; }

constexpr HOTKEY_FILE_LINKS defaults = {no_load, no_refresh, not_in_use};
HOTKEY_FILE_LINKS links = defaults;

}  // namespace

void set_hotkey_file_links(const HOTKEY_FILE_LINKS* new_links) {
  links = defaults;
  if (new_links == nullptr) return;
  if (new_links->load_current_hotkeys != nullptr)
    links.load_current_hotkeys = new_links->load_current_hotkeys;
  if (new_links->refresh_hotkey_tables != nullptr)
    links.refresh_hotkey_tables = new_links->refresh_hotkey_tables;
  if (new_links->is_hotkey_file_in_use != nullptr)
    links.is_hotkey_file_in_use = new_links->is_hotkey_file_in_use;
}

const HOTKEY_FILE_LINKS& hotkey_file_links() { return links; }

void reload_hotkeys() {
  links.load_current_hotkeys(0);
  links.refresh_hotkey_tables();
}

LINKS_TABLE hotkey_file_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(HOTKEY_FILE_LINKS, load_current_hotkeys),
      LINK_ENTRY_OF(HOTKEY_FILE_LINKS, refresh_hotkey_tables),
      LINK_ENTRY_OF(HOTKEY_FILE_LINKS, is_hotkey_file_in_use)};
  return links_table("HOTKEY_FILE_LINKS", links, defaults, entries);
}
