// The default links of the reader situation: nothing is done until the owners install theirs.
#include "focus_stage_links.h"

#include <string.h>

#include "area.h"
#include "focus.h"
#include "focus_info.h"
#include "link_records.h"
#include "output_atlas.h"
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
int map_changed() { return map_changed_mark != 0; }
void no_cursor_info(Focus*, FocusInfo*) {}
DWORD no_mode(const VirtualFocus*) { return 0; }

// The focus analysis, reading of areas, focus announcement, reading cursors (with the release of
// a kept control reader's model), control readers, navigation and continuous reading install
// theirs.
// FIXME: the magnifier (flush_magnifier_update) and the sticky keys (cancel_sticky_modes)
// install their links once they exist; until then neither does anything.
constexpr FOCUS_STAGE_LINKS default_links = {
    no_change,       carry_nothing,   choose_nothing,        no_document_focus,
    keep_reader,     no_button,       same_document_application, nothing,
    nothing,         no_flush,        speak_alike,
    locate_by_focus_areas, analyse_nothing, choose_nothing,  no_line,
    no_runs,         track_nothing,   all_attributes,        whole_segments,
    map_changed,     nothing,         no_cursor_info,        no_mode,
};

FOCUS_STAGE_LINKS installed = default_links;

}  // namespace

const FOCUS_STAGE_LINKS& focus_stage_links() { return installed; }

void set_focus_stage_links(const FOCUS_STAGE_LINKS* links) { install_links(installed, links, default_links); }
