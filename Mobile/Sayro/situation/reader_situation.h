// The reader's reference-counted view of one detection situation: the focus it chose, two
// focus info records, the chain of areas from the root down to the focus area, its reading
// cursors and the state that reading and speech carry from one situation to the next.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "focus_info.h"
#include "list3.h"
#include "location.h"
#include "reader_pools.h"
#include "work_keys.h"

class Applic;
struct MCHAR;
class Area;
class Focus;
class Situation;
class VirtualFocus;
class MSTRING;

constexpr int AREA_CHAIN_LENGTH = 20;

// Mode flags.
constexpr DWORD MODE_READING_CURSOR_BITS = 0x3;  // ask for reading mode 1 (3 keeps the mode)
constexpr DWORD MODE_CURSOR_KEYS = 0x100;        // asks for reading mode 2
constexpr DWORD MODE_DOCUMENT_READ = 0x20;

// Reading modes.
enum READING_MODE : DWORD {
  READ_PHYSICAL_FOCUS = 0,
  READ_READING_CURSOR = 1,
  READ_PHYSICAL_WITH_CURSOR_KEYS = 2,
};
// What the last reading-cursor movement asks to be said (`movement_unit`).
enum MOVEMENT_UNIT : DWORD {
  UNIT_NONE = 0,
  UNIT_LINE = 1,
  UNIT_CHAR_BEFORE = 5,
  UNIT_CHAR_AFTER = 6,
  UNIT_LINE_START = 7,
  UNIT_LINE_END = 8,
  UNIT_WORD_BEFORE = 9,
  UNIT_WORD_AFTER = 10,
  UNIT_OBJECT = 13,
  UNIT_FIRST_CHAR = 15,
  // A link or heading move of a window's cursor that found nothing: forwards the end is said,
  // backwards the element the cursor stays on, each alone.
  UNIT_END_OF_PAGE = 16,
  UNIT_ELEMENT_AGAIN = 17,
};

// A reading-mode bit beside the mode: a tip or balloon in focus is read through its window.
// The stages give the reading mode only the values 0 to 2, so nothing here sets the bit; the
// reading honours it where a mode word carries it.
constexpr DWORD READ_TIPS_BY_WINDOW = 0x40;

class ReaderSituation : public ReaderPooled<ReaderSituation, POOL_READERSITUATION> {
 public:
  // A situation for `situation` (fresh 1 for a new one, 0 when made again); no reference is
  // taken here.
  ReaderSituation(Situation* situation, DWORD fresh);
  ~ReaderSituation();
  ReaderSituation(const ReaderSituation&) = delete;
  ReaderSituation& operator=(const ReaderSituation&) = delete;

  // The three focus stages in order, every time.
  void update_focus();
  // Runs the stages not yet done until the focus stage reaches `stage` (at most 3).
  void advance_focus_stages(DWORD stage);
  // Stage 0: chooses the focus. Stage 1: locates the focus area. Stage 2: the analysis and
  // the area chain.
  void focus_find();
  void focus_locate();
  void focus_chain();

  // A key is pending in the key record.
  bool has_pending_key() const { return key_record.count != 0; }
  // The key code (bits 7-14 of the key word) of the pending key.
  DWORD pending_key_code() const { return (key_record.key >> 7) & 0xFF; }

  DWORD placeholder = 0;
  DWORD stale = 0;  // the situation is to be installed again before a move
  DWORD fresh = 0;
  long reference_count = 0;
  DWORD mode_flags = 0;
  DWORD reading_mode = READ_PHYSICAL_FOCUS;
  DWORD carried_word = 0;  // the page-scroll word: 1 while a page scroll of a reading awaits its page
  DWORD replace_window = 0;  // ms
  DWORD keep = 0;
  ReaderSituation* previous = nullptr;  // holds a reference
  Situation* situation = nullptr;       // holds one open_situation
  location speak_clip = {};
  FocusInfo current_info;
  FocusInfo second_info;
  Applic* application = nullptr;
  Focus* chosen_focus = nullptr;  // not owned
  // The last reading-cursor movement within a line moved (0: it stayed at the line's edge);
  // kept in the situation's spare word.
  DWORD movement_moved = 0;
  Area* area_chain[AREA_CHAIN_LENGTH] = {};
  DWORD chain_length = 0;
  Focus* substitute_focus = nullptr;  // owned
  DWORD edit_movement = 0;
  RSIT_WORKKEYINFO key_record = {};
  DWORD key_caused = 0;
  LIST3 reading_cursors = {nullptr, nullptr};
  VirtualFocus* current_cursor = nullptr;
  VirtualFocus* selection_anchor = nullptr;
  VirtualFocus* sticky_cursor = nullptr;
  BYTE attribute_state[88] = {};
  DWORD attribute_word = 0;
  DWORD edit_change_flags[6] = {};
  DWORD forced_change = 0;
  MSTRING* typed_word = nullptr;  // owned
  VirtualFocus* continuous_cursor = nullptr;
  List3* release_object = nullptr;  // owned; deleted at every release
  LIST3 objects[2] = {{nullptr, nullptr}, {nullptr, nullptr}};
  RECT rectangle = {};  // the rectangle of reading: the reading's scope at its start
  DWORD composition_state[6] = {};
  WCHAR* composition_text = nullptr;  // owned (qvl_new)
  DWORD focus_stage = 0;
  DWORD movement_unit = 0;  // what the last reading-cursor movement asks to be said

 private:
  void release_reading_cursors();
  void make_substitute_focus();
  void choose_focus();
  void decide_reading_mode();
  void link_foci_to_previous();
  void note_application_change();
};
static_assert(offsetof(ReaderSituation, previous) == 36);
static_assert(offsetof(ReaderSituation, current_info) == 64);

extern ReaderSituation* current_situation;
extern ReaderSituation* previous_situation;
extern Situation* last_installed;

// A model root that a control reader lets go, out of the screen's tree: a reader situation
// other than the current one whose chain or focus info lies in the model keeps it until it
// goes (the previous situation, made for the same detection, shares the reader and is compared
// with the current one). True when one took it; else it is the caller's to delete.
bool keep_model_for_holder(Area* root);
// The models a situation keeps.
int kept_model_count(const ReaderSituation* situation);

// One more owner: the reference count and one open_situation on its situation.
void add_situation_reference(ReaderSituation* situation);
// One owner less: the release object goes; at 0 the object is destroyed; close_situation on
// its situation in any case.
void release_situation(ReaderSituation* situation);

// Takes a situation from detection: installs it, runs the stages and the operations it asks for.
void take_new_situation(Situation* situation);
// Installs a new situation, or (null) makes the current one again.
void install_situation(Situation* situation);

// The current focus info's focus area, or its list-like parent for an item; null for none.
Area* effective_focus_area(ReaderSituation* situation);

// Cuts a focus's link to its counterpart for the whole list; flags keep bit 8 only.
void reset_focus_links(ReaderSituation* situation);

// Releases the current and the previous situation (reader stop).
void release_reader_situations();

// For an outside request: runs focus stages 1 and 2 of the current situation again; the
// character at the focus info's caret index when the focus is text and the index lies inside
// its text runs, else null.
const MCHAR* refocus_and_read_character();

// The reader window's situation entries: take, quiet install, release and queries.
struct READER_SITUATION_LINKS;
void fill_reader_situation_links(READER_SITUATION_LINKS* links);
