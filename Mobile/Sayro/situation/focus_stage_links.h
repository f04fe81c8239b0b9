// What the reader situation and its focus stages call of the reader's later parts: the
// reading cursors, the control readers, the focus analysis, the reading of areas, the
// application tracking, the magnifier and the sticky keys (the operations engine and the
// reader mode bits are reached through the reader window's command links). Their owners
// install them; until then every link does nothing (or answers 0).
#pragma once

#include <windows.h>

class Area;
class Focus;
class FocusInfo;
class ReaderSituation;
class Situation;
class TextRuns;
class VirtualFocus;

struct FOCUS_STAGE_LINKS {
  // Control readers: 1 when they report a change over the new tree against the last one.
  int (*control_readers_changed)(Situation* now, Situation* last_installed);
  // Reading cursors: carries cursors and area marks over to the new situation.
  void (*carry_reading_cursors)(ReaderSituation* to, ReaderSituation* from);
  // Reading cursors: chooses the current reading cursor in stage 0.
  void (*choose_reading_cursor)(ReaderSituation* situation);
  // Document cursor: a new one over the window area with the flags (null: none made).
  VirtualFocus* (*make_document_focus)(ReaderSituation* situation, Area* window_area,
                                       DWORD flags);
  // Control readers: releases the own area, object list and text of a kept reader-made focus.
  void (*release_kept_reader)(Focus* reader);
  // Navigation: 1 while a pointer button is held.
  int (*pointer_button_held)();
  // Navigation: a key that a sticky mode passed to the application moved its focus; a reading
  // cursor taken goes to that focus, so that the row reached is said.
  void (*follow_focus_after_passed_key)(ReaderSituation* situation);
  // Continuous reading: 1 when the window's application is the one document reading started
  // in; sets the document-read restart flag.
  int (*document_read_application)(Area* window_area);
  void (*restart_document_read)();
  // Sticky keys: cancels the sticky modes.
  void (*cancel_sticky_modes)();
  // Magnifier: flushes a pending update.
  void (*flush_magnifier_update)(int flag);
  // Reading of areas: 1 when the two areas speak the same text with the text levels.
  int (*areas_speak_alike)(Area* first, Area* second);
  // Focus analysis: stage 1's location of the focus area, stage 2's analysis and selection,
  // the focus line, and the release of text runs.
  void (*locate_focus_area)(FocusInfo* info, Situation* situation);
  void (*analyse_focus_info)(FocusInfo* current, FocusInfo* second);
  void (*selection_analysis)(ReaderSituation* situation);
  void (*build_focus_line)(FocusInfo* info);
  void (*delete_text_runs)(TextRuns* runs);
  // Focus announcement: the application tracking and the attribute-announcement mask.
  void (*track_application)(ReaderSituation* situation, Area* top_window_area);
  DWORD (*attribute_filter_mask)();
  // Output maps: 1 when the current record asks for whole lines; 1 when the settings report
  // that the application's output map was replaced (the next record selection takes the
  // report).
  int (*output_map_line_switch)();
  int (*output_map_changed)();
  // Reader windows: refreshes the reader window title.
  void (*refresh_window_title)();
  // Reading cursors: a reading cursor fills the focus info itself (other foci: nothing).
  void (*reading_cursor_focus_info)(Focus* focus, FocusInfo* info);
  // Reading cursors: the mode bits of a cursor (claims a focus, remembers the reading mode).
  DWORD (*reading_cursor_mode)(const VirtualFocus* cursor);
};

const FOCUS_STAGE_LINKS& focus_stage_links();
// Installs links (null restores the defaults); a null member keeps its default.
void set_focus_stage_links(const FOCUS_STAGE_LINKS* links);

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE focus_stage_links_table();
