// The web page reader: the control reader of the browser's page view. It asks the page server
// in the browser, over the page channel, about the element under the server's page cursor,
// models that one element as areas under its root (the page title, the element's text and the
// control it is), moves the server's cursor for the reader's moves, finds text through the find
// dialog, activates elements and follows links.
#pragma once

#include <windows.h>

#include "control_reader.h"
#include "page_channel.h"

struct OPERATION_AREA;
class PageChannel;

constexpr DWORD PAGE_READER_COMPARE_TYPE = 110;
constexpr DWORD PAGE_READER_STATUS = 0x100;  // the Focus status bit every page reader sets
constexpr int PAGE_SEARCH_TEXT_LIMIT = 49;   // characters the search text keeps

// Tag ids the reader tells apart (the page server's numbering).
enum PAGE_TAG : DWORD {
  TAG_A = 1,
  TAG_AREA = 6,
  TAG_BUTTON = 15,
  TAG_FIELDSET = 30,
  TAG_H1 = 35,
  TAG_H6 = 40,
  TAG_IMG = 46,
  TAG_INPUT = 47,
  TAG_LI = 53,
  TAG_OPTION = 63,
  TAG_SELECT = 71,
  TAG_TD = 81,
  TAG_TEXTAREA = 82,
  TAG_TH = 84,
};

// Element kinds of the server's cursor (PAGE_CMD_ELEMENT_KIND).
constexpr DWORD PAGE_TEXT_BLOCK = 0;
constexpr DWORD PAGE_ELEMENT = 1;

// Element kinds of the kind moves, kept for the repeat moves.
enum PAGE_MOVE_KIND : DWORD {
  KIND_NONE = 0,
  KIND_EDIT = 2,
  KIND_BLOCK = 3,
  KIND_HEADING = 4,
  KIND_CHOICE = 5,
  KIND_LIST_OR_TABLE = 6,
  KIND_PLAIN = 7,
  KIND_BUTTON = 8,
  KIND_ITEM = 9,
};

// The kinds of element the page reader names after the element's text (the scheme's
// descriptions of its areas name none of them, or not as a user meets them on a page). A plain
// text, an image, a list item, a check box and a radio button have none of their own here (a
// check box's or radio button's check state names it).
enum PAGE_ELEMENT_KIND : DWORD {
  ELEMENT_UNNAMED = 0,
  ELEMENT_LINK,
  ELEMENT_HEADING,
  ELEMENT_BUTTON,
  ELEMENT_EDIT,
  ELEMENT_PASSWORD,
  ELEMENT_TEXT_AREA,
  ELEMENT_PULL_DOWN,  // a select box of one row
  ELEMENT_LIST_BOX,   // a select box of several rows
};
// The prompt of a kind's spoken name; 0 for an unnamed element.
DWORD page_element_kind_prompt(DWORD kind);

// The page reader's lists (the elements list's focus lists, by list id and kind): the links,
// headings and form fields together in page order, or each alone. The list offers Left Click,
// its Enter, which acts on the element as the page keys' Enter does, and Route, which moves the
// reading cursor there.
constexpr DWORD PAGE_LIST_EVERYTHING = 1;
constexpr DWORD PAGE_LIST_LINKS = 2;
constexpr DWORD PAGE_LIST_HEADINGS = 3;
constexpr DWORD PAGE_LIST_FIELDS = 4;
constexpr DWORD PAGE_LIST_CAPABILITIES = 1 | 4;  // left click, move the reading cursor

// Replaces the character entities in place (the output never grows); nothing for null.
void decode_html_entities(WCHAR* text);

// The label modes of the page's reading cursor, as the focus announcement reads them: the
// element read with its text alone; and the element and the areas around it kept as said before
// the key, so that the announcement after it says nothing of them (a move that found nothing
// and said that the page ends).
constexpr DWORD LABEL_MODE_READ = 1;
constexpr DWORD LABEL_MODE_UNCHANGED = 2;

class PageReader : public ControlReader {
 public:
  PageReader(Area* area, DWORD flags, PageReader* previous, LIST3* list);
  ~PageReader() override = default;

  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  // The factory entries of reader kind 9.
  static ControlReader* create(Area* area, Situation* situation, ControlReader* previous);
  static ControlReader* attach(Area* area, DWORD flags, LIST3* list);

  // PAGE_CMD_REGISTER with the reader's hidden main window; registered := the answer.
  void register_client();

  int Compare(Focus* other) override;
  // The movement code of a key the browser took (scan code | modifiers << 16) for the focus
  // announcement's edit change: 13 (decided by what changed, a changed text read whole) for Back
  // outside a text field and for Left and Right on a select box; 0 leaves the key its own code.
  DWORD get_action_key(unsigned long key) override;
  DWORD CompareType() override { return PAGE_READER_COMPARE_TYPE; }
  Area* Determine_Control() override;
  int activate(Area* area, unsigned long how) override;

