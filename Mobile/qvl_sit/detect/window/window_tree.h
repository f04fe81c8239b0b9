// The window detector's tree: every visible window of the screen read into a window record
// under a desktop record, with the parts the windows draw themselves.
#pragma once

#include <windows.h>

class Situation;
class WININFO;

// Reading one window failed or was dropped: the record's result.
enum WINDOW_RESULT : DWORD {
  WINDOW_KEPT = 0,
  WINDOW_NOT_SHOWN = 1,
  WINDOW_CALL_FAILED = 2,
  WINDOW_TREE_FAILED = 3,
};

// Before each detection: clears the metrics cache and builds the tree with two retries.
void window_pre_step(Situation* situation, Situation* previous);
// Builds the situation's window tree; on failure marks the situation failed. 0 on success.
int build_window_tree(Situation* situation, int retries, Situation* previous);
// Reads `window` into a new record under `parent` (null window: the desktop record);
// `previous` is the previous situation's record of the same window, or null.
WININFO* read_window_record(Situation* situation, HWND window, WININFO* parent,
                            WININFO* previous);

// 1 when the application list may be refreshed at `now` (counted): at most three refreshes
// within 10000 ms of the first of them.
int refresh_allowed(DWORD now);

// The caret of the foreground thread, 1 pixel wide in screen coordinates; null and an empty
// rectangle when not known.
HWND read_caret(RECT* caret);
// Tests make the lookup of the caret's call by name fail (1) or succeed again (0).
void set_caret_lookup_missing(int missing);

// System metrics kept per build for indexes 0-255.
int cached_system_metric(int index);
void clear_metrics_cache();
// How many metrics the cache asked the platform for since the last clearing.
DWORD metrics_asked();

// The non-client parts of a window measured from its rectangles (empty: no such part).
struct NONCLIENT_PARTS {
  RECT title, menu, vertical, horizontal, grip;
};
void measure_nonclient_parts(const WININFO* record, const RECT& client, NONCLIENT_PARTS* parts);

// Flags the record when it is the hook's foreground, focus or second foreground window, and
// notes it in the situation.
void note_hook_windows(WININFO* record, Situation* situation);

// Copies of records: the window fields alone; a record for the shape detector under `parent`
// (source record noted).
void copy_window_fields(WININFO* to, const WININFO* from);
WININFO* copy_window_record(WININFO* parent, const WININFO* source);
// 1 when the window is unchanged since the previous situation's record of it (and nothing was
// drawn in it): the record may take it over.
int can_keep_previous(const WININFO* record, const WININFO* previous, const Situation* situation);
// Takes over the previous record's fields and copies of the records under it; the previous
// situation keeps its own tree whole.
void keep_previous(WININFO* record, const WININFO* previous, Situation* situation);
// Every separate window of the tree gets a copy under `under`, located at its visible part.
void make_shape_windows(WININFO* tree, WININFO* under);

// The dialog base units (width, height) of a record, computed once when 0.
void record_dialog_units(WININFO* record, long units[2]);
struct DETECTION_STAGES;
struct DIALOG_DATA;
// Client origin and dialog units of a record.
void record_dialog_data(WININFO* record, DIALOG_DATA* data);
// Installs the window step and the level passes' window step, and the areas' access to the
// records' dialog data.
void fill_window_stages(DETECTION_STAGES* stages);

// The display rectangle: the virtual screen of the first build.
const RECT& display_rectangle();
