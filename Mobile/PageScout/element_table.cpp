#include "element_table.h"

#include "page_text.h"

namespace {

// Row i holds the name of id i + 1.
constexpr std::u16string_view element_names[HTML_ELEMENT_COUNT] = {
    u"A",        u"ABBR",     u"ACRONYM",  u"ADDRESS",  u"APPLET",   u"AREA",     u"B",        u"BASE",
    u"BASEFONT", u"BDO",      u"BIG",      u"BLOCKQUOTE", u"BODY",   u"BR",       u"BUTTON",   u"CAPTION",
    u"CENTER",   u"CITE",     u"CODE",     u"COL",      u"COLGROUP", u"DD",       u"DEL",      u"DFN",
    u"DIR",      u"DIV",      u"DL",       u"DT",       u"EM",       u"FIELDSET", u"FONT",     u"FORM",
    u"FRAME",    u"FRAMESET", u"H1",       u"H2",       u"H3",       u"H4",       u"H5",       u"H6",
    u"HEAD",     u"HR",       u"HTML",     u"I",        u"IFRAME",   u"IMG",      u"INPUT",    u"INS",
    u"ISINDEX",  u"KBD",      u"LABEL",    u"LEGEND",   u"LI",       u"LINK",     u"MAP",      u"MENU",
    u"META",     u"NOFRAMES", u"NOSCRIPT", u"OBJECT",   u"OL",       u"OPTGROUP", u"OPTION",   u"P",
    u"PARAM",    u"PRE",      u"Q",        u"S",        u"SAMP",     u"SCRIPT",   u"SELECT",   u"SMALL",
    u"SPAN",     u"STRIKE",   u"STRONG",   u"STYLE",    u"SUB",      u"SUP",      u"TABLE",    u"TBODY",
    u"TD",       u"TEXTAREA", u"TFOOT",    u"TH",       u"THEAD",    u"TITLE",    u"TR",       u"TT",
    u"U",        u"UL",       u"VAR",
};

// The first row of each capital letter (the rows are in alphabetical order), and past the last
// row for a letter that starts none.
struct FirstRows {
  int of_letter[27];
  constexpr FirstRows() : of_letter{} {
    for (int letter = 0, row = 0; letter <= 26; ++letter) {
      while (row < HTML_ELEMENT_COUNT && element_names[row][0] < u'A' + letter) ++row;
      of_letter[letter] = row;
    }
  }
};
constexpr FirstRows first_rows;

constexpr bool rows_in_letter_order() {
  for (int row = 1; row < HTML_ELEMENT_COUNT; ++row)
    if (element_names[row][0] < element_names[row - 1][0]) return false;
  return true;
}
static_assert(rows_in_letter_order(), "the rows of a letter follow each other");

}  // namespace

int tag_id(std::u16string_view name) {
  if (name.empty()) return TAG_UNKNOWN;
  char16_t first = ascii_upper(name[0]);
  if (first < u'A' || first > u'Z') return TAG_UNKNOWN;  // every row starts with a capital
  int letter = first - u'A';
  for (int row = first_rows.of_letter[letter]; row < first_rows.of_letter[letter + 1]; ++row) {
    std::u16string_view row_name = element_names[row];
    if (name.size() <= row_name.size() && equal_ignoring_case(name, row_name.substr(0, name.size()))) return row + 1;
  }
  return TAG_UNKNOWN;
}
