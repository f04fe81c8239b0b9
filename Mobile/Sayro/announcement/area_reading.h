// Reading of areas: the routines that walk an area of the situation's tree and put its text
// into an utterance: a text area in a style chosen from its surroundings, the segments of a
// line, the chain of text that labels an area, and the members of an object in its reading
// order with their labels and vertical groups.
#pragma once

#include <windows.h>

class Area;
class MSTRING;
class ReaderSituation;
class UString;
struct levels;
struct location;

// Separator items of the walks (item kind 1).
constexpr DWORD SEPARATOR_LINE_BREAK = 0x10003;
constexpr DWORD SEPARATOR_SPACE = 0x10004;
constexpr DWORD SEPARATOR_GROUP_END = 0x10007;
// The mark of a vertical group spoken during the outermost member walk.
constexpr DWORD AREA_FLAG_GROUP_SPOKEN = 0x20000000;
// An area that says nothing.
constexpr DWORD AREA_FLAG_SILENT = 0x200;
// Nesting limit of the label chains and of the member walks.
constexpr int READING_DEPTH_LIMIT = 16;

// The style a text area is read in when its record leaves it open (0 when no ancestor decides).
DWORD style_from_ancestors(const Area* area);
// 1 when the current application reads by columns.
int columns_reading_on();

int speak_text_area(Area* area, UString* out, const location* where, const levels* record);
// The window whose title the announcement under way said (null: none), so that a text drawn
// in it that repeats the title is not said as a label.
void note_window_title_said(const Area* window);
// A window's text line by line, the line that repeats its title left out.
void say_window_text(Area* window, UString* out);
// The same without the captions of its buttons: a dialog's own text, said before its focused
// button.
void say_dialog_text(Area* window, UString* out);
// The window draws a text that repeats its title inside `where` (null: anywhere in it).
bool window_title_drawn_in(Area* window, location* where);
// The first line of text in the area.
void say_first_line(Area* area, UString* out);
// A row that an application highlights and draws itself on its window (a time, a subject, a
// dot, each its own drawing call) leaves the window as the focus area, with the row as the
// focus location: says the row's texts. False, saying nothing, for an area that is no window
// or a location that is empty or the whole window.
bool say_row_drawn_on_window(Area* window, location* row, UString* out);
int speak_line_segments(Area* first, UString* out, int order, const location* where,
                        const levels* record);
int speak_label_chain(Area* first, UString* out, const location* where, const levels* record);
int speak_area_link(Area* area, ReaderSituation* situation, UString* out, int slot,
                    const location* where, int text_only);
int speak_area_contents(Area* area, ReaderSituation* situation, UString* out, int sort_index,
                        const location* where, const levels* record, DWORD flags);
// The whole text a list box keeps for its row (the row's second text, which detection takes
// from the box), where the box's drawing may cut it at its width; null for any other area and
// for a row the box keeps no text for (an owner-drawn box).
const MSTRING* list_row_text(const Area* area);
// The members that `speak_area_contents` reads of the area are text without label links: the
// reading adds characters and separators and looks at nothing it added, so whether it says
// anything can be learnt from a dry run of an utterance.
bool members_only_text(Area* area, int sort_index);
// The row's whole text in place of what is drawn of it, in the voice and style of its drawn
// text; non-zero when something was said. Says nothing for an area that is no such row.
int say_list_row(Area* row, UString* out, const levels* record);
// The area's contents as `speak_area_contents` reads them, except that a list box's row that
// would say anything there says its whole text instead.
int speak_row_or_contents(Area* area, ReaderSituation* situation, UString* out, int sort_index,
                          const location* where, const levels* record);
int speak_area_members(Area* parent, ReaderSituation* situation, Area* first, Area* group_limit,
                       UString* out, int order, int sort_index, const location* where,
                       const levels* record, DWORD flag);
int speak_object_area(Area* area, ReaderSituation* situation, UString* out, int order,
                      int sort_index, const location* where, const levels* record);

// The area's label link in slot 0 (after) or 1 (own label), and its kind.
Area* label_link_of(const Area* area, int slot);
DWORD label_link_kind(const Area* area, int slot);
// A control linked to itself through its second link holds its label as its text, not a value.
bool holds_its_label_as_text(const Area* control);

// The speaking of an area by its verbosity entry (flags, position 0 before, 1 after, 255 any).
void speak_area_by_verbosity(ReaderSituation* situation, UString* out, Area* area, DWORD flags,
                             DWORD position);