  void get_focus_info(FocusInfo* info, DWORD flags) override;
  int navigate(ReaderSituation* situation, DWORD code) override;
  void set_char_position(TextRuns* runs, long index) override;
  int move_to_point(ReaderSituation*, POINT) override { return 1; }
  int scroll_into_view() override;
  int move_into_area(Area* area, void* target) override;
  void update_scroll() override {}
  void go_to(Area*, long, int, int) override {}
  int move_in_control(ReaderSituation* situation, DWORD code) override;
  int find_text() override;
  // A reading ended at the page's end: the element the reading cursor is on, as Down says it.
  int say_place_after_reading() override;
  // The page's reading cursor is the reader's own: leaving a reading moves nothing on the page.
  bool leave_changes_screen() const override { return false; }

  void build_model() override;
  int read_caret(FocusInfo*) override { return 1; }
  ControlReader* create_copy(Area* area, DWORD flags, LIST3* list) override;
  // A reading left: the server's cursor goes back to the element of the reached copy (the
  // reading had moved it on to the elements it queued ahead of the speech).
  void take_line_of(ControlReader* reached) override;
  int follow_link() override;
  int same_control(ControlReader* other, Area* area) override;

  // The elements list's lists of the page (page_reader_lists.cpp).
  int list_capabilities() override;
  void create_list(list_element** first, list_element** last, unsigned long kind) override;
  DWORD list_id(unsigned long id) override;
  int select_list_item(list_element* element, long action, long list_kind) override;
  int get_list_title(wchar_t** title) override;
  // The focus announcement's item: the page's title first when it is pending; an element the
  // page's announcement said is not said again.
  DWORD announce_position(UString* utterance, const levels* record) override;
  // The prompt of the element's kind, said after its text: none under the "text only" scheme,
  // none where a state's words name it, and, with the scheme's description said, none where the
  // scheme in force names the kind of the element's area itself.
  DWORD element_kind_prompt(bool without_description) override;

  // The requests, one form each: 0 (false) counts as failure.
  // Text form: a new string (qvl_new) with entities replaced, or null for an empty reply.
  bool request_text(DWORD command, WCHAR** text);
  // The input type: a new string without entity replacement; an empty reply fails.
  bool request_input_type(WCHAR** text);
  // Value form: at most `size` reply bytes into `value`.
  bool request_value(DWORD command, void* value, DWORD size, const void* data = nullptr, DWORD length = 0);
  bool request_word(DWORD command, DWORD* value) { return request_value(command, value, sizeof *value); }
  bool request_rect(RECT* rect) { return request_value(PAGE_CMD_RECT, rect, sizeof *rect); }
  // Status form: true when answered done.
  bool request_status(DWORD command, const void* data = nullptr, DWORD length = 0);
  // Status form whose first reply word is the answer (0 when none or failed).
  DWORD request_answer_word(DWORD command);

  HWND view_window = nullptr;
  DWORD caret_position = 0;
  // The element is a text field that holds the browser's caret (the server answered where).
  bool caret_in_field = false;
  DWORD text_length = 0;
  DWORD element_index = 0;
  bool registered = false;
  Area* element_area = nullptr;  // the element's own area in the model
  // The element area while the model exists (the base drops the model without telling).
  Area* model_element() const { return model_root != nullptr ? element_area : nullptr; }
  // The element is a select box (its model's element area is the box's item or the box).
  bool select_box() const;
  // The element's kind (PAGE_ELEMENT_KIND) and the area of the model whose verbosity entry
  // decides whether the scheme names it.
  DWORD element_kind = ELEMENT_UNNAMED;

 private:
  DWORD element_tag();
  // Model steps.
  void add_loading_pane();
  Area* add_title_pane();
  Area* add_text_area(Area* parent, WCHAR* text, const location* where, bool link_mark);
  bool add_list_item(WCHAR* text, bool with_text);
  void build_text_block(Area* pane);
  void build_link(Area* pane);
  void build_image(Area* pane);
  void build_select(Area* pane);
  void build_button(Area* pane);
  void build_input(Area* pane);
  void take_area(Area* made, Area* element);
  void name_kind(DWORD kind, Area* area);
  bool control_rect(RECT* rect);
  // Where a control's label is said from (page_reader_model.cpp).
  enum class LabelPlace { caption_and_after, before };
  void add_label(Area* control, const WCHAR* label, const RECT& rect, LabelPlace place);
  // Moves.
  bool stops_at_element(bool links_only);
  bool in_link();
  bool visible_input();
  // What says an activation of the element under the server's cursor (page_reader.cpp): what
  // it brings (a new page, a new check state), or the element itself (a field reached, an
  // element on which nothing changed).
  enum class ActivationWords { brought, field, element };
  ActivationWords activation_words();
  bool tiny_image();
  int move_by_element(DWORD command, bool links_only);
  // The server's cursor onto the element of the index, from where it is; false when no element
  // has it (the cursor is then back where it was).
  bool move_to_element(DWORD index);
  int move_by_kind(DWORD kind, bool backwards, ReaderSituation* rs);
  // The focus information as a move takes it; reading on also takes the runs of every element.
  void take_focus_info(FocusInfo* info, DWORD flags);
  Area* reading_area();
  void take_reading_runs(FocusInfo* info);
  // The element the server's cursor stays on is read again, as after a move that found nothing.
  void read_element_again(ReaderSituation* rs);
  // "end of page": a forward move found nothing further.
  void say_page_end();
  void say_page_end_and_stay();
  int show_find_dialog();
  int find_typed_text(const WCHAR* typed);
  int leave_field();
  // The page's announcement at the first registration for a view (page_announcement.cpp).
  void note_registered_view();
  // Lists.
  void list_record(bool heading, const WCHAR* label, int* kind, WCHAR** text, int* name);
  void text_after_record(WCHAR** text);

