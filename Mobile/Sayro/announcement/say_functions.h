// The say functions: the reader's named speaking steps, reached through the item-kind table
// (one slot per prompt field, no situation) and through the function table (action type 1 of
// the operations engine, with the current reader situation).
#pragma once

#include <windows.h>

#include "levels.h"

class MCharRun;
class ReaderSituation;
class TextRuns;
class UString;

typedef void (*SayFunction)(UString* out, ReaderSituation* situation);

constexpr int SAY_FUNCTION_COUNT = 48;
// Entry n - 1 serves function number n; number 32 is empty.
extern const SayFunction say_function_table[SAY_FUNCTION_COUNT];
// Runs function number n (1 to 48); any other number, and 32, calls nothing.
void run_say_function(int number, UString* out, ReaderSituation* situation);
// Fills the utterance's item-kind table with the say functions of the prompt fields.
void register_say_functions();

// Beep code set by the caps function for the beep field; link announcements suppressed while
// a link item is read.
extern WORD prompt_beep_code;
extern int link_announcement_suppressed;
// Set while the item is an element whose text changed in place (a first character typed into an
// empty field): its reader's kind is not said with it.
extern int element_kind_suppressed;
// The utterance in which the focus announcement says a control's own label after its item first,
// before the control's kind (a web page's button said by its caption): there the item keeps the
// kind its reader names in element_kind_after_label, for the announcement to say after the label.
extern UString* label_after_first_in;
extern DWORD element_kind_after_label;

// The deleted text the text_delete field speaks: the speaker fills it, speaks prompt 13 and
// clears the runs again.
struct DELETED_TEXT_RECORD {
  long first;
  levels record;
  long end;
  MCharRun* pending_run;
  TextRuns* runs;
};
extern DELETED_TEXT_RECORD deleted_text_record;

// Prompts spoken here.
enum SayPrompt : int {
  PROMPT_FONT_NOW = 14, PROMPT_POINTSIZE_NOW = 15, PROMPT_COLOUR_NOW = 16,
  PROMPT_BCOLOUR_NOW = 17, PROMPT_ROW_N = 28, PROMPT_ROW_S = 29, PROMPT_COLUMN_N = 30,
  PROMPT_COLUMN_S = 31, PROMPT_BEEPS_CAPS_STATUS = 51, PROMPT_MENU_NOSELECTION = 1064,
  PROMPT_NO_SHORTCUT = 1066, PROMPT_NO_STATUS_BAR = 1067, PROMPT_TEXT_BLANKLINE = 1072,
  PROMPT_TEXT_NOWORD = 1074, PROMPT_TEXT_EOLN = 1075, PROMPT_HILIGHT_NOW = 1079,
  PROMPT_MIXED_HILIGHT_NOW = 1080, PROMPT_UNHILIGHT_NOW = 1081, PROMPT_LINK_NOW = 1082,
  PROMPT_MIXED_LINK_NOW = 1083, PROMPT_UNLINK_NOW = 1084, PROMPT_NORMAL_NOW = 1085,
  PROMPT_NORMAL_MEANING_NOW = 1086, PROMPT_MIXED_STYLE_NOW = 1089,
  PROMPT_MIXED_MEANING_NOW = 1090, PROMPT_ITALICS_NOW = 1108, PROMPT_SPELL_NOW = 1111,
  PROMPT_GRAMMAR_NOW = 1112, PROMPT_MEANING_NOW = 1135, PROMPT_MIXED_FONT_NOW = 1142,
  PROMPT_MIXED_POINTSIZE_NOW = 1143, PROMPT_MIXED_COLOUR_NOW = 1144,
  PROMPT_MIXED_BCOLOUR_NOW = 1145, PROMPT_SELECTED_TO = 1164, PROMPT_NO_ADDITIONAL_INFO = 1166,
  PROMPT_CAPS_STATUS = 1392, PROMPT_NO_FOCUS_DETECTED = 3871, PROMPT_DAY_OF_WEEK = 4226,
  PROMPT_FOCI_TYPES = 4345, PROMPT_FOCI_PIXELS_DESC = 10, PROMPT_FOCI_PERCENT_DESC = 11,
  PROMPT_FOCI_CHAR_DESC = 12, PROMPT_NOT_IMPLEMENTED = 5134, PROMPT_NO_TABLE = 5135,
};

// Table labels of a cell (also used by the focus announcement).
void say_x_label(UString* out, ReaderSituation* situation);
void say_y_label(UString* out, ReaderSituation* situation);
// Appends the focus's shortcut; 1 when one was appended.
int say_shortcut(UString* out, ReaderSituation* situation);
// Locale text tidied for speech: digit runs set apart by spaces, leading zeros dropped except
// after a colon. A new heap string (null when memory is out).
WCHAR* tidy_locale_text(const WCHAR* text);
