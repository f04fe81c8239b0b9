// The three element tables of prompt markup and the look-ups by name.
#include "prompt_elements.h"

#include <type_traits>

// Row 24 and 25 are parsed to the direction marks, row 31 to the product's name in 8-bit
// markup; every other row k to PROMPT_TAG_BASE + k.
const PROMPT_ELEMENT prompt_tags[PROMPT_TAG_COUNT] = {
    {u"NO_UNICODE", u"NO UNICODE", 0},
    {u"ILLEGAL_UCT", u"ILLEGAL UCT", 0},
    {u"OUT_OF_RANGE_GLYPH", u"OUT-OF-RANGE GLYPH", 0},
    {u"PRIVATE_NEW_LINE", u"NEW LINE", 0},
    {u"PRIVATE_VIRTUAL_SPACE", u"VIRTUAL SPACE", 0},
    {u"DECIMAL_POINT", u"DECIMAL POINT", 0},
    {u"THOUSAND_SEPARATOR", u"THOUSAND SEPARATOR", 0},
    {u"PAUSE", u"PAUSE", 0},
    {u"DOT", u"DOT", 0},
    {u"LONG_PAUSE", u"LONG PAUSE", 0},
    {u"END_OF_PHRASE", u"END OF PHRASE", 0},
    {u"FIELD_START", u"START OF FIELD", 0},
    {u"FIELD_END", u"END OF FIELD", 0},
    {u"FIELD_SEPARATOR", u"FIELD SEPARATOR", 0},
    {u"TRAINED_GRAPHIC", u"GRAPHICS OBJECT", 0},
    {u"UNTRAINED_GRAPHIC", u"UNTRAINED GRAPHICS OBJECT", 0},
    {u"WINDOW_EDGE", u"EDGE OF WINDOW", 0},
    {u"BRAILLE_FILLER", u"BRAILLE FILLER", 0},
    {u"BRAILLE_MULTICHAR", u"BRAILLE MULTIPLE CHARS", 0},
    {u"PRIVATE_GAP", u"Gap", 0},
    {u"PRIVATE_OBJECT", u"Object", 0},
    {u"PRIVATE_ENTER", u"Enter Object Gap", 0},
    {u"PRIVATE_EXIT", u"Exit Object Gap", 0},
    {u"PRIVATE_EOL", u"End Of Line", 0},
    {u"LTR", u"Left to Right order marker", 0},
    {u"RTL", u"Right to Left order marker", 0},
    {u"CHAR_IGNORE", u"Ignore this character completely", 0},
    {u"CJK_IDEOGRAPH", u"CJK Ideograph", 0},
    {u"HANGUL_SYLLABLE", u"Hangul Syllable", 0},
    {u"SURROGATE", u"Surrogate", 0},
    {u"PRIVATE_USE", u"Private Use", 0},
    {u"PRODUCTNAME", u"Product Name", 0},
};

const PROMPT_ELEMENT prompt_modes[PROMPT_MODE_COUNT] = {
    {u"auto", u"Auto", 0},
    {u"prompt", u"Prompt", 0},
    {u"hypertext", u"Hypertext", 0},
    {u"label", u"Label", 0},
    {u"text", u"Text", 0},
    {u"controls", u"Controls", 0},
    {u"menu", u"Popup Menu", 0},
    {u"navigation", u"Navigation mode", 0},
    {u"cont", u"Document read mode", 0},
};