  Area* kind_area = nullptr;
};

constexpr DWORD PAGE_NO_ELEMENT = 0xFFFFFFFF;

// The process-wide state of the page readers.
struct PAGE_READER_STATE {
  int page_window_check;   // -1 unknown, 1 yes, 0 no
  DWORD last_move_kind;    // PAGE_MOVE_KIND of the last kind move
  WCHAR search_text[PAGE_SEARCH_TEXT_LIMIT + 1];
  HWND find_dialog;
  HWND find_menu_bar;
  HWND registered_view;  // the page view of the last registration
  HWND announced_view;   // the page view whose page was last announced
  // The title of the page at its view's first registration, said before the focus
  // announcement's item in the same utterance.
  bool title_pending;
  // The element the page's announcement said (its index), which the focus announcement does not
  // say again; and the element the focus announcement said since the page's navigation started,
  // which the page's announcement does not say again. PAGE_NO_ELEMENT: none.
  DWORD announced_index;
  DWORD said_index;
  // When the registered view's page was last said with its title (a tick count), so that a
  // page event posted before it, which that page already answers, says nothing again.
  bool page_said;
  DWORD page_said_at;
  // The element the focus announcement says after the page's title, as the page's first text:
  // said as the page's announcement says its first text, without its kind (once).
  DWORD first_text_index = PAGE_NO_ELEMENT;
  // The first model built for the view since its first registration has looked for the page's
  // first element that has text (once: later models are built where the user has moved).
  bool first_text_sought = false;
};
extern PAGE_READER_STATE page_reader_state;

// Requests over the page readers' channel without a reader, in the forms of the reader's own:
// a text (new string, entities replaced; null for an empty reply), a word, a status.
bool page_request_text(DWORD command, WCHAR** text);
bool page_request_word(DWORD command, DWORD* value);
// The page's title in the text form, its underscores said as the spaces they stand for
// ("Daily_News_Front" is three words, said whole, not a word and two marks).
bool page_request_title(WCHAR** text);
bool page_request_status(DWORD command, const void* data = nullptr, DWORD length = 0);

// The first element that has text from the server's cursor on (where a document read put it,
// the page's first shown record): its text (new string, or null when none has) and index. The
// cursor is back where it was.
WCHAR* first_text(DWORD* index);
// The server's cursor onto the first element that has text from where it is (it stays where it
// is when that element has text, or when no element after it has).
void go_to_first_text();
// The page's title, then its first element that has text, that element left out when the focus
// announcement said it already.
void announce_page();
// A text, a prompt (0: none) and a value (null: none), queued after what is being said.
void say_text_and_prompt(const WCHAR* text, DWORD prompt, const WCHAR* value = nullptr);
// A page event that reached the reader's main window (WM_PAGE_EVENT's lParam): a completed page
// is announced.
void take_page_event(LPARAM event, DWORD posted_at);

// The page-window test: the class name equals "internet explorer_server" ignoring case.
bool is_page_window(HWND window);

// The find dialog over the reader (template 101): IDOK or IDCANCEL, or -1 when it cannot run.
INT_PTR run_page_find_dialog(HWND owner);
// The find dialog's window while it is open (navigation and the focus announcement ask).
HWND page_search_dialog();
int page_search_dialog_open();
void forget_page_search_dialog();

// The channel the page readers send through; tests may put their own (null: the reader's).
void set_page_reader_channel(PageChannel* channel);

// Installs row 9 of the reader factory.
void connect_page_reader_row();
// The page reader's find dialog as navigation and the focus announcement see it.
struct NAVIGATION_LINKS;
struct FOCUS_CHANGE_LINKS;
void fill_page_reader_links(NAVIGATION_LINKS* navigation);
void fill_page_reader_links(FOCUS_CHANGE_LINKS* announcement);
// The main window's page events.
struct READER_DEVICE_LINKS;
void fill_page_reader_links(READER_DEVICE_LINKS* device);
