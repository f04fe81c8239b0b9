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
  std::vector<DialogItem> items;
};

DialogTemplate read_dialog_template(const DLGTEMPLATE* source);

}  // namespace host::gwes
