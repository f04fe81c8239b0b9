// The page reader's place in the reader: row 9 of the reader factory, and its find dialog as
// navigation and the focus announcement see it.
#include "focus_announcement.h"
#include "navigation.h"
#include "page_reader.h"
#include "reader_links.h"

void connect_page_reader_row() {
  READER_FACTORY_ENTRY row = {PageReader::create, PageReader::attach};
  set_reader_factory_entry(PAGE_READER_KIND, &row);
}

void fill_page_reader_links(NAVIGATION_LINKS* navigation) {
  navigation->page_search_dialog_open = page_search_dialog_open;
  navigation->forget_page_search_dialog = forget_page_search_dialog;
}

void fill_page_reader_links(FOCUS_CHANGE_LINKS* announcement) { announcement->page_search_dialog = page_search_dialog; }

void fill_page_reader_links(READER_DEVICE_LINKS* device) { device->take_page_event = take_page_event; }
