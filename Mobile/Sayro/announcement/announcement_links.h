// What the say functions call of the focus announcement: the text at the focus, the focus
// area through its own label, one entry of the area chain before or after the focus, and the
// focus's label mode. The focus announcement installs them; until then they say nothing and
// the label mode is 0 (labels are spoken).
#pragma once

#include <windows.h>

class ReaderSituation;
class UString;

struct FOCUS_ANNOUNCEMENT_LINKS {
  void (*speak_focus_text)(UString* out, ReaderSituation* situation);
  // 1 when something was said.
  int (*speak_focus_area)(UString* out, ReaderSituation* situation, int text_only);
  void (*speak_chain_area)(ReaderSituation* situation, UString* out, int index, int label_mode);
  void (*speak_chain_label)(ReaderSituation* situation, UString* out, int index, int label_mode);
  // 0 labels are spoken, 1 the before-label as its linked text only, 2 no labels.
  DWORD (*label_mode)(ReaderSituation* situation);
};

// Installs the links; null restores the defaults, a null member keeps its default.
void set_focus_announcement_links(const FOCUS_ANNOUNCEMENT_LINKS* links);
const FOCUS_ANNOUNCEMENT_LINKS& focus_announcement_links();

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE focus_announcement_links_table();
