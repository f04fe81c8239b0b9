// The default links of the reader situation: nothing is done until the owners install theirs.
#include "focus_stage_links.h"
#include "links_tables.h"

#include <string.h>

#include "area.h"
#include "focus.h"
#include "focus_info.h"
#include "link_records.h"
#include "situation.h"

namespace {

int no_change(Situation*, Situation*) { return 0; }
void carry_nothing(ReaderSituation*, ReaderSituation*) {}
void choose_nothing(ReaderSituation*) {}
VirtualFocus* no_document_focus(ReaderSituation*, Area*, DWORD) { return nullptr; }
void keep_reader(Focus*) {}
int no_button() { return 0; }
int same_document_application(Area*) { return 1; }
void nothing() {}
void no_flush(int) {}
// Until the reading of areas exists two areas are taken to speak alike; their states decide.
int speak_alike(Area*, Area*) { return 1; }
// Until the focus analysis exists, the focus area is the focus's second area, else its area.
void locate_by_focus_areas(FocusInfo* info, Situation*) {
  Focus* focus = info->focus;
  if (focus == nullptr) return;
  info->focus_area = focus->object_area != nullptr ? focus->object_area : focus->area;
}
void analyse_nothing(FocusInfo*, FocusInfo*) {}
void no_line(FocusInfo*) {}
// Nothing makes text runs before the text runs exist.
void no_runs(TextRuns*) {}
void track_nothing(ReaderSituation*, Area*) {}
DWORD all_attributes() { return 0xFFFFFFFF; }
int whole_segments() { return 0; }
int no_map_replaced() { return 0; }
void no_cursor_info(Focus*, FocusInfo*) {}
void stay(ReaderSituation*) {}
DWORD no_mode(const VirtualFocus*) { return 0; }

// The focus analysis, reading of areas, focus announcement, reading cursors (with the release of
// a kept control reader's model), control readers, navigation and continuous reading install
// theirs.
// The magnifier installs flush_magnifier_update, the sticky keys cancel_sticky_modes.
constexpr FOCUS_STAGE_LINKS default_links = {
    no_change,       carry_nothing,   choose_nothing,        no_document_focus,
    keep_reader,     no_button,       stay,                  same_document_application, nothing,
    nothing,         no_flush,        speak_alike,
    locate_by_focus_areas, analyse_nothing, choose_nothing,  no_line,
    no_runs,         track_nothing,   all_attributes,        whole_segments,
    no_map_replaced, nothing,         no_cursor_info,        no_mode,
};

FOCUS_STAGE_LINKS installed = default_links;

}  // namespace

const FOCUS_STAGE_LINKS& focus_stage_links() { return installed; }

void set_focus_stage_links(const FOCUS_STAGE_LINKS* links) { install_links(installed, links, default_links); }

LINKS_TABLE focus_stage_links_table() {
  static constexpr LINK_ENTRY entries[] = {
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, control_readers_changed),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, carry_reading_cursors),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, choose_reading_cursor),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, make_document_focus),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, release_kept_reader),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, pointer_button_held),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, follow_focus_after_passed_key),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, document_read_application),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, restart_document_read),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, cancel_sticky_modes),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, flush_magnifier_update),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, areas_speak_alike),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, locate_focus_area),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, analyse_focus_info),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, selection_analysis),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, build_focus_line),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, delete_text_runs),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, track_application),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, attribute_filter_mask),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, output_map_line_switch),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, output_map_changed),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, refresh_window_title),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, reading_cursor_focus_info),
      LINK_ENTRY_OF(FOCUS_STAGE_LINKS, reading_cursor_mode)};
  return links_table("FOCUS_STAGE_LINKS", installed, default_links, entries);
}
