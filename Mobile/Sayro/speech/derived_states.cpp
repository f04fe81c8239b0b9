// The derived states of a description (percentages, type help, shortcut, numbers, labels,
// colour) and the state values that the reader computes for panes, tables, cells and links.
#include <wchar.h>

#include "area.h"
#include "area_description_internal.h"
#include "area_facts.h"
#include "colour_names.h"
#include "description_links.h"
#include "heap_strings.h"
#include "mstring.h"
#include "prompt_variables.h"
#include "utterance.h"

namespace {

constexpr int HANDLER_CLAIMS = 100;
constexpr DWORD AREA_FLAG_HANDLED_BY_CONTROL = 0x20000;
constexpr long long LARGE_SPAN = 0x100000;
constexpr DWORD LIST_KIND_SMALL_SILENT = 2;
constexpr DWORD NO_TYPE_HELP = 2;
constexpr long LAST_HELP_PROMPT = 16;
// Verbosity entries of items in their context.
constexpr DWORD ITEM_IN_MENU = 0;
constexpr DWORD ITEM_IN_TREE = 54;
constexpr DWORD ITEM_IN_LISTBOX = 55;
constexpr DWORD ITEM_IN_LISTVIEW = 56;
constexpr DWORD ITEM_IN_POPUP_COMBO = 58;
constexpr DWORD ITEM_IN_HYPERTEXT = 60;
constexpr DWORD CHECKCONTROL_IN_TREE = 63;
constexpr DWORD RADIOCONTROL_IN_TREE = 64;

const DESCRIPTION_LINKS& links() { return description_links(); }

DWORD mode_of(const ReaderSituation* situation) {
  return situation != nullptr ? links().mode_of(situation) : 0;
}

const levels* attributes_of(const FocusInfo* focus, UString* utterance) {
  const levels* record = focus != nullptr ? links().text_attributes(focus) : nullptr;
  return record != nullptr ? record : &utterance->current_levels;
}

const FocusInfo* focus_of(const ReaderSituation* situation) {
  return situation != nullptr ? links().focus_of(situation) : nullptr;
}

bool is_menu_like(const Area* area) {
  switch (area != nullptr ? area->type : INVALID) {
    case MENU:
    case TOOLBAR:
    case MENUBAR:
    case MENU_EMBEDDED:
      return true;
    default:
      return false;
  }
}

bool is_list(const Area* area) {
  switch (area != nullptr ? area->type : INVALID) {
    case LISTBOX:
    case TREE:
    case LISTVIEW:
    case MENU:
    case POPUP_COMBO:
    case MENU_EMBEDDED:
      return true;
    default:
      return false;
  }
}

bool same_text(const MSTRING* a, const MSTRING* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a->equal(b) != 0;
}

// ---- percentages ----

bool range_differs(const Area* area, const Area* other) {
  return other == nullptr || area_value(area) != area_value(other) ||
         area_minimum(area) != area_minimum(other) || area_maximum(area) != area_maximum(other);
}

// The share of the span, cut to 0..100; 64-bit so that no span or difference overflows.
long long percentage(long long difference, long long span) {
  long long share = span >= LARGE_SPAN ? difference / (span / 100) : difference * 100 / span;
  return share < 0 ? 0 : (share > 100 ? 100 : share);
}

void say_position(const StateCall& call, DWORD state) {
  if (!range_differs(call.area, call.comparison)) return;
  const long long value = static_cast<long>(area_value(call.area));
  const long long minimum = area_minimum(call.area);
  const long long maximum = area_maximum(call.area);
  if (maximum == minimum) {
    call.utterance->add_prompt(PROMPT_TRACKBAR_ZERO_RANGE, 0);
    return;
  }
  const bool from_top =
      state != STATE_SCROLL_POSITION && area_orientation(call.area) == VERTICAL_ORIENTATION;
  long long difference = from_top ? maximum - value : value - minimum;
  prompt_number_a = static_cast<DWORD>(percentage(difference, maximum - minimum));
  call.utterance->add_prompt(PROMPT_PERCENT, 0);
}

// ---- type help ----

int help_entry(const Area* area) {
  const Area* parent = area->parent_area();
  const Area* typed = is_menu_like(parent) ? parent : area;
  return static_cast<int>(stored_index_of_type(typed->type));
}

bool has_help_text(const Area* area) { return area->help != nullptr && area->help[0] != 0; }

void say_type_help(const StateCall& call) {
  const Area* area = call.area;
  UString* out = call.utterance;
  if (area->help_prompt_offset >= 0) {
    if (area->help_prompt_offset <= LAST_HELP_PROMPT)
      out->add_prompt(static_cast<int>(PROMPT_VERB_HELP + area->help_prompt_offset), 0);
    return;
  }
  if (has_help_text(area)) {
    out->add_text(area->help, 0);
    return;
  }
  const DWORD mode = mode_of(call.situation);
  const int base = mode == 1 ? PROMPT_VERB_TYPE_HELP_VF : PROMPT_VERB_TYPE_HELP;
  const Area* looked_at = area;
  if (area->type == ITEM && mode != 1 && area->parent_area() != nullptr)
    looked_at = area->parent_area();
  if (is_menu_like(looked_at)) {
    int own_entry = verbosity_index_of_area(looked_at);
    if (area_tab_value(looked_at) != NO_TYPE_HELP && own_entry >= 0)
      out->add_prompt(base + own_entry, 0);
  } else if (area_tab_value(area) != NO_TYPE_HELP) {
    out->add_prompt(base + static_cast<int>(call.entry->index), 0);
  }
}

// ---- shortcut and labels: said again only when they differ from the previous situation's ----

bool differs_from_previous(const StateCall& call, void (*say)(const ReaderSituation*, UString*)) {
  if (call.comparison == nullptr) return true;
  UString now, before;
  say(call.situation, &now);
  const ReaderSituation* previous = links().previous_of(call.situation);
  if (previous != nullptr) say(previous, &before);
  return UString::differs(&now, &before) != 0;
}

void shortcut_into(const ReaderSituation* situation, UString* out) {
  links().say_shortcut(situation, out);
}

void say_shortcut(const StateCall& call) {
  UString probe;
  if (links().say_shortcut(call.situation, &probe) == 0) return;
  if (!differs_from_previous(call, shortcut_into)) return;
  call.utterance->add_prompt(PROMPT_BEFORE_SHORTCUT, 0);
  links().say_shortcut(call.situation, call.utterance);
  call.utterance->add_prompt(PROMPT_AFTER_SHORTCUT, 0);
}

void say_label(const StateCall& call, DWORD state) {
  if (call.situation == nullptr) return;
  if ((call.flags & DESCRIBE_COSTLY_FACTS) == 0 || (call.flags & DESCRIBE_NO_LABELS) != 0) return;
  auto say = state == STATE_COLUMN_LABEL ? links().say_x_label : links().say_y_label;
  if (!differs_from_previous(call, say)) return;
  say(call.situation, call.utterance);
}

// ---- numbers ----

void say_numbers(UString* out, int prompt, DWORD a, DWORD b) {
  prompt_number_a = a;
  prompt_number_b = b;
  out->add_prompt(prompt, 0);
}

// Whether `words` stand in `text` as whole words (between blanks or the ends).
bool holds_words(const WCHAR* text, const WCHAR* words) {
  size_t length = wcslen(words);
  if (length == 0) return false;
  for (const WCHAR* at = text; (at = wcsstr(at, words)) != nullptr; ++at) {
    bool starts = at == text || at[-1] == u' ';
    bool ends = at[length] == 0 || at[length] == u' ';
    if (starts && ends) return true;
  }
  return false;
}

// Blanks in runs made one, none at the ends.
void single_blanks(WCHAR* text) {
  if (text == nullptr) return;
  WCHAR* out = text;
  for (const WCHAR* in = text; *in != 0; ++in)
    if (*in != u' ' || (out != text && out[-1] != u' ')) *out++ = *in;
  if (out != text && out[-1] == u' ') --out;
  *out = 0;
}

// Whether the utterance already holds the words that `prompt` says with the number: a count
// that a list's own text says (a title line "7 items in ...") is not said again after it.
bool utterance_says(UString* utterance, int prompt, DWORD number) {
  UString count;
  say_numbers(&count, prompt, number, 0);
  WCHAR* words = count.plain_text(2);
  WCHAR* said = utterance->plain_text(2);
  single_blanks(words);
  single_blanks(said);
  bool holds = words != nullptr && said != nullptr && holds_words(said, words);
  DeleteString(&words);
  DeleteString(&said);
  return holds;
}

void say_list_count(const StateCall& call) {
  const Area* list = call.area;
  const DWORD value = area_value(list);
  if (area_list_kind(list) == LIST_KIND_SMALL_SILENT && value < 2) return;
  if (value == 0 || (value == 1 && is_list(list->first_child_area()))) return;
  int prompt = value == 1 ? PROMPT_N_ITEM : PROMPT_N_ITEMS;
  if (utterance_says(call.utterance, prompt, value)) return;
  say_numbers(call.utterance, prompt, value, 0);
}

void say_item_number(const StateCall& call, const Area* parent) {
  const Area* item = call.area;
  const DWORD value = area_value(item);
  const DWORD kind = area_item_kind(item);
  const DWORD of = parent != nullptr ? area_value(parent) : 0;
  switch (call.entry->index) {
    case ITEM_IN_TREE:
      say_numbers(call.utterance, PROMPT_N_LEVEL, value, 0);
      return;
    case ITEM_IN_HYPERTEXT:
      if (value == 0) return;
      if (kind == 1) say_numbers(call.utterance, PROMPT_N_LEVEL, value, 0);
      if (kind == 2 && of != 0) say_numbers(call.utterance, PROMPT_N_OF_N, value, of);
      return;
    case ITEM_IN_MENU:
    case ITEM_IN_LISTBOX:
    case ITEM_IN_LISTVIEW:
    case ITEM_IN_POPUP_COMBO:
      if (value == 0 || (call.comparison != nullptr && area_value(call.comparison) == of)) return;
      say_numbers(call.utterance, PROMPT_N_OF_N, value, of);
      return;
    default:
      break;
  }
  if (value != 0) {
    if (kind == 1) say_numbers(call.utterance, PROMPT_N_LEVEL, value, 0);
    if (kind == 2) say_numbers(call.utterance, PROMPT_ITEM_NUMBER, value, 0);
  } else if (kind == 2 && prompt_string_a.text != nullptr && prompt_string_a.text[0] != 0) {
    call.utterance->add_prompt(PROMPT_ITEM_STRING, 0);
  }
}

// An item is described with its text in string A, cleared afterwards.
void say_item(const StateCall& call) {
  const Area* parent = call.area->parent_area();
  if (parent != nullptr && area_list_kind(parent) == LIST_KIND_SMALL_SILENT &&
      area_value(parent) < 2)
    return;
  WCHAR* text = nullptr;
  if (call.area->text != nullptr) call.area->text->Get(&text);
  prompt_string_a = {text, attributes_of(focus_of(call.situation), call.utterance)};
  say_item_number(call, parent);
  prompt_string_a = {nullptr, nullptr};
  DeleteString(&text);
}

void say_number(const StateCall& call) {
  const Area* area = call.area;
  const Area* other = call.comparison;
  if (other != nullptr && area_value(area) == area_value(other) &&
      same_text(area->text, other->text))
    return;
  if (is_list(area)) {
    // A count that becomes known after the list was announced comes late, on a key that may
    // have changed nothing: it belongs to the list's first announcement only.
    if (other != nullptr && area_value(other) == 0) return;
    say_list_count(call);
  } else if (area->type == ITEM) {
    say_item(call);
  } else if (call.entry->index == CHECKCONTROL_IN_TREE ||
             call.entry->index == RADIOCONTROL_IN_TREE) {
    say_numbers(call.utterance, PROMPT_N_LEVEL, area_value(area), 0);
  }
}

void say_colour(const StateCall& call) {
  const DWORD colour = area_colour(call.area);
  if (colour == NO_COLOUR) return;
  if (call.comparison != nullptr && area_colour(call.comparison) == colour) return;
  call.utterance->add_prompt(prompt_from_colour(colour), 0);
}

void say_value_of_focus(const StateCall& call, DWORD state, bool costly) {
  if (call.situation == nullptr || call.comparison != nullptr) return;
  if (costly && (call.flags & DESCRIBE_COSTLY_FACTS) == 0) return;
  say_area_state_value(focus_of(call.situation), state, call.area, call.utterance);
}

// ---- state values ----

Area* focus_area_of(const FocusInfo* focus) {
  return focus != nullptr ? links().focus_area(focus) : nullptr;
}

int append_text(const FocusInfo* focus, UString* out, const MSTRING* text) {
  if (text == nullptr) return 0;
  return out->add_mstring(text, attributes_of(focus, out), 0, nullptr, 0) != 0 ? 1 : 0;
}

DWORD number_in_text(const MSTRING* text) {
  WCHAR* plain = nullptr;
  text->Get(&plain);
  DWORD number = 0;
  const WCHAR* at = plain;
  while (at != nullptr && *at != 0 && (*at < u'0' || *at > u'9')) ++at;
  for (; at != nullptr && *at >= u'0' && *at <= u'9'; ++at) number = number * 10 + (*at - u'0');
  DeleteString(&plain);
  return number;
}

int say_table_size(const Area* table, UString* out) {
  if (table->text == nullptr) return 0;
  say_numbers(out, PROMPT_TABLE_SIZE, number_in_text(table->text),
              count_table_position(table, nullptr).columns);
  return 1;
}

int say_cell_position(const Area* focus_area, const Area* cell, UString* out) {
  const Area* table = focus_area != nullptr ? focus_area->parent_area() : nullptr;
  if (table != nullptr && table->type == CONTAINER) table = table->parent_area();
  if (table == nullptr || table->type != TABLE || table->text == nullptr) return 0;
  TABLE_POSITION place = count_table_position(table, cell);
  say_numbers(out, PROMPT_CELL_POSITION, place.row, place.column);
  return 1;
}

}  // namespace

