// What the description of an area needs of the reader core: the current reader situation's
// focus record, mode and previous situation, the control handler of the focus, and the
// shortcut and label say-functions. Until the reader core installs its own, every link
// answers "nothing".
#pragma once

#include <windows.h>

class Area;
class UString;
struct levels;
class FocusInfo;
class ReaderSituation;

struct DESCRIPTION_LINKS {
  FocusInfo* (*focus_of)(const ReaderSituation* situation);
  const ReaderSituation* (*previous_of)(const ReaderSituation* situation);
  DWORD (*mode_of)(const ReaderSituation* situation);
  Area* (*focus_area)(const FocusInfo* focus);
  // The text-attribute record of the mode of the focus's situation (null: the utterance's own).
  const levels* (*text_attributes)(const FocusInfo* focus);
  // The claim score of the focus's control handler for (state, area); 0 without a handler.
  int (*handler_claim)(const FocusInfo* focus, DWORD state, const Area* area);
  // The handler speaks the value; 1 when it said something.
  int (*handler_say)(const FocusInfo* focus, DWORD state, const Area* area, UString* out);
  // Appends the focus's shortcut; 1 when one was appended.
  int (*say_shortcut)(const ReaderSituation* situation, UString* out);
  void (*say_x_label)(const ReaderSituation* situation, UString* out);
  void (*say_y_label)(const ReaderSituation* situation, UString* out);
};

// Installs the links; null restores the default.
void set_description_links(const DESCRIPTION_LINKS* links);
const DESCRIPTION_LINKS& description_links();

struct LINKS_TABLE;
// The table's entries and stand-ins, for the walk over the program's links tables.
LINKS_TABLE description_links_table();
