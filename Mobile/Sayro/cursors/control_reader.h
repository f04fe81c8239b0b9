// Control readers: reading cursors that read a control (a multi-line edit field, a page view)
// from the control itself, in the control's process through the process agent, and keep a
// small model of its content as areas under a root area of their own. The base class, the
// reader factory by the detection filter's `dom` value, the making of readers when a
// situation is installed, and the composition record of the input method.
#pragma once

#include <windows.h>

#include "area_types.h"
#include "list3.h"
#include "location.h"
#include "reading_cursor.h"

class Area;
class FocusInfo;
class ReaderSituation;
class Situation;
class UString;
struct levels;

constexpr DWORD CONTROL_READER_METHOD = 13;
constexpr DWORD EDIT_READER_KIND = 0;
constexpr DWORD PAGE_READER_KIND = 9;
constexpr DWORD READER_KINDS = 11;

// Creation flags of a control reader beyond those of the reading cursors.
constexpr DWORD VC_MADE_AT_INSTALL = VC_NOT_CARRIED;  // made with the situation: reads the composition

// Label state bits.
constexpr DWORD LABELLED_HERE = 0x1;
constexpr DWORD LABELLED_BEFORE = 0x2;

// The root's second-flag bits a subclass sets: nothing to read, and no labelling.
constexpr DWORD MODEL_NOTHING_TO_READ = 0x2000000;
constexpr DWORD MODEL_NOT_LABELLED = 0x4000000;

// The composition record a control reader fills for the focus announcement.
constexpr DWORD COMPOSITION_TEXT_CHANGED = 0x1;
constexpr DWORD COMPOSITION_CARET_CHANGED = 0x2;
struct COMPOSITION_RECORD {
  DWORD changes;
  DWORD before;  // composition characters before its caret
  DWORD after;   // composition characters from its caret on
  DWORD mode;    // the input mode
  DWORD delta;   // the caret minus the start of the last change
  WCHAR* text;   // a copy from qvl_new, owned by the record's holder
};

// Sends one request to the control's process (kinds 0 and 4: a message with its data; 13: the
// composition; 14: the input mode); true when carried out, the answer in *result.
using CONTROL_REQUEST_SENDER = bool (*)(HWND window, UINT message, void* wparam_data, DWORD wparam_size,
                                        void* lparam_data, DWORD lparam_size, DWORD kind, DWORD* result);
// Installs a sender (null: the process agent's again).
void set_control_request_sender(CONTROL_REQUEST_SENDER sender);
bool send_control_request(HWND window, UINT message, void* wparam_data, DWORD wparam_size, void* lparam_data,
                          DWORD lparam_size, DWORD kind, DWORD* result);

// The composition text is asked again while it does not fit, never beyond this many characters.
constexpr DWORD COMPOSITION_LIMIT = 4096;
// The composition of the window: the text (NewString, owned by the caller), its caret and the
// start of its last change. 0 when read.
int read_composition_text(HWND window, WCHAR** text, DWORD* caret, DWORD* delta_start);

class ControlReader : public VirtualFocus {
 public:
  ControlReader(DWORD method, DWORD kind, Area* area, DWORD flags, ControlReader* previous, LIST3* list);
  ~ControlReader() override;
  ControlReader(const ControlReader&) = delete;
  ControlReader& operator=(const ControlReader&) = delete;

  void SetupLocation(FocusInfo* info) override;
  void ReportAreas() override;
  void FindPhysicalFocus(ReaderSituation* situation) override;
  VirtualFocus* copy_for_situation(Area* area, LIST3* list, ReaderSituation* to, ReaderSituation* from,
                                   int is_current) override;
  int follow_focus(FocusInfo* info, DWORD flags) override;
  // Continuous reading line by line (the reading's own file).
  void begin() override;
  int leave(int apply, int move, DWORD code) override;
  int reposition(UString* utterance) override;
  // Queues the next line (the current one on the first step); the move result.
  int read_next_line(UString* utterance);

