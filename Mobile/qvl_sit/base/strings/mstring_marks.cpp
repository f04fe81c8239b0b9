// Marks that the detection puts on the characters of a text.
#include "mstring.h"
#include "unicode_tables.h"

namespace {

InColourRule colour_rule_test = nullptr;

}  // namespace

void set_in_colourrule(InColourRule test) { colour_rule_test = test; }

int MSTRING::make_verbose(const WCHAR* class_list) {
  int marked = 0;
  for (int i = 0; i < length; ++i) {
    MCHAR& c = text[i];
    if (c.code < 0x10000 && class_in_list(c.code, class_list)) {
      c.level_row = VERBOSE_MARK;
      marked = 1;
    }
  }
  return marked;
}

int MSTRING::mark_colour_mismatch(const COLOUR_RULE* rule) {
  // Without the filters' colour-rule test (installed with the focus candidates) nothing is marked.
  if (rule == nullptr || rule->count == 0 || colour_rule_test == nullptr) return 0;
  int marked = 0;
  for (int i = 0; i < length; ++i) {
    if (!colour_rule_test(rule, text[i].colour)) {
      text[i].col_enhance = 2;
      marked = 1;
    }
  }
  return marked;
}

int MSTRING::mark_in_loc(const location* where) {
  int marked = 0;
  for (int i = 0; i < length; ++i) {
    MCHAR& c = text[i];
    POINT reference = {c.ref_x, c.ref_y};
    bool empty_rect = c.rect.left >= c.rect.right || c.rect.top >= c.rect.bottom;
    if (where == nullptr || empty_rect || pointin_loc(&reference, where)) {
      c.hilight = 2;
      marked = 1;
    }
  }
  return marked;
}

void MSTRING::mark_all() {
  for (int i = 0; i < length; ++i) text[i].flags |= MARK_CONTENT;
}
