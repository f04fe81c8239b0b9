// The reader core's focus links and their default.
#include "focus_links.h"

int focus_refresh_flag = 0;

namespace {

const MCHAR* no_text_focus() { return nullptr; }

constexpr READER_FOCUS_LINKS default_links = {no_text_focus};
const READER_FOCUS_LINKS* links = &default_links;

}  // namespace

void set_reader_focus_links(const READER_FOCUS_LINKS* new_links) {
  links = new_links != nullptr ? new_links : &default_links;
}

const MCHAR* character_at_reading_position() {
  focus_refresh_flag = 1;
  return links->refocus_and_read_character();
}
