// The HTML element table: the element names of HTML 4.01 in alphabetical order, ids 1 to 91.
#pragma once

#include <string_view>

// Ids that the page server tests by name.
enum HtmlTagId : int {
  TAG_UNKNOWN = -1,
  TAG_A = 1,
  TAG_APPLET = 5,
  TAG_AREA = 6,
  TAG_B = 7,
  TAG_BR = 14,
  TAG_BUTTON = 15,
  TAG_DIV = 26,
  TAG_EM = 29,
  TAG_FORM = 32,
  TAG_FRAME = 33,
  TAG_H1 = 35,
  TAG_H6 = 40,
  TAG_I = 44,
  TAG_IFRAME = 45,
  TAG_IMG = 46,
  TAG_INPUT = 47,
  TAG_LABEL = 51,
  TAG_LI = 53,
  TAG_META = 57,
  TAG_OBJECT = 60,
  TAG_P = 64,
  TAG_SCRIPT = 70,
  TAG_SELECT = 71,
  TAG_SMALL = 72,
  TAG_SPAN = 73,
  TAG_STRONG = 75,
  TAG_TABLE = 79,
  TAG_TD = 81,
  TAG_TEXTAREA = 82,
  TAG_TH = 84,
};

constexpr int HTML_ELEMENT_COUNT = 91;

// The id of the first row (in table order) whose name begins with `name`, ignoring case: a
// name matches its own row and any longer row it is a prefix of ("T" gives TABLE). -1 for an
// empty or unknown name.
int tag_id(std::u16string_view name);
