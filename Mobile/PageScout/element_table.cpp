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

}  // namespace

int tag_id(std::u16string_view name) {
  if (name.empty()) return TAG_UNKNOWN;
  char16_t first = ascii_upper(name[0]);
  for (int row = 0; row < HTML_ELEMENT_COUNT; ++row) {
    std::u16string_view row_name = element_names[row];
    if (row_name[0] != first) continue;  // the rows are in capitals: a quick test first
    if (name.size() <= row_name.size() && equal_ignoring_case(name, row_name.substr(0, name.size()))) return row + 1;
  }
  return TAG_UNKNOWN;
}
