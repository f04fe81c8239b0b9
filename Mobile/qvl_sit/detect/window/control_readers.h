// The control readers that read items and structures of a control (through the control
// message sender, so that they work in the control's own process too).
#pragma once

#include <windows.h>

#include "wininfo.h"

// A state byte of a record.
inline BYTE& state(WININFO* record, AREA_STATE which) {
  return record->values.states[static_cast<int>(which)];
}

struct ReaderContext {
  WININFO* record;
  RECT client;  // the client area on the screen
};

// The platform's masking character for a password without its own.
constexpr WCHAR DEFAULT_PASSWORD_CHARACTER = u'*';
// Room for an item's text in a list view or a toolbar.
constexpr int ITEM_TEXT_ROOM = 120;
// The COMMMANAGER control's status message and its reply.
constexpr UINT COMM_MANAGER_STATUS = 50001;
struct COMM_MANAGER_STATUS_REPLY {
  WCHAR first_text[160];
  WCHAR second_text[160];
  WCHAR state_text[68];
  RECT rectangle;
};
static_assert(sizeof(COMM_MANAGER_STATUS_REPLY) == 792);

void read_scroll_bar(ReaderContext& c);
void read_tree_view(ReaderContext& c);
void read_list_view(ReaderContext& c);
void read_list_box(ReaderContext& c);
void read_tab_control(ReaderContext& c);
void read_toolbar(ReaderContext& c);
void read_month_calendar(ReaderContext& c);
void read_comm_manager(ReaderContext& c);
// A scroll-bar part: its orientation and its window's bar's scroll information.
void read_scroll_part(WININFO* part);
