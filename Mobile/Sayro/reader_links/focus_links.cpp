// The reader core's focus links and their default.
#include "focus_links.h"
#include "links_tables.h"

int focus_refresh_flag = 0;

namespace {

const MCHAR* no_text_focus() { return nullptr; }

constexpr READER_FOCUS_LINKS default_links = {no_text_focus};
READER_FOCUS_LINKS installed = default_links;

}  // namespace

void set_reader_focus_links(const READER_FOCUS_LINKS* new_links) {
  installed = new_links != nullptr ? *new_links : default_links;
}

const READER_FOCUS_LINKS& reader_focus_links() { return installed; }

const MCHAR* character_at_reading_position() {
  focus_refresh_flag = 1;
  return installed.refocus_and_read_character();
}

LINKS_TABLE reader_focus_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(READER_FOCUS_LINKS, refocus_and_read_character)};
  return links_table("READER_FOCUS_LINKS", installed, default_links, entries);
}