const PROMPT_ELEMENT prompt_fields[PROMPT_FIELD_COUNT] = {
    {u"beep", u"Makes a beep sound", 0},
    {u"style_change", u"Speaks the text attribute style change", 0},
    {u"font_change", u"Speaks the text font name change", 0},
    {u"meaning_change", u"Speaks meaning change", 0},
    {u"caps", u"Speaks caps status", 0},
    {u"hilight_change", u"Speaks the current hilight change", 0},
    {u"link_change", u"Speaks the current link change", 0},
    {u"pointsize_change", u"Speaks the text pointsize change", 0},
    {u"colour_change", u"Speaks the text colour change", 0},
    {u"bcolour_change", u"Speaks the text background colour change", 0},
    {u"number_a", u"Speak decimal variable A", 0},
    {u"number_b", u"Speak decimal variable B", 0},
    {u"string_a", u"Speak unicode string A", 0},
    {u"colour_from_number_a", u"Speak a colour stored as a number in variable A", 0},
    {u"current_focus", u"Speaks current focus text", 0},
    {u"foci_position_pixels", u"Describes current foci position in pixels", 0},
    {u"foci_position_percent",
     u"Describes current foci position in percentage relative to parent window / dialog", 0},
    {u"foci_position_char_pos", u"Describes current foci position in lines and chars", 0},
    {u"additional_foci_info", u"Describes any additional foci info", 0},
    {u"item", u"Speaks current item", 0},
    {u"x_label", u"Speaks column label - if exists", 0},
    {u"y_label", u"Speaks row label - if exists", 0},
    {u"before_label", u"Speaks preceeding label of control", 0},
    {u"after_label", u"Speaks post label of control", 0},
    {u"before_all_groups", u"Speaks the whole group / tabctrl / label tree", 0},
    {u"after_all_groups", u"Speaks the secondary label and incidental text", 0},
    {u"shortcut", u"speaks a single underlined character in current focus", 0},
    {u"current_focus_describe", u"Speaks current focus including type and status", 0},
    {u"control_type", u"Describes the type of control we are on excluding text", 0},
    {u"control_type_before", u"", 0},
    {u"control_status", u"Describes the status of the current control - if any", 0},
    {u"window_title",
     u"Speaks the title of the current pop-up window which may be the doc or the app", 0},
    {u"document_title", u"Speaks the title of the current document window if there is one", 0},
    {u"application_title", u"Speaks the title of the current application", 0},
    {u"window", u"Reads the entire window", 0},
    {u"status_bar", u"Reads the last line in the application window", 0},
    {u"text_line", u"Reads the current line with the cursor on", 0},
    {u"text_word", u"Reads the current word with the cursor on", 0},
    {u"text_char", u"Reads the current character the cursor is on", 0},
    {u"text_control", u"Reads the visible text window", 0},
    {u"text_delete", u"Reads the deleted text - automatic speech only", 0},
    {u"text_to_crsr", u"Reads up to the cursor", 0},
    {u"text_from_crsr", u"Reads up to the cursor", 0},
    {u"text_sentence", u"Reads the current sentence", 0},
    {u"text_paragraph", u"Reads the current paragraph", 0},
    {u"text_column_heading", u"Reads the current table column heading", 0},
    {u"text_row_heading", u"Reads the current table row heading", 0},
    {u"text_from_crsr_until_attr_change",
     u"Reads from the cursor until the first char attribute change", 0},
    {u"volume", u"current volume", 0},
    {u"speed", u"current speed", 0},
    {u"language", u"current language", 0},
    {u"number_mag", u"Speak magnification factor", 0},
    {u"number_magb", u"Speak second magnification factor", 0},
    {u"label_left", u"Reads the label to the left", 0},
    {u"label_above", u"Reads the label above", 0},
    {u"label_right", u"Reads the label to the right", 0},
    {u"label_below", u"Reads the label below", 0},
    {u"table_row", u"Reads the table_row", 0},
    {u"table_row_to_cell", u"Reads the table row to cell", 0},
    {u"table_row_from_cell", u"Reads the table row from cell", 0},
    {u"table_column", u"Reads the table column", 0},
    {u"table_column_to_cell", u"Reads the table column to cell", 0},
    {u"table_column_from_cell", u"Reads the table column from cell", 0},
    {u"local_time", u"Current time, hours and minutes", 0},
    {u"numeric_date", u"Current date in numbers", 0},
    {u"full_date", u"Current date - long form", 0},
    {u"day_of_week", u"Current day - Sunday, Monday...", 0},
};

const char PRODUCT_NAME_TEXT[] = "Wex";

namespace {

// Names are ASCII, so a byte of 8-bit markup compares with a unit of a name as its value.
template <class Char>
bool is_name(const Char* text, const WCHAR* name) {
  for (; *name != 0; ++text, ++name) {
    if (static_cast<std::make_unsigned_t<Char>>(*text) != *name) return false;
  }
  return *text == 0;
}

template <class Char>
int find_row(const PROMPT_ELEMENT* table, int count, const Char* name) {
  for (int row = 0; row < count; ++row) {
    if (is_name(name, table[row].name)) return row + 1;
  }
  return 0;
}

template <class Char>
int hex_digit(Char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "B" and four more characters, read in base 16 as far as they are hexadecimal digits ("B12zz"
// is 0x12). A sign or a "0x" prefix is no digit, so the value always fits a cell.
template <class Char>
bool braille_cell(const Char* name, unsigned* cell) {
  if (name[0] != 'B') return false;
  for (int i = 1; i <= 4; ++i) {
    if (name[i] == 0) return false;
  }
  if (name[5] != 0) return false;
  unsigned value = 0;
  for (int i = 1; i <= 4; ++i) {
    int digit = hex_digit(name[i]);
    if (digit < 0) break;
    value = value << 4 | static_cast<unsigned>(digit);
  }
  *cell = value;
  return true;
}

}  // namespace

int find_prompt_tag(const char* name) { return find_row(prompt_tags, PROMPT_TAG_COUNT, name); }
int find_prompt_tag(const WCHAR* name) { return find_row(prompt_tags, PROMPT_TAG_COUNT, name); }
int find_prompt_mode(const char* name) { return find_row(prompt_modes, PROMPT_MODE_COUNT, name); }
int find_prompt_mode(const WCHAR* name) { return find_row(prompt_modes, PROMPT_MODE_COUNT, name); }

int find_prompt_field(const char* name) {
  return find_row(prompt_fields, PROMPT_FIELD_COUNT, name);
}

int find_prompt_field(const WCHAR* name) {
  return find_row(prompt_fields, PROMPT_FIELD_COUNT, name);
}

bool parse_braille_cell(const char* name, unsigned* cell) { return braille_cell(name, cell); }
bool parse_braille_cell(const WCHAR* name, unsigned* cell) { return braille_cell(name, cell); }
