// One record of the page model: an element or a run of text of the page, in document order.
#pragma once

#include <windows.h>

#include <compact_dom.h>
#include <mshtml.h>

#include <string>
#include <vector>

#include "com_ref.h"

enum RecordKind : LONG { RECORD_TEXT = 0, RECORD_ELEMENT = 1, RECORD_FILLING = 2 };

struct ElementRecord {
  std::u16string text;
  ComRef<ICompactElement> compactElement;  // compact flavour
  ComRef<IHTMLElement> htmlElement;        // MSHTML flavour
  ComRef<IHTMLElement2> htmlElement2;      // MSHTML flavour
  RECT rect{};                             // view client coordinates (MSHTML flavour)
  LONG tagId = -1;
  std::u16string tagName;
  std::u16string tagSource;  // the source text the attributes are read from
  HWND window = nullptr;     // compact: the control's child window or 0; MSHTML: the browser window
  LONG kind = RECORD_FILLING;
  LONG bold = 0;
  LONG italic = 0;
  LONG fontSize = 0;
  COLORREF colour = 0;  // 0x00BBGGRR
  LONG childCount = 0;
  // One line of its element's text (a code block's line): the record's own text is said, not
  // the element's whole text.
  bool lineOfElement = false;
  LONG sequence = 0;    // position in the model's list
  std::u16string href;  // A records
  std::u16string target;
  std::u16string alt;  // IMG records
  // The names of the empty anchors ("<a name=...></a>") passed over just before this record:
  // a link to one of them lands here.
  std::vector<std::u16string> anchorNames;
};
