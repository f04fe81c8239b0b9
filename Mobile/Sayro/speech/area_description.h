// Describing an area: its states and type name as its verbosity entry asks, appended to an
// utterance in three groups around the area's text. A dry run (no utterance) only tells
// whether a spoken state would name the area's type. Reader thread only.
#pragma once

#include <windows.h>

#include "verbosity.h"

class Area;
class UString;
class FocusInfo;
class ReaderSituation;

// Flags of a description.
constexpr DWORD DESCRIBE_COSTLY_FACTS = 0x1;    // help, shortcut, texts, labels, cell position
constexpr DWORD DESCRIBE_REMEMBER_FLAGS = 0x2;  // use and update the remembered state flags
constexpr DWORD DESCRIBE_NO_LABELS = 0x10;      // with bit 0: no column and row labels

constexpr DWORD ANY_GROUP = 255;
constexpr DWORD ANY_POSITION = 255;
constexpr DWORD EVERY_STATE = 65535;
constexpr DWORD EVERY_STATE_UNORDERED_LAST = 65534;  // states of order 0 count as group 3

// Derived state codes.
enum DerivedState : DWORD {
  STATE_FRAME_INFO = 239, STATE_FORMULA_TEXT, STATE_PROGRESS_POSITION, STATE_URL,
  STATE_TABLE_SIZE, STATE_ERROR_TEXT, STATE_DESCRIPTION, STATE_COMMENT_TEXT, STATE_TYPE_HELP,
  STATE_SHORTCUT, STATE_NUMBER, STATE_COLUMN_LABEL, STATE_ROW_LABEL, STATE_COLOUR,
  STATE_SCROLL_POSITION, STATE_TRACKBAR_POSITION,
  STATE_CELL_POSITION = 4096, STATE_TABLE_CAPTION = 4097,
};

// The prompts a description speaks.
enum DescriptionPrompt : int {
  PROMPT_PERCENT = 9,
  PROMPT_TABLE_SIZE = 20,
  PROMPT_CELL_POSITION = 21,
  PROMPT_N_ITEM = 22,
  PROMPT_N_ITEMS = 23,
  PROMPT_ITEM_NUMBER = 24,
  PROMPT_ITEM_STRING = 25,
  PROMPT_N_LEVEL = 26,
  PROMPT_N_OF_N = 27,
  PROMPT_TRACKBAR_ZERO_RANGE = 1065,
  PROMPT_STATE_UNKNOWN = 1406,
  PROMPT_BEFORE_SHORTCUT = 1425,
  PROMPT_AFTER_SHORTCUT = 1426,
  PROMPT_VERB_TYPE_HELP = 3609,
  PROMPT_VERB_TYPE_HELP_VF = 3674,
  PROMPT_VERB_HELP = 3739,
  PROMPT_AREA_SPEAK = 3768,
};

// The remembered state flags: one byte per slot 1..43 (slot n in byte n - 1).
constexpr int STATE_FLAG_BYTES = 44;
extern BYTE remembered_state_flags[STATE_FLAG_BYTES];
// The slot of a state code: 1..30 for the state bits, 32..42 for 254..244, 43 for every other
// code; 0 (no slot) for code 0.
int state_flag_slot(DWORD code);
void reset_state_flags();

// Appends what the entry says of the area's states; 1 when a spoken item names the area's
// type. A null utterance is a dry run: nothing appended, the remembered flags kept.
int describe_area_by_verbosity(const ReaderSituation* situation, UString* utterance,
                               const AreaVerbosity* entry, const Area* area, DWORD flags,
                               const Area* previous, const Area* reference, DWORD group,
                               DWORD position, DWORD state_filter);
// Groups 1, 2 (at the entry's position) and 3 of every state, then flushes the utterance.
void describe_area_complete(const ReaderSituation* situation, UString* utterance,
                            const AreaVerbosity* entry, const Area* area, const Area* previous,
                            const Area* reference, DWORD flags);
// The area's type name as the entry's control says; then flushes the utterance.
void say_area_type_name(UString* utterance, const AreaVerbosity* entry, const Area* area,
                        DWORD position);
// The value of a state that the reader computes (description, table size, cell position,
// link text), or the focus's control handler's; 1 when something was said.
int say_area_state_value(const FocusInfo* focus, DWORD state, const Area* area,
                         UString* utterance);

// The help test of two areas (true: the type help may be spoken again).
bool area_text_differs(const Area* area, const Area* other);

// The place of a cell in a table: its row and column (1-based; 0 when the cell is not a
// cell of the table) and the number of cells of the first row.
struct TABLE_POSITION {
  DWORD row;
  DWORD column;
  DWORD columns;
};
TABLE_POSITION count_table_position(const Area* table, const Area* cell);
