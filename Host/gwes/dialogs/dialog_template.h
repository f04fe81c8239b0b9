// In-memory dialog templates (DLGTEMPLATE and its items) read into plain records.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace host::gwes {

struct DialogItem {
  DLGITEMTEMPLATE header;
  std::u16string class_name;
  std::u16string title;
};

struct DialogTemplate {
  DLGTEMPLATE header;
  std::u16string class_name;  // empty: the dialog class
  std::u16string title;
  WORD point_size = 0;          // with DS_SETFONT: the font of the dialog and its controls
  std::u16string font_face;
  std::vector<DialogItem> items;
};

DialogTemplate read_dialog_template(const DLGTEMPLATE* source);

}  // namespace host::gwes
