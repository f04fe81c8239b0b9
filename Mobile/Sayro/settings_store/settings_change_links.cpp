// The settings-change links and their defaults.
#include "settings_change_links.h"
#include "links_tables.h"

namespace {

void nothing() {}
void nothing_with_flag(int) {}

constexpr SETTINGS_CHANGE_LINKS default_links = {nothing, nothing, nothing_with_flag};
SETTINGS_CHANGE_LINKS installed = default_links;

}  // namespace

void set_settings_change_links(const SETTINGS_CHANGE_LINKS* new_links) {
  installed = new_links != nullptr ? *new_links : default_links;
}

const SETTINGS_CHANGE_LINKS& settings_change_links() { return installed; }

void mark_settings_changed() { installed.mark_settings_changed(); }
void mark_current_map_changed() { installed.mark_current_map_changed(); }
void apply_settings_and_refresh_menu(int flag) { installed.apply_settings_and_refresh_menu(flag); }

LINKS_TABLE settings_change_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(SETTINGS_CHANGE_LINKS, mark_settings_changed),
      LINK_ENTRY_OF(SETTINGS_CHANGE_LINKS, mark_current_map_changed),
      LINK_ENTRY_OF(SETTINGS_CHANGE_LINKS, apply_settings_and_refresh_menu)};
  return links_table("SETTINGS_CHANGE_LINKS", installed, default_links, entries);
}
