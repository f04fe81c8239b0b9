// Writing window rules and their child rules into a map file.
#include <stddef.h>

#include "heap_strings.h"
#include "win_detrule.h"

#define FIELD(id, type, member, key) {id, 0, type, offsetof(WIN_DETRULE, member), 0, -1, 0, 0, key}

ATLAS_LINE win_detrule_lines[WIN_DETRULE_LINES] = {
    FIELD(2906, field_wide_string, classname, "classname"),
    FIELD(2905, field_wide_string, windowtextW, "windowtextW"),
    FIELD(1284, 4, style[STYLE_NORMAL].mask, "style[WIN_STYLE_NORMAL].mask"),
    FIELD(1285, 4, style[STYLE_NORMAL].value, "style[WIN_STYLE_NORMAL].value"),
    FIELD(1288, 4, style[STYLE_EXTENDED].mask, "style[WIN_STYLE_EXTENDED].mask"),
    FIELD(1289, 4, style[STYLE_EXTENDED].value, "style[WIN_STYLE_EXTENDED].value"),
    FIELD(1286, 4, level, "level"),
    FIELD(1374, 4, control_id, "control_id"),
    FIELD(1373, 4, style_set, "style_set"),
    FIELD(2699, 4, flags, "flags"),
};

namespace {

void write_narrow_form(void* file, WORD id, const WCHAR* text) {
  if (text == nullptr || text[0] == 0) return;
  char* narrow = shrink_string(text);
  if (narrow != nullptr) WriteString(file, id, narrow);
  DeleteString(&narrow);
}

DWORD kind_id(DWORD row) { return row < STYLE_SET_ROWS ? style_set_data[row].id : 0; }

}  // namespace

void save_win_detrule(void* file, const WIN_DETRULE* rule) {
  write_narrow_form(file, WIN_RULE_NARROW_TITLE_FIELD, rule->windowtextW);
  write_narrow_form(file, WIN_RULE_NARROW_CLASS_FIELD, rule->classname);
  WIN_DETRULE stored = *rule;
  stored.style_set = kind_id(rule->style_set);
  WriteSetData(file, win_detrule_lines, WIN_DETRULE_LINES, &stored);
}

void WinDetChildRule::Save(void* file) const {
  WriteSection(file, WIN_CHILD_RULE_SECTION);
  save_win_detrule(file, &record);
  WriteSectionEnd(file);
}

void WinDetRule::Save(void* file) const {
  WriteSection(file, WIN_RULE_SECTION);
  save_DetRule(file, this);
  save_win_detrule(file, &record);
  WriteData(file, WIN_RULE_FLAGS_FIELD, sizeof flags, &flags);
  for (const List3* child = children.first; child != nullptr; child = child->next)
    static_cast<const WinDetChildRule*>(child)->Save(file);
  WriteSectionEnd(file);
}