void describe_derived_state(const StateCall& call, DWORD state) {
  switch (state) {
    case STATE_FRAME_INFO:
    case STATE_URL:
    case STATE_TABLE_SIZE:
    case STATE_DESCRIPTION:
      return say_value_of_focus(call, state, false);
    case STATE_FORMULA_TEXT:
    case STATE_ERROR_TEXT:
    case STATE_COMMENT_TEXT:
      return say_value_of_focus(call, state, true);
    case STATE_PROGRESS_POSITION:
    case STATE_TRACKBAR_POSITION:
    case STATE_SCROLL_POSITION:
      return say_position(call, state);
    case STATE_TYPE_HELP:
      if ((call.flags & DESCRIBE_COSTLY_FACTS) == 0) return;
      if (call.comparison != nullptr &&
          !(call.reference_chosen && area_text_differs(call.area, call.comparison)))
        return;
      return say_type_help(call);
    case STATE_SHORTCUT:
      if ((call.flags & DESCRIBE_COSTLY_FACTS) == 0 || call.situation == nullptr) return;
      return say_shortcut(call);
    case STATE_NUMBER:
      return say_number(call);
    case STATE_COLUMN_LABEL:
    case STATE_ROW_LABEL:
      return say_label(call, state);
    case STATE_COLOUR:
      return say_colour(call);
    default:
      return;
  }
}

