// The handlers that move the page cursor: one step, scans for a kind of record, find text, the
// mark, and the click on the page's first text.
#pragma once

#include <windows.h>

#include "page_server.h"
#include "process_wide.h"

// The remembered record of PAGE_CMD_MARK, the process's own; 0 at load.
extern ProcessWide<LONG, LONG{0}> pageMark;

int handle_first(PageServer& server, DWORD client_id);
int handle_last(PageServer& server, DWORD client_id);
int handle_next(PageServer& server, DWORD client_id);
int handle_previous(PageServer& server, DWORD client_id);
int handle_click(PageServer& server, DWORD client_id);
int handle_next_edit(PageServer& server, DWORD client_id);
int handle_previous_edit(PageServer& server, DWORD client_id);
int handle_next_heading(PageServer& server, DWORD client_id);
int handle_previous_heading(PageServer& server, DWORD client_id);
int handle_next_button(PageServer& server, DWORD client_id);
int handle_previous_button(PageServer& server, DWORD client_id);
int handle_next_choice(PageServer& server, DWORD client_id);
int handle_previous_choice(PageServer& server, DWORD client_id);
int handle_next_list_or_table(PageServer& server, DWORD client_id);
int handle_previous_list_or_table(PageServer& server, DWORD client_id);
int handle_next_plain(PageServer& server, DWORD client_id);
int handle_previous_plain(PageServer& server, DWORD client_id);
int handle_find_text(PageServer& server, DWORD client_id);
int handle_mark(PageServer& server, DWORD client_id);
int handle_return_to_mark(PageServer& server, DWORD client_id);
