// What the reader says of a page once the browser has it complete: the page's title, then the
// first element that has text, whatever verbosity scheme is in force. On the page server's
// completed-page event, which reaches the reader's main window (an opened page, a followed link,
// Back), both are said at once. A page whose event came before its view's first registration
// went to no one: its title is said in the focus announcement that follows the registration,
// before that announcement's item (the element under the server's cursor); a page still loading
// has no title yet, and its title waits for the next focus announcement or the page's event.
// Events are posted, so under load they may be taken after the focus announcement has already
// said the complete page: an event posted before the page was said is answered by it and says
// nothing. The server's cursor stays where the document read put it (the page's first shown
// record), where the reading cursor starts; neither announcement says the element the other has
// said, and a reading cursor on the page says its element itself.
#include "page_reader.h"

#include <wchar.h>

#include "focus_info.h"
#include "qvl_mem.h"
#include "reader_situation.h"
#include "reader_levels.h"
#include "utterance.h"

namespace {

constexpr DWORD ANNOUNCEMENT_LEVEL = 3;
constexpr int QUEUED = 0;          // after what is being said, not over it
constexpr DWORD MOVE_LIMIT = 500;  // records passed over looking for a text
constexpr DWORD SAID_BY_THE_PAGE = SELECTION_NO_CHANGE;  // the item is handled; nothing to say

bool blank(const WCHAR* text) {
  if (text == nullptr) return true;
  for (const WCHAR* c = text; *c != 0; ++c)
    if (!iswspace(*c) && *c != 0xA0) return false;
  return true;
}

void add_text(UString* utterance, const WCHAR* text) {
  if (blank(text)) return;
  utterance->add_chars(text, &text_levels, LANGUAGE_CHOICE_VOICE, 0, 0);
  utterance->flush();
}

// A text of separators alone ("|", "[", "»", "•") says nothing a user can hear as the page's
// first text: it holds no letter, digit or other character outside the punctuation and symbols
// that pages set between links.
bool separator(WCHAR c) {
  if (c < 0x80) return !((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'));
  if (c >= 0xA0 && c <= 0xBF) return c != 0xAA && c != 0xB2 && c != 0xB3 && c != 0xB5 && c != 0xB9 && c != 0xBA;
  return (c >= 0x2000 && c <= 0x206F) || (c >= 0x2190 && c <= 0x21FF) || (c >= 0x25A0 && c <= 0x25FF) ||
         c == 0x3000 || c == 0xFEFF;
}

bool has_words(const WCHAR* text) {
  if (text == nullptr) return false;
  for (const WCHAR* c = text; *c != 0; ++c)
    if (!separator(*c)) return true;
  return false;
}

void say(const WCHAR* text) {
  if (blank(text)) return;
  UString utterance;
  utterance.set_level(ANNOUNCEMENT_LEVEL);
  add_text(&utterance, text);
  if (utterance.block_count != 0) utterance.render(QUEUED);
}

// The text the record under the server's cursor shows (new string, or null): its own text; for
// a link, an image, a select box or a button without one, its value (an image's alternative
// text, the chosen option, the caption). An option's text is the select box's, not the page's;
// a text of separators alone is none.
WCHAR* shown_text() {
  DWORD kind = PAGE_TEXT_BLOCK, tag = 0;
  if (!page_request_word(PAGE_CMD_ELEMENT_KIND, &kind)) return nullptr;
  page_request_word(PAGE_CMD_TAG_ID, &tag);
  if (tag == TAG_OPTION) return nullptr;
  WCHAR* text = nullptr;
  bool field = tag == TAG_INPUT || tag == TAG_TEXTAREA;
  if (!field) page_request_text(PAGE_CMD_ELEMENT_TEXT, &text);
  bool value_text = tag == TAG_A || tag == TAG_IMG || tag == TAG_SELECT || tag == TAG_BUTTON;
  if (blank(text) && tag == TAG_INPUT) {
    WCHAR* type = nullptr;
    if (page_request_text(PAGE_CMD_INPUT_TYPE, &type) && type != nullptr &&
        (_wcsicmp(type, u"submit") == 0 || _wcsicmp(type, u"button") == 0 || _wcsicmp(type, u"reset") == 0))
      value_text = true;
    // An image button shows its alternative text, which the server records as its label.
    if (type != nullptr && _wcsicmp(type, u"image") == 0) page_request_text(PAGE_CMD_ELEMENT_TEXT, &text);
    qvl_delete(type);
  }
  if (blank(text) && value_text) {
    qvl_delete(text);
    text = nullptr;
    page_request_text(PAGE_CMD_VALUE_TEXT, &text);
  }
  if (has_words(text)) return text;
  qvl_delete(text);
  return nullptr;
}

// The reading cursor reads the page: it says the element it is put on once the page view is
// drawn again, after the page's event.
bool reading_cursor_on_page() {
  const ReaderSituation* rs = current_situation;
  return rs != nullptr && rs->reading_mode == READ_READING_CURSOR && rs->current_info.focus != nullptr &&
         rs->current_info.focus->CompareType() == PAGE_READER_COMPARE_TYPE;
}

void note_page_said() {
  page_reader_state.page_said = true;
  page_reader_state.page_said_at = GetTickCount();
}

// An event posted before the page was last said: that page is the event's page or a later one.
bool posted_before_page_said(DWORD posted_at) {
  return page_reader_state.page_said && static_cast<LONG>(posted_at - page_reader_state.page_said_at) < 0;
}

}  // namespace

WCHAR* first_text(DWORD* index) {
  *index = PAGE_NO_ELEMENT;
  WCHAR* first = shown_text();
  DWORD moves = 0;
  while (first == nullptr && moves < MOVE_LIMIT && page_request_status(PAGE_CMD_NEXT)) {
    ++moves;
    first = shown_text();
  }
  if (first != nullptr && !page_request_word(PAGE_CMD_INDEX, index)) *index = PAGE_NO_ELEMENT;
  for (; moves > 0; --moves) page_request_status(PAGE_CMD_PREVIOUS);
  return first;
}

void go_to_first_text() {
  WCHAR* here = shown_text();
  DWORD moves = 0;
  while (here == nullptr && moves < MOVE_LIMIT && page_request_status(PAGE_CMD_NEXT)) {
    ++moves;
    here = shown_text();
  }
  if (here == nullptr)
    for (; moves > 0; --moves) page_request_status(PAGE_CMD_PREVIOUS);
  qvl_delete(here);
}

void announce_page() {
  WCHAR* title = nullptr;
  page_request_title(&title);
  DWORD index = PAGE_NO_ELEMENT;
  WCHAR* first = first_text(&index);
  page_reader_state.title_pending = false;
  note_page_said();
  say(title);
  if (!reading_cursor_on_page() && (index == PAGE_NO_ELEMENT || index != page_reader_state.said_index)) {
    say(first);
    page_reader_state.announced_index = index;
  }
  qvl_delete(title);
  qvl_delete(first);
}

void say_text_and_prompt(const WCHAR* text, DWORD prompt, const WCHAR* value) {
  UString utterance;
  utterance.set_level(ANNOUNCEMENT_LEVEL);
  add_text(&utterance, text);
  if (prompt != 0) {
    utterance.add_prompt(static_cast<int>(prompt), 0);
    utterance.flush();
  }
  add_text(&utterance, value);
  if (utterance.block_count != 0) utterance.render(QUEUED);
}

void take_page_event(LPARAM event, DWORD posted_at) {
  if (posted_before_page_said(posted_at)) return;
  page_reader_state.first_text_index = PAGE_NO_ELEMENT;
  if (event == PAGE_EVENT_NAVIGATION_STARTING) {
    page_reader_state.said_index = page_reader_state.announced_index = PAGE_NO_ELEMENT;
    return;
  }
  if (event != PAGE_EVENT_DOCUMENT_READ) return;
  page_reader_state.announced_view = page_reader_state.registered_view;
  announce_page();
}

// At the first registration for a view: a complete page's title waits for the focus
// announcement, which says the element under the server's cursor.
void PageReader::note_registered_view() {
  if (view_window == nullptr || view_window == page_reader_state.registered_view) return;
  page_reader_state.registered_view = view_window;
  // No status is asked here: the first status request after a document read moves the server's
  // cursor (its compatibility test), and the model asks for it next in its own order.
  if (page_reader_state.announced_view == view_window) return;
  page_reader_state.announced_view = view_window;
  page_reader_state.title_pending = true;
  page_reader_state.first_text_sought = false;
  page_reader_state.page_said = false;
  page_reader_state.said_index = page_reader_state.announced_index = PAGE_NO_ELEMENT;
}

DWORD PageReader::announce_position(UString* utterance, const levels*) {
  bool title_said = false;
  if (page_reader_state.title_pending && utterance != nullptr) {
    WCHAR* title = nullptr;
    page_request_title(&title);
    if (!blank(title)) {
      page_reader_state.title_pending = false;
      note_page_said();
      add_text(utterance, title);
      title_said = true;
    }
    qvl_delete(title);
  }
  if (element_index == page_reader_state.announced_index) {
    page_reader_state.announced_index = PAGE_NO_ELEMENT;
    return SAID_BY_THE_PAGE;
  }
  // An element of a page still loading is not the complete page's: its event says that page's.
  if (!page_reader_state.title_pending) page_reader_state.said_index = element_index;
  page_reader_state.first_text_index = title_said ? element_index : PAGE_NO_ELEMENT;
  return 0;
}

