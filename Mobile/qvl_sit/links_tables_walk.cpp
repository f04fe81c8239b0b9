// The walk over the library's links tables: names every entry that still holds a stand-in
// once the reader started the library.
#include <iterator>

#include "detection_stages.h"
#include "detection_thread.h"
#include "key_layouts.h"
#include "links_tables.h"

// "TABLE.entry" lines into `text` (cut to `room` characters); the length of the whole list.
extern "C" int qvl_sit_stand_in_links(char* text, int room) {
  const LINKS_TABLE tables[] = {detection_stages_table(), detection_thread_links_table(),
                                key_layout_links_table()};
  return list_stand_in_entries(tables, std::size(tables), text, room);
}
