// The page reader's lists for the elements list: the page's links, headings and form fields,
// found by the server's moves and each named with its kind; choosing one moves the server's
// cursor there. The server's cursor is back where it was once a list is made.
#include "page_reader.h"

#include <wchar.h>

#include "heap_strings.h"
#include "list_element.h"
#include "qvl_mem.h"
#include "qvl_pro_s.h"

namespace {

constexpr int AREA_TYPE_PROMPTS = 3548;  // the area type names, by stored index
constexpr int LINK_NAME = 0x0D;
constexpr int HEADING_NAME = 0x12;
constexpr int EDIT_NAME = 0x10;
constexpr int BUTTON_NAME = 0x0C;
constexpr int CHECK_BOX_NAME = 0x0B;
constexpr int RADIO_BUTTON_NAME = 0x0A;
constexpr int DROP_DOWN_LIST_NAME = 0x2A;

// A list stops growing at this many elements, and a walk over the page at this many moves.
constexpr DWORD LIST_LIMIT = 1000;
constexpr DWORD MOVE_LIMIT = 20000;

enum class Kind { none, link, heading, field };

bool wanted(Kind kind, DWORD list_kind) {
  switch (list_kind) {
    case PAGE_LIST_EVERYTHING: return kind != Kind::none;
    case PAGE_LIST_LINKS: return kind == Kind::link;
    case PAGE_LIST_HEADINGS: return kind == Kind::heading;
    case PAGE_LIST_FIELDS: return kind == Kind::field;
    default: return false;
  }
}

bool blank(const WCHAR* text) {
  if (text == nullptr) return true;
  for (const WCHAR* c = text; *c != 0; ++c)
    if (!iswspace(*c) && *c != 0xA0) return false;
  return true;
}

const WCHAR* kind_name(int stored_index) { return qvlpro_GetPromptW(AREA_TYPE_PROMPTS + stored_index); }

// The field name of an input type; 0 for a type the page reader does not read as a field.
int input_name(const WCHAR* type) {
  if (type == nullptr) return 0;
  if (_wcsicmp(type, u"text") == 0 || _wcsicmp(type, u"password") == 0 || _wcsicmp(type, u"textarea") == 0)
    return EDIT_NAME;
  if (_wcsicmp(type, u"submit") == 0 || _wcsicmp(type, u"button") == 0 || _wcsicmp(type, u"reset") == 0 ||
      _wcsicmp(type, u"image") == 0)
    return BUTTON_NAME;
  if (_wcsicmp(type, u"checkbox") == 0) return CHECK_BOX_NAME;
  if (_wcsicmp(type, u"radio") == 0) return RADIO_BUTTON_NAME;
  return 0;
}

}  // namespace

