// What is said when the focus changes: the new reader situation is compared with the previous
// one, the areas left and entered along the chain are named, the focus area is described by its
// verbosity entry and the focus item is read. The current application is tracked here too, and
// the attribute-announcement mask in force is answered. Reader thread only.
#pragma once

#include <windows.h>

class Area;
class Focus;
class ReaderSituation;
class UString;
struct levels;

// Returns 1 when the utterance's speech level rose (something was said), else 0. With
// `announce_mode` the focus-mode prompt comes first.
int speak_focus_change(ReaderSituation* situation, UString* utterance, int announce_mode);
// Keys the reader gives a program itself (the phone's tab action where no tab pages are
// found): said at once through the key echo, since they may change nothing on screen and the
// detection would bring them only after its settle wait; the situation they lead to then leaves
// them out of its echo, while what they change on screen is said as ever.
void say_keys_given(DWORD key_word);
// Typed, deleted and composed text and caret moves within the same text field; clears *spoken
// while a composition is under way.
void speak_edit_change(ReaderSituation* situation, UString* utterance, int* spoken,
                       int stop_after_composition);
// One chain entry before the focus (entered) and after it (its labels and closing items).
void speak_chain_area(ReaderSituation* situation, UString* utterance, DWORD index,
                      DWORD label_mode);
void speak_chain_label(ReaderSituation* situation, UString* utterance, DWORD index,
                       DWORD label_mode);
// The focus area through its second link (nothing without a situation).
void speak_focus_area(UString* utterance, ReaderSituation* situation, int text_only);
// The text at the focus by focus kind, then a flush.
void speak_focus_text(UString* utterance, ReaderSituation* situation);
// Makes the application of the focus's window current, with its fallbacks.
void track_current_application(ReaderSituation* situation, Area* focus_area);
// The attribute-announcement mask of the current output record for the situation's mode.
DWORD attribute_filter_mask(const ReaderSituation* situation);
// Frees the situation's typed word buffer.
void drop_typed_word(ReaderSituation* situation);

// Focus status bits.
constexpr DWORD FOCUS_STATUS_NO_FOCUS = 0x80;
constexpr DWORD FOCUS_STATUS_OWN_SAMENESS = 0x100;
constexpr DWORD FOCUS_STATUS_LINE_RELATION = 0x400;
constexpr DWORD FOCUS_STATUS_COMPOSITION = 0x800;

// Label modes of a focus.
enum LABEL_MODE : DWORD { LABELS_SPOKEN = 0, LABEL_TEXT_ONLY = 1, NO_CHAIN_TEXTS = 2 };

// The prompts the announcement speaks (besides those of the say functions).
enum AnnouncementPrompt : int {
  PROMPT_TEXT_DELETE = 13,
  PROMPT_NEW_LINE = 1068,
  PROMPT_IME_CANCEL = 1069,
  PROMPT_IME_CANCEL_NEXT_WORD = 1070,
  PROMPT_TEXT_BOUNDARY = 1076,
  PROMPT_TEXT_SOLN = 1077,
  PROMPT_NOT_SELECTED_NOW = 1160,
  PROMPT_SELECTED_NOW = 1161,
  PROMPT_NO_SELECTION = 1165,
  PROMPT_AREA_LEFT = 1805,
};

// What the announcement reaches of the reader's other parts: the control readers, the key echo, the parameter-adjust key mode
// and the page-search dialog. Until their owners install them every link says nothing (or
// answers 0).
struct FOCUS_CHANGE_LINKS {
  // Control readers: sameness against the previous focus and its area; the position.
  int (*same_control)(Focus* focus, Focus* previous, Area* previous_area);
  DWORD (*announce_position)(Focus* focus, UString* utterance, const levels* record);
  // The focus's label mode (LABEL_MODE).
  DWORD (*label_mode)(Focus* focus);
  // Key echo: the class of a key word, and speaking the key under an echo mask.
  DWORD (*key_echo_class)(DWORD key_word);
  void (*speak_key)(UString* utterance, DWORD key_word, DWORD echo_mask);
  // The parameter-adjust key mode selected (0 none).
  DWORD (*parameter_key_mode)();
  // The reader's page-search dialog window (null when closed).
  HWND (*page_search_dialog)();
  // Control readers: where the caret's line lies against the previous focus's
  // (LINE_RELATION; 0 says nothing).
  DWORD (*line_relation)(Focus* focus, Focus* previous);
  // Control readers: the composition of the focus against the previous focus, into the words
  // (COMPOSITION_WORD) and the text (a qvl_new copy that the caller owns from then on); 0 when
  // there is none, and then nothing is written.
  int (*composition_state)(Focus* focus, Focus* previous, DWORD* words, WCHAR** text);
  // Control readers: the prompt of the kind of the element the focus's reader models, said after
  // the element's text where the reader names its elements' kinds itself (0 names none). Read
  // again without the scheme's description of its areas, the element has its kind named even
  // where the scheme would name it.
  DWORD (*element_kind_prompt)(Focus* focus, bool without_description);
};

// Line relations a control reader reports.
enum LINE_RELATION : DWORD { LINE_RELATION_OTHER_LINE = 2, LINE_RELATION_SAME_LINE = 3 };

// The words of a situation's composition state.
enum COMPOSITION_WORD : int {
  COMPOSITION_CHANGES,  // bit 0 the text changed, bit 1 the caret moved
  COMPOSITION_BEFORE,   // characters before the composition caret
  COMPOSITION_AFTER,    // characters after it
  COMPOSITION_MODE,     // the input mode
  COMPOSITION_FLAG,     // set: no committed text is read before the composition
  COMPOSITION_DELTA,    // the caret less the start of the changed part
  COMPOSITION_WORDS
};

const FOCUS_CHANGE_LINKS& focus_change_links();
// Installs links (null restores the defaults); a null member keeps its default.
void set_focus_change_links(const FOCUS_CHANGE_LINKS* links);
// The say functions of the focus item and of the labels before and after it.
void say_focus_item(UString* utterance, ReaderSituation* situation);
void say_label_before(UString* utterance, ReaderSituation* situation);
void say_label_after(UString* utterance, ReaderSituation* situation);

// track_current_application and attribute_filter_mask in the focus stages, and the
// announcement's routines for the say functions.
struct FOCUS_STAGE_LINKS;
struct FOCUS_ANNOUNCEMENT_LINKS;
void fill_focus_announcement_links(FOCUS_STAGE_LINKS* stage_links);
void fill_focus_announcement_links(FOCUS_ANNOUNCEMENT_LINKS* say_links);

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE focus_change_links_table();
