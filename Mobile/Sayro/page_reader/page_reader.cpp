// The web page reader: its making (the factory entries and the copy), the requests over the page
// channel in their four forms, and the overrides that answer from the server directly.
#include "page_reader.h"

#include <string.h>
#include <wchar.h>

#include "area.h"
#include "focus_announcement.h"
#include "navigation.h"
#include "operations_engine.h"
#include "options.h"
#include "page_client.h"
#include "qvl_mem.h"
#include "reader_situation.h"
#include "reader_windows.h"
#include "situation.h"

PAGE_READER_STATE page_reader_state = {-1, KIND_NONE, {}, nullptr, nullptr, nullptr, nullptr, false, PAGE_NO_ELEMENT, PAGE_NO_ELEMENT, false, 0};

namespace {

constexpr DWORD REAL_WINDOW = 0;  // the detection kind of an area made from a window
// Keys as the focus announcement gives them: scan code | modifiers << 16 (none held here).
constexpr unsigned long BACK_KEY = 0x01;    // Escape
constexpr unsigned long LEFT_KEY = 0xCB;
constexpr unsigned long RIGHT_KEY = 0xCD;
// The edit change's code that decides by what changed: a changed text is read whole, an
// unchanged one is not said again.
constexpr DWORD MOVE_BY_CHANGE = 13;
constexpr int CLASS_NAME_LIMIT = 100;

PageChannel* test_channel = nullptr;

PageChannel* channel() { return test_channel != nullptr ? test_channel : reader_page_channel(); }

PageReader* page_reader_of(Focus* focus) {
  return focus != nullptr && focus->CompareType() == PAGE_READER_COMPARE_TYPE
             ? static_cast<PageReader*>(focus->get_virtualfocus())
             : nullptr;
}

// The check runs once per run; later readers keep its first answer.
void check_page_window(HWND window) {
  if (page_reader_state.page_window_check < 0) page_reader_state.page_window_check = is_page_window(window) ? 1 : 0;
}

bool from_real_window(Area* area) { return area != nullptr && area->detector == REAL_WINDOW && area->window != nullptr; }

// One exchange; the reply (data released by the caller) and whether it was answered done.
bool exchange(DWORD command, const void* data, DWORD length, PAGE_REPLY* reply) {
  PageChannel* page = channel();
  *reply = {nullptr, 0, 0};
  if (page == nullptr) return false;
  return page->request(command, data, length, reply) && reply->status == PAGE_STATUS_DONE;
}

// A zero-terminated copy of the reply's characters (length / 2 of them); null when empty.
WCHAR* reply_string(const PAGE_REPLY& reply) {
  DWORD count = reply.length / sizeof(WCHAR);
  if (count == 0 || reply.data == nullptr) return nullptr;
  auto* text = static_cast<WCHAR*>(qvl_new((count + 1) * sizeof(WCHAR)));
  if (text == nullptr) return nullptr;
  memcpy(text, reply.data, count * sizeof(WCHAR));
  text[count] = 0;
  return text;
}

// Commands whose empty reply leaves the value as it was and still counts as an answer.
bool empty_reply_answers(DWORD command) {
  return command == PAGE_CMD_ELEMENT_KIND || command == PAGE_CMD_IN_LINK || command == PAGE_CMD_INDEX ||
         command == PAGE_CMD_RECT;
}

}  // namespace

bool page_request_text(DWORD command, WCHAR** text) {
  PAGE_REPLY reply;
  bool answered = exchange(command, nullptr, 0, &reply);
  if (answered) {
    *text = reply_string(reply);
    decode_html_entities(*text);
  }
  qvl_delete(reply.data);
  return answered;
}

bool page_request_title(WCHAR** text) {
  bool answered = page_request_text(PAGE_CMD_TITLE, text);
  if (answered)
    for (WCHAR* c = *text; c != nullptr && *c != 0; ++c)
      if (*c == u'_') *c = u' ';
  return answered;
}

bool page_request_word(DWORD command, DWORD* value) {
  PAGE_REPLY reply;
  bool answered = exchange(command, nullptr, 0, &reply);
  if (answered && reply.length > 0) memcpy(value, reply.data, reply.length < sizeof *value ? reply.length : sizeof *value);
  bool counts = answered && (reply.length > 0 || empty_reply_answers(command));
  qvl_delete(reply.data);
  return counts;
}

bool page_request_status(DWORD command, const void* data, DWORD length) {
  PAGE_REPLY reply;
  bool answered = exchange(command, data, length, &reply);
  qvl_delete(reply.data);
  return answered;
}