  // The control reader's own slots.
  virtual void build_model() {}
  virtual int read_caret(FocusInfo*) { return 0; }
  virtual ControlReader* create_copy(Area*, DWORD, LIST3*) { return nullptr; }
  virtual int follow_link() { return 0; }
  virtual int reserved_operation() { return 0; }
  virtual int same_control(ControlReader*, Area*) { return 0; }
  virtual int line_relation() { return 0; }
  virtual DWORD announce_position(UString*, const levels*) { return 0; }
  // The prompt of the kind of the element the reader models, where the reader names its
  // elements' kinds itself after their text; 0 when it names none (the scheme's description of
  // the areas says what it says). Without that description (the element read again) the kind
  // is named even where the scheme names it.
  virtual DWORD element_kind_prompt(bool) { return 0; }
  // A reading left: the reader takes the line of `reached`, a copy of itself made as that line
  // was queued, so that the place it goes to within the line is in the line that was heard and
  // not in the last line queued ahead of the speech.
  virtual void take_line_of(ControlReader* /*reached*/) {}

  // The root is taken out of the link orders and deleted (or kept by a reader situation that
  // still holds it); the composition text goes.
  void release_model();
  // A new area like the reader's area, of the type, with its map's default filter for the type.
  Area* create_area(AREA_TYPE type, const RECT* rectangle);
  Area* create_area(AREA_TYPE type, const location* where);
  // 1 with the record filled (its text a copy the caller frees); 0 without a composition.
  int composition_state(COMPOSITION_RECORD* out, Focus* previous);

  DWORD label_mode() const { return static_cast<DWORD>(reserved1); }
  void set_label_mode(DWORD mode) { reserved1 = static_cast<long>(mode); }

  Area* model_root = nullptr;
  DWORD reader_kind;
  LIST3 snapshots = {nullptr, nullptr};
  DWORD label_state = 0;
  long scroll_offset = 0;
  DWORD previous_selection_kind = 2;
  RECT empty_line_caret = {};
  WCHAR* composition_text = nullptr;
  DWORD composition_caret = 0;
  DWORD input_mode = 0;
  DWORD composition_delta = 0;
  const WCHAR* font_name = nullptr;

 private:
  void apply_reached_entry(ReaderSituation* rs, DWORD reached);
  void relocate_regions(ReaderSituation* rs, ControlReader* copy, DWORD up_to_mark);
  void queue_lines(ReaderSituation* rs, UString* utterance, int mark_reached);
  void queue_empty_line(ReaderSituation* rs, UString* utterance, bool blank_line);
  void delete_reading_marks();
  void read_input_state();
  void attach_root();
  void label_model();
  void discard_model();
};

// The control reader of a focus; null when it is none.
ControlReader* control_reader_of(Focus* focus);

// Links a new area as the parent's last child and into the link orders 0 to 2 (flag bit 0: it
// starts a line of its own even after a text-level sibling).
void append_child_area(Area* child, Area* parent, DWORD flags);
// The process-wide stored copy of a font face name (lives for the rest of the run).
const WCHAR* intern_font_name(const WCHAR* name);

// The reader factory.
struct READER_FACTORY_ENTRY {
  ControlReader* (*create)(Area* area, Situation* situation, ControlReader* previous);
  ControlReader* (*attach)(Area* area, DWORD flags, LIST3* list);
};
// Installs the row of a reader kind built later (null: an empty row); the edit reader's row stays.
void set_reader_factory_entry(DWORD kind, const READER_FACTORY_ENTRY* entry);
ControlReader* create_control_reader(Area* area, Situation* situation, ControlReader* previous);
ControlReader* attach_control_reader(Area* area, DWORD flags, LIST3* list);
// Makes the readers of the DOM areas of a situation being installed; non-zero when one was made.
int make_readers_for_dom_areas(Situation* situation, Situation* old_situation, Area* first);

// The focus announcement's composition link: the composition record of a control reader
// focus against the previous focus, into the words (COMPOSITION_WORD) and a qvl_new copy of
// the text; 0 (nothing written) without a composition.
int reader_composition_state(Focus* focus, Focus* previous, DWORD* words, WCHAR** text);

// A kept reader that its situation lets go drops its model areas.
void release_control_reader_areas(Focus* reader);

// ControlReader::follow_link of the current situation's control reader whose model holds the
// area (navigation's link); 0 when no reader holds it or the reader did nothing.
int follow_reader_link(Area* area);

// The control readers' entries: the factory in the reading cursors' makers, the install step in the focus stages and their links in the focus announcement.
struct READING_CURSOR_MAKERS;
struct FOCUS_STAGE_LINKS;
struct FOCUS_CHANGE_LINKS;
void fill_control_reader_links(READING_CURSOR_MAKERS* makers);
void fill_control_reader_links(FOCUS_STAGE_LINKS* stages);
void fill_control_reader_links(FOCUS_CHANGE_LINKS* announcement);
