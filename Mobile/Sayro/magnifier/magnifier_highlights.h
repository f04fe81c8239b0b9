// The magnifier's highlight objects: what each of the nine takes from its style, when it may
// show, the region it covers and the appearance it asks the display back-end for. The
// back-end is the magnifying display driver, reached through the magnifier's escape on the
// display device context; without that context it makes no display object and draws nothing.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "highlight_shapes.h"

struct OutputSettings;

// One highlight's settings, as the eight of them lie in the application profile.
#pragma pack(push, 1)
struct HIGHLIGHT_STYLE {
  BYTE on;
  BYTE style;       // HIGHLIGHT_LOOK
  BYTE blank_line;  // show on lines without text
  BYTE unused;
  DWORD shape;
  DWORD width;
  DWORD foreground;  // 0x00BBGGRR
  DWORD background;
  DWORD tint;
  DWORD size;
  DWORD show;  // show mode
};
#pragma pack(pop)
static_assert(sizeof(HIGHLIGHT_STYLE) == 32);
static_assert(offsetof(HIGHLIGHT_STYLE, shape) == 4);
static_assert(offsetof(HIGHLIGHT_STYLE, show) == 28);

enum HIGHLIGHT_LOOK : BYTE { LOOK_INVERSE = 0, LOOK_TINT = 1, LOOK_BLEND = 2, LOOK_TINT_OUTLINED = 3 };

// The nine objects, the first eight in the order of their styles in the profile.
enum HIGHLIGHT_INDEX : int {
  HIGHLIGHT_POINTER,
  HIGHLIGHT_LINE,
  HIGHLIGHT_BEAM,
  HIGHLIGHT_FOCUS,
  HIGHLIGHT_CURSOR_CHARACTER,
  HIGHLIGHT_CURSOR_LINE,
  HIGHLIGHT_DOCUMENT_WORD,
  HIGHLIGHT_DOCUMENT_LINE,
  HIGHLIGHT_RESERVE,
  HIGHLIGHT_COUNT
};
constexpr int PROFILE_HIGHLIGHT_STYLES = 8;

// The style of a highlight in the profile (the reserve's stays all zero).
HIGHLIGHT_STYLE profile_highlight_style(const OutputSettings& profile, int index);

constexpr DWORD APPEARANCE_COLOURED = 0x2000;
constexpr DWORD APPEARANCE_INVERSE = 0x6000;

struct HIGHLIGHT_APPEARANCE {
  DWORD opacity;
  COLORREF colours[3];
  DWORD mode;
};
// The appearance a style asks for on the first and on the second (outline) display object.
HIGHLIGHT_APPEARANCE first_appearance(const HIGHLIGHT_STYLE& style);
HIGHLIGHT_APPEARANCE outline_appearance(const HIGHLIGHT_STYLE& style);

// The display back-end's object: the driver's handle of a highlight object; null for none.
typedef void* DISPLAY_OBJECT;
// The display device context the back-end sends its requests on (null: none, nothing is made).
void set_highlight_display(HDC display);

struct HighlightObject {
  DISPLAY_OBJECT display[2];  // the second only for the outline of style 3
  HIGHLIGHT_APPEARANCE appearance[2];
  HIGHLIGHT_STYLE style;
  bool may_show;  // as the last update decided
  bool regions_applied;
  bool visible;
  HRGN region;  // owned; null: none
};

// Display objects: made at the magnifier's start, released at its stop.
void make_display_objects(HighlightObject& object);
void release_display_objects(HighlightObject& object);
// Algorithm of each update: the style is copied; on and allowed to show, the appearance
// records are set (and applied to the display objects there are); otherwise the region goes
// and the object is hidden.
void take_highlight_style(HighlightObject& object, const HIGHLIGHT_STYLE& style, bool may_show);
// Hands the region (or empty ones) to the display objects as the visibility says.
void show_highlight(HighlightObject& object, bool visible);
// Replaces the object's region with `region` (taken over; null: none) less the exclusion.
void set_highlight_region(HighlightObject& object, HRGN region, HRGN exclusion);
// Frees the region and the display objects' hold on it.
void clear_highlight(HighlightObject& object);

// Show modes of the beam, line and focus highlights.
enum FOCUS_SHOW_MODE : DWORD { SHOW_ALWAYS = 0, SHOW_BY_KEY = 1, SHOW_WHILE_NOT_FOLLOWING_POINTER = 2 };
// Whether a beam, line or focus highlight with this show mode is visible.
bool focus_highlight_visible(DWORD show, bool key_shown, bool following_pointer);
// Whether show mode makes a region at all (modes 0 to 2).
bool focus_show_mode_makes_region(DWORD show);

// The pointer highlight's inputs.
struct POINTER_MOMENT {
  POINT at;
  bool moving;
  bool timer_running;
  bool key_shown;
  bool following_pointer;
};
// The pointer highlight's region (null: none) and visibility by its show mode.
HRGN pointer_highlight_region(const HIGHLIGHT_STYLE& style, const POINTER_MOMENT& moment,
                              USABLE_SCREEN screen, bool* visible);

// What the focus highlights of a situation are made from (the magnifier fills it from the
// reader situation, its focus information, reading cursor and continuous reading).
struct FOCUS_SCENE {
  bool highlights_on;  // the profile's hl_on
  DWORD reading_mode;
  DWORD focus_kind;
  bool has_text_runs;
  RECT character;  // the focus information's four rectangles
  RECT line;
  RECT object;
  RECT area;  // in reading mode 1: the reading cursor's area on the usable screen
  const RECT* character_at_index;  // the character at the focus index in the text runs
  const RECT* word_at_index;       // the box of its word
  bool has_reading_cursor;
  bool at_character;               // the reading cursor's at-character flag
  const RECT* document_word;       // the word being read in document reading (null: none)
  bool key_shown;
  bool following_pointer;
  // The magnified view is on. The view is placed around the highlights, so a text focus that
  // neither the beam nor the line marks (the beam's markers need polygon regions, which the
  // platform makes none of) gets the focus highlight on its caret, or else on its line.
  bool view_on;
  USABLE_SCREEN screen;
};
// Gives every object that is on (and may show) its new region (none when the scene makes none) less the
// exclusion region, and its visibility.
void apply_focus_highlights(HighlightObject* objects, const FOCUS_SCENE& scene, HRGN exclusion);