bool is_page_window(HWND window) {
  WCHAR name[CLASS_NAME_LIMIT + 1] = {};
  if (window == nullptr || GetClassNameW(window, name, CLASS_NAME_LIMIT + 1) <= 0) return false;
  name[CLASS_NAME_LIMIT] = 0;
  return _wcsicmp(name, u"internet explorer_server") == 0;
}

void set_page_reader_channel(PageChannel* page) { test_channel = page; }

void* PageReader::operator new(size_t size) noexcept { return qvl_new(static_cast<unsigned>(size)); }
void PageReader::operator delete(void* block) noexcept { qvl_delete(block); }

PageReader::PageReader(Area* area_, DWORD flags, PageReader* previous, LIST3* list)
    : ControlReader(CONTROL_READER_METHOD, PAGE_READER_KIND, area_, flags,
                    (flags & VC_NOT_CARRIED) == 0 ? previous : nullptr, list) {
  state |= PAGE_READER_STATUS;
  view_window = area_ != nullptr ? area_->window : nullptr;
  caret_position = previous != nullptr ? previous->caret_position : 0;
  check_page_window(view_window);
  // The channel's objects are the process's: opened once, closed at reader stop.
  channel();
}

ControlReader* PageReader::create(Area* area, Situation* situation, ControlReader* previous) {
  if (!from_real_window(area) || situation == nullptr) return nullptr;
  check_page_window(area->window);
  if (page_reader_state.page_window_check != 1 || area->window != situation->focus_window) return nullptr;
  auto* reader = new PageReader(area, VC_NOT_CARRIED, page_reader_of(previous), &situation->foci);
  if (reader != nullptr) reader->register_client();
  return reader;
}

ControlReader* PageReader::attach(Area* area, DWORD flags, LIST3* list) {
  if (!from_real_window(area)) return nullptr;
  auto* reader = new PageReader(area, flags, nullptr, list);
  if (reader == nullptr) return nullptr;
  reader->register_client();
  reader->request_status(PAGE_CMD_CLICK);
  // The click put the server's cursor on the page's first plain text; a reading cursor starts on
  // an element a user hears, not on a separator there.
  go_to_first_text();
  return reader;
}

ControlReader* PageReader::create_copy(Area* new_area, DWORD flags, LIST3* list) {
  auto* copy = new PageReader(new_area, flags, this, list);
  if (copy == nullptr) return nullptr;
  copy->register_client();
  // The copy stands for the element this reader is on until its own model is built.
  copy->element_index = element_index;
  return copy;
}

void PageReader::take_line_of(ControlReader* reached) {
  PageReader* copy = page_reader_of(reached);
  if (copy == nullptr || copy->element_index == PAGE_NO_ELEMENT || !move_to_element(copy->element_index)) return;
  element_index = copy->element_index;
  char_index = 0;
}

void PageReader::register_client() {
  auto handle = static_cast<DWORD>(reinterpret_cast<uintptr_t>(reader_windows.main_window));
  registered = request_status(PAGE_CMD_REGISTER, &handle, sizeof handle);
  if (registered) note_registered_view();
}

// ---- Requests ----

bool PageReader::request_text(DWORD command, WCHAR** text) { return page_request_text(command, text); }

bool PageReader::request_input_type(WCHAR** text) {
  PAGE_REPLY reply;
  bool answered = exchange(PAGE_CMD_INPUT_TYPE, nullptr, 0, &reply);
  WCHAR* type = answered ? reply_string(reply) : nullptr;
  qvl_delete(reply.data);
  if (type == nullptr) return false;
  *text = type;
  return true;
}

bool PageReader::request_value(DWORD command, void* value, DWORD size, const void* data, DWORD length) {
  bool caret_query = command == PAGE_CMD_CARET_POSITION || command == PAGE_CMD_CARET_ON_FIRST_LINE ||
                     command == PAGE_CMD_CARET_ON_LAST_LINE;
  if (caret_query) {
    DWORD tag = element_tag();
    bool fits = tag == TAG_TEXTAREA || (command == PAGE_CMD_CARET_POSITION && tag == TAG_INPUT);
    if (!fits) return false;
  }
  PAGE_REPLY reply;
  bool answered = exchange(command, data, length, &reply);
  if (answered && reply.length > 0) memcpy(value, reply.data, reply.length < size ? reply.length : size);
  bool counts = answered && (reply.length > 0 || empty_reply_answers(command));
  qvl_delete(reply.data);
  return counts;
}

bool PageReader::request_status(DWORD command, const void* data, DWORD length) {
  return page_request_status(command, data, length);
}