int say_area_state_value(const FocusInfo* focus, DWORD state, const Area* area,
                         UString* utterance) {
  if (area == nullptr || utterance == nullptr) return 0;
  Area* focus_area = focus_area_of(focus);
  if (focus != nullptr && links().handler_claim(focus, state, area) >= HANDLER_CLAIMS &&
      (area == focus_area || (area->flags & AREA_FLAG_HANDLED_BY_CONTROL) != 0))
    return links().handler_say(focus, state, area, utterance);
  switch (area->type) {
    case PANE:
      return state == STATE_DESCRIPTION
                 ? append_text(focus, utterance, area_description(focus_area))
                 : 0;
    case TABLE:
      if (state == STATE_DESCRIPTION)
        return append_text(focus, utterance, area_description(focus_area));
      return state == STATE_TABLE_SIZE ? say_table_size(area, utterance) : 0;
    case CELL:
      return state == STATE_CELL_POSITION ? say_cell_position(focus_area, area, utterance) : 0;
    case LINK:
    case GRAPHIC:
    case TEXTLINK:
      return state == STATE_URL ? append_text(focus, utterance, area_link_text(focus_area)) : 0;
    default:
      return 0;
  }
}

bool area_text_differs(const Area* area, const Area* other) {
  const bool area_text = has_help_text(area);
  const bool other_text = has_help_text(other);
  if (!area_text && !other_text && area->help_prompt_offset < 0 && other->help_prompt_offset < 0)
    return help_entry(area) != help_entry(other);
  if (area->help_prompt_offset != other->help_prompt_offset) return true;
  if (!area_text || !other_text) return true;
  return wcscmp(area->help, other->help) == 0;
}

TABLE_POSITION count_table_position(const Area* table, const Area* cell) {
  TABLE_POSITION place = {0, 0, 0};
  DWORD row = 0, column = 0, previous_row = 0;
  bool first_row_done = false, found = false;
  if (table == nullptr) return place;
  for (const Area* at = table->first_child_area(); at != nullptr; at = at->next_area()) {
    const DWORD row_number = area_row_number(at);
    if (row == 0 || row_number > previous_row) {
      first_row_done = row != 0;
      ++row;
      column = 0;
    }
    previous_row = row_number;
    ++column;
    if (!first_row_done) place.columns = column;
    if (at == cell) {
      place.row = row;
      place.column = column;
      found = true;
    }
    if (found && first_row_done) break;
  }
  return place;
}
