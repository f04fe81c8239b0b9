// The default links of the reader situation: nothing is done until the owners install theirs.
#include "focus_stage_links.h"

#include "area.h"
#include "focus.h"
#include "focus_info.h"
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

// FIXME: The reading cursors, control readers, focus analysis, reading of areas, application
// tracking, magnifier and sticky keys install their own links.
constexpr FOCUS_STAGE_LINKS default_links = {
    no_change,       carry_nothing,   choose_nothing,        no_document_focus,
    keep_reader,     no_button,       same_document_application, nothing,
    nothing,         no_flush,        speak_alike,
    locate_by_focus_areas, analyse_nothing, choose_nothing,  no_line,
    no_runs,         track_nothing,   all_attributes,        whole_segments,
    map_changed,     nothing,
};

FOCUS_STAGE_LINKS installed = default_links;

template <class Member>
void take(Member& to, Member from, Member fallback) {
  to = from != nullptr ? from : fallback;
}

}  // namespace

const FOCUS_STAGE_LINKS& focus_stage_links() { return installed; }

void set_focus_stage_links(const FOCUS_STAGE_LINKS* links) {
  if (links == nullptr) {
    installed = default_links;
    return;
  }
  const FOCUS_STAGE_LINKS& d = default_links;
  take(installed.control_readers_changed, links->control_readers_changed, d.control_readers_changed);
  take(installed.carry_reading_cursors, links->carry_reading_cursors, d.carry_reading_cursors);
  take(installed.choose_reading_cursor, links->choose_reading_cursor, d.choose_reading_cursor);
  take(installed.make_document_focus, links->make_document_focus, d.make_document_focus);
  take(installed.release_kept_reader, links->release_kept_reader, d.release_kept_reader);
  take(installed.pointer_button_held, links->pointer_button_held, d.pointer_button_held);
  take(installed.document_read_application, links->document_read_application,
       d.document_read_application);
  take(installed.restart_document_read, links->restart_document_read, d.restart_document_read);
  take(installed.cancel_sticky_modes, links->cancel_sticky_modes, d.cancel_sticky_modes);
  take(installed.flush_magnifier_update, links->flush_magnifier_update, d.flush_magnifier_update);
  take(installed.areas_speak_alike, links->areas_speak_alike, d.areas_speak_alike);
  take(installed.locate_focus_area, links->locate_focus_area, d.locate_focus_area);
  take(installed.analyse_focus_info, links->analyse_focus_info, d.analyse_focus_info);
  take(installed.selection_analysis, links->selection_analysis, d.selection_analysis);
  take(installed.build_focus_line, links->build_focus_line, d.build_focus_line);
  take(installed.delete_text_runs, links->delete_text_runs, d.delete_text_runs);
  take(installed.track_application, links->track_application, d.track_application);
  take(installed.attribute_filter_mask, links->attribute_filter_mask, d.attribute_filter_mask);
  take(installed.output_map_line_switch, links->output_map_line_switch,
       d.output_map_line_switch);
  take(installed.output_map_changed, links->output_map_changed, d.output_map_changed);
  take(installed.refresh_window_title, links->refresh_window_title, d.refresh_window_title);
}