DWORD PageReader::request_answer_word(DWORD command) {
  PAGE_REPLY reply;
  DWORD word = 0;
  if (exchange(command, nullptr, 0, &reply) && reply.length > 0)
    memcpy(&word, reply.data, reply.length < sizeof word ? reply.length : sizeof word);
  qvl_delete(reply.data);
  return word;
}

DWORD PageReader::element_tag() {
  DWORD tag = 0;
  request_word(PAGE_CMD_TAG_ID, &tag);
  return tag;
}

// ---- Overrides answered from the server ----

int PageReader::Compare(Focus* other) {
  PageReader* reader = page_reader_of(other);
  return reader != nullptr && reader->view_window == view_window ? 1 : 0;
}

// Keys the browser took on the element under the server's cursor (the reader's physical focus
// keeps no model, so the server is asked). Back (Escape) shows the page before: outside a text
// field nothing was deleted, and the text is the new page's. Left and Right on a select box
// choose another option. Either is read by what changed: the new text whole, once.
DWORD PageReader::get_action_key(unsigned long key) {
  if (key != BACK_KEY && key != LEFT_KEY && key != RIGHT_KEY) return 0;
  DWORD tag = element_tag();
  if (key == BACK_KEY) return tag == TAG_INPUT || tag == TAG_TEXTAREA ? 0 : MOVE_BY_CHANGE;
  return tag == TAG_SELECT ? MOVE_BY_CHANGE : 0;
}

Area* PageReader::Determine_Control() { return model_element() != nullptr ? model_element() : area; }

namespace {

// The reading cursor was taken by the key that activates and its mode is not said yet: the
// focus announcement that follows the activation says the mode with the element, so that the
// activation need not say the element before it.
bool element_said_with_the_mode() {
  ReaderSituation* rs = current_situation;
  return rs != nullptr && operations_engine.focus_change_speech != 0 &&
         focus_mode_code(rs->reading_mode, rs->mode_flags) != operations_engine.recorded_focus_mode;
}

}  // namespace

// Every activation says what it brought. A link and a button that sends a form go to a new
// page, which says its title and first text; a check box or a radio button says its new state.
// Anything else says itself at once: a text field the focus reached (its label and kind: its
// caret on an empty line says nothing of it), a select box with its option, an element on
// which nothing changed.
int PageReader::activate(Area*, unsigned long) {
  ActivationWords words = activation_words();
  bool done = request_status(PAGE_CMD_ACTIVATE);
  if (words != ActivationWords::brought && !(words == ActivationWords::element && element_said_with_the_mode())) {
    WCHAR* text = nullptr;
    WCHAR* value = nullptr;
    request_text(PAGE_CMD_ELEMENT_TEXT, &text);
    if (select_box()) request_text(PAGE_CMD_VALUE_TEXT, &value);
    say_text_and_prompt(text, element_kind_prompt(false), value);
    qvl_delete(text);
    qvl_delete(value);
    // Said: the focus announcement does not say the element's label again for its changed
    // text (the caret in a field, a placeholder gone).
    set_label_mode(0);
  }
  return done ? 1 : 0;
}

PageReader::ActivationWords PageReader::activation_words() {
  DWORD tag = element_tag();
  if (tag == TAG_A || tag == TAG_BUTTON || in_link()) return ActivationWords::brought;
  if (tag == TAG_TEXTAREA) return ActivationWords::field;
  if (tag != TAG_INPUT) return ActivationWords::element;
  WCHAR* type = nullptr;
  if (!request_input_type(&type)) return ActivationWords::element;
  ActivationWords words = ActivationWords::element;
  if (_wcsicmp(type, u"text") == 0 || _wcsicmp(type, u"password") == 0) words = ActivationWords::field;
  else if (_wcsicmp(type, u"submit") == 0 || _wcsicmp(type, u"image") == 0 || _wcsicmp(type, u"checkbox") == 0 ||
           _wcsicmp(type, u"radio") == 0)
    words = ActivationWords::brought;
  qvl_delete(type);
  return words;
}

int PageReader::follow_link() { return request_status(PAGE_CMD_FOLLOW_LINK) ? 1 : 0; }

// The element the page's announcement has just said is no news to the focus announcement. A
// move that found nothing kept the element unsaid for the announcement that compares it now,
// once: the reading cursor taken again later says it.
int PageReader::same_control(ControlReader* other, Area* given) {
  if (label_mode() == LABEL_MODE_UNCHANGED) set_label_mode(LABEL_MODE_READ);
  if (given != nullptr && given->type == PANE) return 1;
  if (element_index != PAGE_NO_ELEMENT && element_index == page_reader_state.announced_index) return 1;
  PageReader* reader = page_reader_of(other);
  return reader != nullptr && reader->element_index == element_index ? 1 : 0;
}