// The record under the server's cursor: its kind, and its text and kind's name as new heap
// strings (qvl_new) for a record that belongs in a list. `label` is the text of the last plain
// text before it, which names a field without a text of its own.
void PageReader::list_record(bool heading, const WCHAR* label, int* kind, WCHAR** text, int* name) {
  *kind = static_cast<int>(Kind::none);
  *text = nullptr;
  *name = 0;
  DWORD element_kind = PAGE_TEXT_BLOCK;
  request_word(PAGE_CMD_ELEMENT_KIND, &element_kind);
  DWORD tag = element_tag();
  if (heading) {
    *kind = static_cast<int>(Kind::heading);
    *name = HEADING_NAME;
    request_text(PAGE_CMD_ELEMENT_TEXT, text);
    return;
  }
  if (element_kind != PAGE_ELEMENT) return;
  if (tag == TAG_A || tag == TAG_AREA) {
    *kind = static_cast<int>(Kind::link);
    *name = LINK_NAME;
    request_text(PAGE_CMD_ELEMENT_TEXT, text);
    if (blank(*text)) {
      qvl_delete(*text);
      *text = nullptr;
      request_text(PAGE_CMD_VALUE_TEXT, text);  // an image link's alternative text
    }
    if (blank(*text)) {
      qvl_delete(*text);
      *text = nullptr;
      request_text(PAGE_CMD_HREF, text);
    }
    // An anchor with nothing to say (<a id="top"></a>: no text, no image, no address) is no
    // link a user can follow or hear.
    if (blank(*text)) {
      qvl_delete(*text);
      *text = nullptr;
      *kind = static_cast<int>(Kind::none);
      *name = 0;
    }
    return;
  }
  int field = 0;
  if (tag == TAG_SELECT) {
    field = DROP_DOWN_LIST_NAME;
  } else if (tag == TAG_TEXTAREA) {
    field = EDIT_NAME;
  } else if (tag == TAG_INPUT || tag == TAG_BUTTON) {
    WCHAR* type = nullptr;
    if (request_input_type(&type)) field = input_name(type);
    qvl_delete(type);
    if (tag == TAG_BUTTON && field == 0) field = BUTTON_NAME;
  }
  if (field == 0) return;
  *kind = static_cast<int>(Kind::field);
  *name = field;
  // A button says its caption; the other fields their whole label as the server records it
  // (the label element, its for, aria-label), else the text after a check box or radio button or
  // the text before any other field, and a select box without either its chosen option. A text
  // area's record text may be its value: it is named as a field without one.
  if (field == BUTTON_NAME) request_text(PAGE_CMD_VALUE_TEXT, text);
  // A button element, or an image button, without a value says its label.
  if (field == BUTTON_NAME && blank(*text)) {
    qvl_delete(*text);
    *text = nullptr;
    request_text(PAGE_CMD_ELEMENT_TEXT, text);
  }
  if (field != BUTTON_NAME && tag != TAG_TEXTAREA) request_text(PAGE_CMD_ELEMENT_TEXT, text);
  if (blank(*text) && (field == CHECK_BOX_NAME || field == RADIO_BUTTON_NAME)) text_after_record(text);
  if (blank(*text) && label != nullptr) {
    qvl_delete(*text);
    *text = static_cast<WCHAR*>(qvl_new(static_cast<unsigned>((wcslen(label) + 1) * sizeof(WCHAR))));
    if (*text != nullptr) wcscpy(*text, label);
  }
  if (blank(*text) && field == DROP_DOWN_LIST_NAME) {
    qvl_delete(*text);
    *text = nullptr;
    request_text(PAGE_CMD_VALUE_TEXT, text);
  }
}

// A check box or a radio button is named by the text that follows it, as pages lay them out
// ("[x] Remember me"): the plain text of the next record, when there is one. The server's cursor
// is back on the record afterwards.
void PageReader::text_after_record(WCHAR** text) {
  DWORD here = 0, kind = PAGE_ELEMENT, back = 0;
  if (!request_word(PAGE_CMD_INDEX, &here) || !request_status(PAGE_CMD_NEXT)) return;
  if (request_word(PAGE_CMD_ELEMENT_KIND, &kind) && kind == PAGE_TEXT_BLOCK) {
    qvl_delete(*text);
    *text = nullptr;
    request_text(PAGE_CMD_ELEMENT_TEXT, text);
  }
  if (request_status(PAGE_CMD_PREVIOUS) && request_word(PAGE_CMD_INDEX, &back) && back == here) return;
  // The move back went elsewhere: walk from the first record to this one.
  if (!request_status(PAGE_CMD_FIRST)) return;
  for (DWORD moves = 0; request_word(PAGE_CMD_INDEX, &back) && back != here && moves < MOVE_LIMIT; ++moves)
    if (!request_status(PAGE_CMD_NEXT)) return;
}

int PageReader::list_capabilities() { return static_cast<int>(PAGE_LIST_CAPABILITIES); }

DWORD PageReader::list_id(unsigned long id) {
  return id >= PAGE_LIST_EVERYTHING && id <= PAGE_LIST_FIELDS ? static_cast<DWORD>(id) : 0;
}

