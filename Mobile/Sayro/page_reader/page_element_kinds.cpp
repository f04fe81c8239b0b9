// The kinds the page reader names after an element's text. The verbosity schemes describe the
// reader's areas as they describe any program's, and the reader starts with the built-in
// defaults, which name no link, heading, button or field; a page read without them does not
// tell a link from a text. So the reader names its element's kind itself, once: not under the
// "text only" scheme, and not where the scheme in force already names the kind of the element's
// area or a state's words name it (schemes 2 and 3 name links, fields and buttons themselves).
// The page's first text, said after its title on opening, keeps the words of the page's
// announcement, which names no kind.
#include "page_reader.h"

#include "area.h"
#include "area_description.h"
#include "reader_situation.h"
#include "verbosity.h"

namespace {

constexpr DWORD TEXT_ONLY_SCHEME = 1;
// The spoken values of the edit kind state: "multi-line edit", "password edit".
constexpr DWORD PROMPT_MULTI_LINE_EDIT = 1497;
constexpr DWORD PROMPT_PASSWORD_EDIT = 1499;

DWORD type_name_prompt(AREA_TYPE type) { return PROMPT_AREA_SPEAK + area_type_name_index(type); }

bool text_only_scheme_in_force() { return current_scheme() == scheme_index_of_number(TEXT_ONLY_SCHEME); }

}  // namespace

DWORD page_element_kind_prompt(DWORD kind) {
  switch (kind) {
    case ELEMENT_LINK: return type_name_prompt(LINK);
    case ELEMENT_HEADING: return type_name_prompt(HEADING);
    case ELEMENT_BUTTON: return type_name_prompt(BUTTON);
    case ELEMENT_EDIT: return type_name_prompt(EDIT);
    case ELEMENT_PASSWORD: return PROMPT_PASSWORD_EDIT;
    case ELEMENT_TEXT_AREA: return PROMPT_MULTI_LINE_EDIT;
    case ELEMENT_PULL_DOWN: return type_name_prompt(POPUP_COMBO);
    case ELEMENT_LIST_BOX: return type_name_prompt(LISTBOX);
    default: return 0;
  }
}

DWORD PageReader::element_kind_prompt(bool without_description) {
  if (model_root == nullptr || kind_area == nullptr) return 0;
  if (element_index == page_reader_state.first_text_index) {
    page_reader_state.first_text_index = PAGE_NO_ELEMENT;
    return 0;
  }
  DWORD prompt = page_element_kind_prompt(element_kind);
  if (prompt == 0 || text_only_scheme_in_force()) return 0;
  const AreaVerbosity* entry = verbosity_entry_of_area(kind_area);
  if (entry == nullptr) return prompt;
  if (entry->enable != 0 && !without_description) return 0;
  bool named_by_state = describe_area_by_verbosity(current_situation, nullptr, entry, kind_area, 0, nullptr, nullptr,
                                                   ANY_GROUP, ANY_POSITION, EVERY_STATE) != 0;
  return named_by_state ? 0 : prompt;
}