void PageReader::create_list(list_element** first, list_element** last, unsigned long list_kind) {
  if (first == nullptr || last == nullptr || list_id(list_kind) == 0) return;
  if (!request_status(PAGE_CMD_MARK)) return;
  // The headings, by the server's heading moves: from the first record on, and the first
  // record itself when the move back from the second record reaches it.
  DWORD headings[LIST_LIMIT];
  DWORD heading_count = 0;
  DWORD index = 0, first_index = 0;
  if (request_status(PAGE_CMD_FIRST) && request_word(PAGE_CMD_INDEX, &first_index)) {
    // The server's heading moves stay where they are when no heading follows.
    DWORD at = first_index, moves = 0;
    while (heading_count < LIST_LIMIT && moves++ < MOVE_LIMIT && request_status(PAGE_CMD_NEXT_HEADING) &&
           request_word(PAGE_CMD_INDEX, &index) && index > at)
      headings[heading_count++] = at = index;
    bool first_is_heading = request_status(PAGE_CMD_FIRST) && request_status(PAGE_CMD_NEXT) &&
                            request_status(PAGE_CMD_PREVIOUS_HEADING) && request_word(PAGE_CMD_INDEX, &index) &&
                            index == first_index;
    if (first_is_heading && heading_count < LIST_LIMIT) {
      for (DWORD i = heading_count; i > 0; --i) headings[i] = headings[i - 1];
      headings[0] = first_index;
      ++heading_count;
    }
  }
  // Every record in page order.
  WCHAR* label = nullptr;
  DWORD listed = 0, moves = 0, next_heading = 0;
  bool on_record = request_status(PAGE_CMD_FIRST);
  while (on_record && listed < LIST_LIMIT && moves++ < MOVE_LIMIT) {
    index = 0;
    request_word(PAGE_CMD_INDEX, &index);
    while (next_heading < heading_count && headings[next_heading] < index) ++next_heading;
    bool heading = next_heading < heading_count && headings[next_heading] == index;
    int kind = 0, name = 0;
    WCHAR* text = nullptr;
    list_record(heading, label, &kind, &text, &name);
    if (wanted(static_cast<Kind>(kind), list_kind)) {
      RECT r = {};
      request_rect(&r);
      new list_element(text != nullptr ? text : u"", kind_name(name), 0, listed++, index, r.left, r.top, r.right,
                       r.bottom, reinterpret_cast<List2**>(first), reinterpret_cast<List2**>(last));
    }
    qvl_delete(text);
    if (static_cast<Kind>(kind) == Kind::none) {
      DWORD element_kind = PAGE_ELEMENT;
      WCHAR* plain = nullptr;
      if (request_word(PAGE_CMD_ELEMENT_KIND, &element_kind) && element_kind == PAGE_TEXT_BLOCK &&
          request_text(PAGE_CMD_ELEMENT_TEXT, &plain) && !blank(plain)) {
        qvl_delete(label);
        label = plain;
      } else {
        qvl_delete(plain);
      }
    } else {
      qvl_delete(label);
      label = nullptr;
    }
    on_record = request_status(PAGE_CMD_NEXT);
  }
  qvl_delete(label);
  request_status(PAGE_CMD_RETURN_TO_MARK);
}

// Route moves the server's cursor to the element. Left Click, the list's Enter, then acts on it
// as the page keys' Enter does: a link is followed, a field takes the page's focus, a button is
// pressed; a heading or a text, which nothing activates, is reached as by Route.
int PageReader::select_list_item(list_element* element, long action, long) {
  if (element == nullptr || (action != LIST_ACTION_MOVE && action != LIST_ACTION_LEFT_CLICK)) return 0;
  if (!request_status(PAGE_CMD_FIRST)) return 0;
  DWORD index = 0, moves = 0;
  while (request_word(PAGE_CMD_INDEX, &index) && index != element->value)
    if (moves++ >= MOVE_LIMIT || !request_status(PAGE_CMD_NEXT)) return 0;
  char_index = 0;
  if (index != element->value) return 0;
  if (action != LIST_ACTION_LEFT_CLICK) return 1;
  bool link = element_tag() == TAG_A || in_link();
  return request_status(PAGE_CMD_ACTIVATE) && link ? LIST_ITEM_SAYS_ITSELF : 1;
}

int PageReader::get_list_title(wchar_t** title) {
  if (title == nullptr) return 0;
  WCHAR* page_title = nullptr;
  if (!page_request_title(&page_title) || blank(page_title)) {
    qvl_delete(page_title);
    return 0;
  }
  WCHAR* made = nullptr;
  NewString(&made, page_title);
  qvl_delete(page_title);
  *reinterpret_cast<WCHAR**>(title) = made;
  return made != nullptr ? 1 : 0;
}
